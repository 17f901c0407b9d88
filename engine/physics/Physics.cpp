#include "engine/physics/Physics.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The unit direction of a ray, or nothing for a zero, tiny or non-finite one.
std::optional<Vector3> UnitDirection(const Ray& ray) {
    if (!Finite(ray.origin) || !Finite(ray.direction)) return std::nullopt;
    const float length = glm::length(ray.direction);
    if (!(length > 1e-12f) || !std::isfinite(length)) return std::nullopt;
    return ray.direction / length;
}

// Calls OnTriggerStay(other) on every active component of `object`. A callback may add components,
// disable or destroy things: the list is re-read by index and dead or inactive components are skipped.
void NotifyStay(SceneObject& object, Collider& other) {
    const auto& components = object.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->IsActiveAndEnabled() && !c->IsDestroyed()) c->OnTriggerStay(other);
        if (!other.IsActiveAndEnabled()) return; // the other volume left the world during the callback
    }
}

} // namespace

Vector3 Ray::GetPoint(float distance) const {
    const float length = glm::length(direction);
    return length > 0 ? origin + direction * (distance / length) : origin;
}

SceneObject& RaycastHit::Object() const {
    assert(collider && "a RaycastHit without a collider has no object");
    return collider->Object();
}

void Physics::Register(Collider& collider) {
    if (std::find(_colliders.begin(), _colliders.end(), &collider) == _colliders.end()) _colliders.push_back(&collider);
}

void Physics::Unregister(Collider& collider) {
    std::erase(_colliders, &collider);
}

void Physics::Register(Rigidbody& body) {
    if (std::find(_bodies.begin(), _bodies.end(), &body) == _bodies.end()) _bodies.push_back(&body);
}

void Physics::Unregister(Rigidbody& body) {
    std::erase(_bodies, &body);
}

void Physics::Step(float dt) {
    // A body's step never activates or deactivates components, but index the list to stay safe anyway.
    for (std::size_t i = 0; i < _bodies.size(); ++i)
        _bodies[i]->Step(dt, gravity);
    ReportTriggers();
}

void Physics::ReportTriggers() {
    // Every box once, then sweep them along x so that only pairs whose x ranges meet get the full test;
    // the calls come after all the tests, since they may change the world.
    _boxes.clear();
    _sweep.clear();
    for (std::size_t i = 0; i < _colliders.size(); ++i) {
        const WorldBox& box = _boxes.emplace_back(_colliders[i]->GetWorldBox());
        if (!box.valid) continue;
        const float reach = box.boundsExtents.x + TRIGGER_SLACK;
        _sweep.push_back({box.center.x - reach, box.center.x + reach, std::uint32_t(i)});
    }
    std::sort(_sweep.begin(), _sweep.end(), [](const SweepEntry& a, const SweepEntry& b) {
        return a.minX != b.minX ? a.minX < b.minX : a.index < b.index;
    });
    _pairs.clear();
    for (std::size_t s = 0; s < _sweep.size(); ++s) {
        for (std::size_t t = s + 1; t < _sweep.size() && _sweep[t].minX <= _sweep[s].maxX; ++t) {
            const std::uint32_t i = std::min(_sweep[s].index, _sweep[t].index);
            const std::uint32_t j = std::max(_sweep[s].index, _sweep[t].index);
            const Collider* a = _colliders[i];
            const Collider* b = _colliders[j];
            if (!a->isTrigger && !b->isTrigger) continue;
            if (&a->Object() == &b->Object()) continue; // an object's own volumes never report each other
            if (BoxesOverlap(_boxes[i], _boxes[j], TRIGGER_SLACK)) _pairs.emplace_back(i, j);
        }
    }
    // Reported in registration order, whatever the sweep's order was.
    std::sort(_pairs.begin(), _pairs.end());
    _overlaps.clear();
    for (const auto& [i, j] : _pairs)
        _overlaps.emplace_back(_colliders[i], _colliders[j]);
    for (const auto& [ha, hb] : _overlaps) {
        Collider* a = ha.Get();
        Collider* b = hb.Get();
        if (!a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
        NotifyStay(a->Object(), *b);
        if (!a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
        NotifyStay(b->Object(), *a);
    }
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) const {
    const std::optional<Vector3> direction = UnitDirection(ray);
    if (!direction) return std::nullopt;
    std::optional<RaycastHit> best;
    float reach = maxDistance;
    for (Collider* c : _colliders) {
        if (!(layerMask & Layers::MaskOf(c->Object().Layer()))) continue;
        if (c->isTrigger && !queriesHitTriggers) continue;
        const WorldBox box = c->GetWorldBox();
        if (const auto hit = IntersectRay(box, ray.origin, *direction, reach)) {
            // Strictly nearer only: of two at the same distance the one registered first stays.
            if (!best || hit->distance < best->distance) {
                best = RaycastHit{ray.origin + *direction * hit->distance, hit->normal, hit->distance, c};
                reach = hit->distance;
            }
        }
    }
    return best;
}

void Physics::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                         std::vector<RaycastHit>& out) const {
    out.clear();
    const std::optional<Vector3> direction = UnitDirection(ray);
    if (!direction) return;
    for (Collider* c : _colliders) {
        if (!(layerMask & Layers::MaskOf(c->Object().Layer()))) continue;
        if (c->isTrigger && !queriesHitTriggers) continue;
        if (const auto hit = IntersectRay(c->GetWorldBox(), ray.origin, *direction, maxDistance))
            out.push_back({ray.origin + *direction * hit->distance, hit->normal, hit->distance, c});
    }
    // Insertion sort: stable, allocation-free, and a pointer ray meets only a handful of volumes.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j].distance < out[j - 1].distance; --j)
            std::swap(out[j], out[j - 1]);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask) const {
    std::vector<RaycastHit> hits;
    RaycastAll(ray, maxDistance, layerMask, hits);
    return hits;
}

} // namespace engine
