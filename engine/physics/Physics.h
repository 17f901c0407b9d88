#pragma once
// The physics world: ray casts against box colliders, trigger overlaps reported every fixed step, and
// rigid bodies hanging on rope joints. Colliders and bodies register themselves while they are active and
// enabled; the world only holds pointers to them and never owns a scene object.
//
// One fixed step (Step, called by the frame loop every 0.02 s of scaled time):
//   1. every rigid body: forces and gravity, damping, its rope joint, integration; its transform is written
//   2. every pair of colliders of which at least one is a trigger and whose boxes overlap: OnTriggerStay on
//      every active component of both objects, once per pair and step, until the boxes separate. Pairs
//      are found by a sweep along x and a separating-axis test, and reported in registration order; a
//      callback may switch colliders off or destroy objects (a pair whose collider went off is skipped).
#include "engine/core/Handle.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/physics/Box.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

inline constexpr float RAY_UNLIMITED = std::numeric_limits<float>::infinity();

// A half-line. The direction need not be of unit length; a zero or non-finite one hits nothing.
struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};

    [[nodiscard]] Vector3 GetPoint(float distance) const; // origin + unit direction * distance
};

// Where a ray met a collider. The collider pointer is valid while the collider lives (the frame it was
// taken in, for anything that may be destroyed).
struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0}; // unit, the outward normal of the face the ray entered
    float distance{0};       // from the ray's origin, in world units
    Collider* collider{nullptr};

    [[nodiscard]] SceneObject& Object() const; // the hit collider's object
    friend bool operator==(const RaycastHit&, const RaycastHit&) = default;
};

class Physics final {
public:
    Vector3 gravity{0, -9.81f, 0}; // acceleration of every body that uses gravity
    bool queriesHitTriggers{true}; // ray casts see trigger colliders too (cards are picked by theirs)

    void Step(float dt); // one fixed step: bodies, then trigger overlaps reported to components

    // The nearest collider on the mask that the ray enters within maxDistance. A ray that starts inside a
    // box does not hit that box.
    [[nodiscard]] std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = RAY_UNLIMITED,
                                                    std::uint32_t layerMask = Layers::ALL) const;
    // Every such collider, nearest first (colliders at the same distance in registration order).
    [[nodiscard]] std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = RAY_UNLIMITED,
                                                     std::uint32_t layerMask = Layers::ALL) const;
    // The same into a caller's vector (cleared first), so a per-frame pick reuses its storage.
    void RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask, std::vector<RaycastHit>& out) const;

    [[nodiscard]] const std::vector<Collider*>& Colliders() const { return _colliders; } // registration order
    [[nodiscard]] const std::vector<Rigidbody*>& Bodies() const { return _bodies; }

    // ---- used by Collider and Rigidbody while they are active and enabled ----
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);

private:
    static constexpr float TRIGGER_SLACK = 1e-5f; // boxes this close count as touching (rounding of resting contact)
    struct SweepEntry {
        float minX{0}, maxX{0}; // the box's x range, widened by the slack
        std::uint32_t index{0}; // into _colliders
    };
    void ReportTriggers();

    std::vector<Collider*> _colliders;
    std::vector<Rigidbody*> _bodies;
    // Scratch of every step, kept for their capacity: no allocation once the world has settled.
    std::vector<WorldBox> _boxes; // one per collider
    std::vector<SweepEntry> _sweep;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> _pairs;
    std::vector<std::pair<Handle<Collider>, Handle<Collider>>> _overlaps;
};

} // namespace engine
