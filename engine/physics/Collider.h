#pragma once
// A collision volume of a scene object. While its object is active and the component enabled it is in the
// physics world: ray casts can hit it and, if it or the other one is a trigger, overlaps are reported to
// the components of both objects every physics step (Component::OnTriggerStay). Disabling the component
// takes it out at once.
#include "engine/core/Component.h"
#include "engine/physics/Box.h"
#include "engine/physics/Physics.h"

#include <optional>

namespace engine {

class Collider : public Component {
public:
    bool isTrigger{false}; // reports overlaps instead of being a solid surface

    // The ray against this collider alone (ignoring layers); nothing while it is inactive or disabled.
    [[nodiscard]] std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = RAY_UNLIMITED);
    // Whether the two volumes share a point now (both must be active and enabled).
    [[nodiscard]] bool Overlaps(const Collider& other) const;
    // The volume in world space, computed from the current transforms.
    [[nodiscard]] virtual WorldBox GetWorldBox() const = 0;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
};

// An axis-aligned box in its object's local space: rotated, scaled and carried by the object's pose.
class BoxCollider final : public Collider {
public:
    Vector3 center{0, 0, 0}; // local-space centre of the box
    Vector3 size{1, 1, 1};   // local-space edge lengths

    [[nodiscard]] WorldBox GetWorldBox() const override;
};

} // namespace engine
