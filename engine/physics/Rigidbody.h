#pragma once
// A rigid body moved by the physics step: gravity, forces and impulses, linear and angular damping, and
// an optional rope joint that holds a point of the body within a fixed length of an anchor. The body's
// world pose is read from its transform at the start of every step and written back at the end, so a
// builder or a tween may place it at any time; a parent's motion carries the anchor, not the body.
#include "engine/core/Component.h"

namespace engine {

enum class ForceMode {
    Force,          // newtons, spread over the next physics step (mass matters)
    Acceleration,   // metres per second squared over the next step (mass ignored)
    Impulse,        // newton-seconds, at once (mass matters)
    VelocityChange, // metres per second, at once (mass ignored)
};

// A rope from an anchor to a point of the body: the point never gets farther than `length` from the anchor
// (it may come nearer: a rope pushes nothing).
struct RopeJoint {
    bool enabled{false};
    Vector3 anchor{0, 0, 0};      // in the parent object's local space (anchorOnParent) or in the world
    bool anchorOnParent{true};    // an object without a parent uses the world instead
    Vector3 attachPoint{0, 0, 0}; // where the rope holds the body, in the body's local space
    float length{-1};             // negative: the distance at the body's first step
};

class Rigidbody final : public Component {
public:
    float mass{1};            // kilograms, above 0
    float drag{0};            // linear damping per second
    float angularDrag{0.05f}; // angular damping per second
    bool useGravity{true};
    bool isKinematic{false};        // moved only by its transform; forces are dropped
    Vector3 inertiaTensor{0, 0, 0}; // diagonal, body space (kg m^2); zero: a solid box of its collider
    RopeJoint rope;

    [[nodiscard]] const Vector3& Velocity() const { return _velocity; }
    void SetVelocity(const Vector3& v) { _velocity = v; }
    [[nodiscard]] const Vector3& AngularVelocity() const { return _angularVelocity; } // radians per second
    void SetAngularVelocity(const Vector3& w) { _angularVelocity = w; }

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // A push away from `position`, the full `force` at the blast and falling off linearly to nothing at
    // `radius` (measured to the nearest point of the body's box collider, or to the body without one);
    // a radius of 0 or less pushes with the full force at any distance. The direction is taken from a
    // point `upwardsModifier` below the blast, which lifts what it pushes.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    [[nodiscard]] Vector3 RopeAnchorWorld() const; // the anchor's world position now
    [[nodiscard]] Vector3 RopeAttachWorld() const; // the held point's world position now
    [[nodiscard]] float RopeLength() const;        // the length in force (measured once if it was negative)

    void Step(float dt, const Vector3& gravity); // by the physics world, once per fixed step

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    [[nodiscard]] Vector3 BodyInertia() const;
    [[nodiscard]] Vector3 ApplyInverseInertia(const Quaternion& rotation, const Vector3& v) const; // world space
    [[nodiscard]] Vector3 AttachOffset(const Quaternion& rotation) const; // from the body's origin to the held point
    void SolveRopeVelocity(const Vector3& position, const Quaternion& rotation);

    Vector3 _velocity{0, 0, 0};
    Vector3 _angularVelocity{0, 0, 0};
    Vector3 _force{0, 0, 0};   // accumulated until the next step, in newtons
    float _measuredLength{-1}; // the rope's length once measured
};

} // namespace engine
