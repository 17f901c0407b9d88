#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"

#include <cmath>

namespace engine {

void Collider::OnActivate() {
    GetEngine().GetPhysics().Register(*this);
}

void Collider::OnDeactivate() {
    GetEngine().GetPhysics().Unregister(*this);
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) {
    if (!IsActiveAndEnabled()) return std::nullopt;
    const float length = glm::length(ray.direction);
    if (!(length > 0) || !std::isfinite(length)) return std::nullopt;
    const Vector3 direction = ray.direction / length;
    const auto hit = IntersectRay(GetWorldBox(), ray.origin, direction, maxDistance);
    if (!hit) return std::nullopt;
    return RaycastHit{ray.origin + direction * hit->distance, hit->normal, hit->distance, this};
}

bool Collider::Overlaps(const Collider& other) const {
    return IsActiveAndEnabled() && other.IsActiveAndEnabled() && BoxesOverlap(GetWorldBox(), other.GetWorldBox());
}

namespace {

// The rotation and scale of a transform relative to its parent (scale applied first).
glm::mat3 LocalLinear(const Transform& t) {
    glm::mat3 m = glm::mat3_cast(t.LocalRotation());
    m[0] *= t.LocalScale().x;
    m[1] *= t.LocalScale().y;
    m[2] *= t.LocalScale().z;
    return m;
}

} // namespace

WorldBox BoxCollider::GetWorldBox() const {
    // The object's world matrix composed as 3x3 linear parts and offsets up the parents: every ray cast
    // and every physics step needs it for every collider, and this is a fraction of the 4x4 products.
    const Transform* t = &Object().GetTransform();
    glm::mat3 linear = LocalLinear(*t);
    Vector3 offset = t->LocalPosition();
    for (const Transform* p = t->Parent(); p; p = p->Parent()) {
        const glm::mat3 parent = LocalLinear(*p);
        offset = parent * offset + p->LocalPosition();
        linear = parent * linear;
    }
    Matrix4 m(linear);
    m[3] = Vector4(offset, 1.0f);
    return WorldBox::FromMatrix(m, center, size);
}

} // namespace engine
