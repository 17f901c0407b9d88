#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"

#include <cmath>

namespace engine {

void Collider::OnActivate() { GetEngine().GetPhysics().Register(*this); }

void Collider::OnDeactivate() { GetEngine().GetPhysics().Unregister(*this); }

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) {
    if (!IsActiveAndEnabled()) return std::nullopt;
    const float length = glm::length(ray.direction);
    if (!(length > 0) || !std::isfinite(length)) return std::nullopt;
    const Vector3 direction = ray.direction / length;
    const auto hit = IntersectRay(GetWorldBox(), ray.origin, direction, maxDistance);
    if (!hit) return std::nullopt;
    return RaycastHit { ray.origin + direction * hit->distance, hit->normal, hit->distance, this };
}

bool Collider::Overlaps(const Collider& other) const {
    return IsActiveAndEnabled() && other.IsActiveAndEnabled() && BoxesOverlap(GetWorldBox(), other.GetWorldBox());
}

WorldBox BoxCollider::GetWorldBox() const {
    return WorldBox::FromMatrix(Object().GetTransform().LocalToWorldMatrix(), center, size);
}

} // namespace engine
