/*
 * Moves a body by updating its velocities first and its pose from them, and keeps its rope from
 * stretching. AddForce either gathers a push in _force, which the next Step spends and clears, or
 * changes _velocity at once; AddExplosionForce boils down to one AddForce call. In Step,
 * SolveRopeVelocity cancels motion that would stretch the rope before the pose moves, and a
 * position correction removes the drift left afterwards. Both passes measure the rope through the
 * same helpers, so they agree on its ends and length.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

constexpr float MIN_MASS = 1e-6f;
constexpr float DEFAULT_BODY_SIZE = 0.1f; // metres: the box assumed for the inertia of a body without a collider

} // namespace

void Rigidbody::OnActivate() {
    GetEngine().GetPhysics().Register(*this);
}

void Rigidbody::OnDeactivate() {
    GetEngine().GetPhysics().Unregister(*this);
    // Velocities and the measured rope length survive deactivation; only the pending force is
    // dropped, so that it does not act after reactivation.
    _force = Vector3(0.0f);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Finite(force)) {
        Log::Error("Rigidbody of '{}': a force that is not finite was ignored", Object().Name());
        return;
    }
    if (isKinematic) return;
    const float m = std::max(mass, MIN_MASS);
    switch (mode) {
    case ForceMode::Force:
        _force += force;
        break;
    case ForceMode::Acceleration:
        // Scaled by the mass because Step divides by it again: 3 m/s² on 2 kg is stored as 6 N and
        // comes back as 3.
        _force += force * m;
        break;
    case ForceMode::Impulse:
        _velocity += force / m;
        break;
    case ForceMode::VelocityChange:
        _velocity += force;
        break;
    }
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(force) || !Finite(position) || !std::isfinite(upwardsModifier)) {
        Log::Error("Rigidbody of '{}': an explosion with values that are not finite was ignored", Object().Name());
        return;
    }
    const Vector3 centre = GetTransform().Position();
    // The falloff is measured to the body's surface: a blast beside a long body still moves it.
    Vector3 nearest = centre;
    if (const auto* box = GetComponent<BoxCollider>(); box && box->IsActiveAndEnabled()) {
        const WorldBox b = box->GetWorldBox();
        if (b.valid) nearest = b.ClosestPoint(position);
    }
    float falloff = 1.0f;
    if (radius > 0) {
        const float distance = glm::length(nearest - position);
        if (distance >= radius) return;
        // With radius 4, a surface point 1 away gets 0.75 of the force.
        falloff = 1.0f - distance / radius;
    }
    Vector3 direction = centre - (position - Axis::Up * upwardsModifier);
    const float length = glm::length(direction);
    // A blast at the body's very centre has no "away"; it throws the body up.
    direction = length > 1e-6f ? direction / length : Axis::Up;
    AddForce(direction * (force * falloff), mode);
}

Vector3 Rigidbody::RopeAnchorWorld() const {
    const Transform* parent = GetTransform().Parent();
    return rope.anchorOnParent && parent ? parent->TransformPoint(rope.anchor) : rope.anchor;
}

Vector3 Rigidbody::AttachOffset(const Quaternion& rotation) const {
    // Scale applies before rotation. The body's position is left out, so the result also serves as
    // the lever arm in SolveRopeVelocity.
    return rotation * (GetTransform().LossyScale() * rope.attachPoint);
}

Vector3 Rigidbody::RopeAttachWorld() const {
    const Transform& t = GetTransform();
    return t.Position() + AttachOffset(t.Rotation());
}

float Rigidbody::RopeLength() const {
    if (rope.length >= 0) return rope.length;
    if (_measuredLength >= 0) return _measuredLength;
    return glm::length(RopeAttachWorld() - RopeAnchorWorld());
}

Vector3 Rigidbody::BodyInertia() const {
    const float m = std::max(mass, MIN_MASS);
    Vector3 inertia = inertiaTensor;
    // The negated test also catches NaN, and one unusable component discards the whole tensor. A
    // box of 1 x 2 x 3 with mass 12 gets (13, 10, 5).
    if (!(inertia.x > 0 && inertia.y > 0 && inertia.z > 0)) {
        Vector3 extent(DEFAULT_BODY_SIZE);
        if (const auto* box = GetComponent<BoxCollider>()) extent = glm::abs(box->size * GetTransform().LossyScale());
        const Vector3 e2 = extent * extent;
        inertia = Vector3(e2.y + e2.z, e2.x + e2.z, e2.x + e2.y) * (m / 12.0f);
    }
    // A flat or needle-thin box would give a zero moment: keep every axis turnable but finite.
    const float floor = m * 1e-6f;
    return glm::max(inertia, Vector3(floor));
}

Vector3 Rigidbody::ApplyInverseInertia(const Quaternion& rotation, const Vector3& v) const {
    // The inertia is diagonal only along the body's own axes, so the vector is turned into them,
    // divided and turned back.
    const Vector3 local = glm::inverse(rotation) * v;
    return rotation * (local / BodyInertia());
}

void Rigidbody::SolveRopeVelocity(const Vector3& position, const Quaternion& rotation) {
    const Vector3 r = AttachOffset(rotation);
    const Vector3 fromAnchor = position + r - RopeAnchorWorld();
    const float distance = glm::length(fromAnchor);
    // Only a taut rope pulls; the small margin keeps it taut through rounding.
    if (distance < 1e-6f || distance < RopeLength() - 1e-4f) return;
    const Vector3 n = fromAnchor / distance;
    const Vector3 pointVelocity = _velocity + glm::cross(_angularVelocity, r);
    const float outward = glm::dot(pointVelocity, n);
    // The held point is already moving inwards or sideways, and a rope cannot push.
    if (outward <= 0) return;
    const float invMass = 1.0f / std::max(mass, MIN_MASS);
    // Speed gained by the held point along n per unit of impulse, linear plus angular, so dividing
    // by it cancels the outward speed exactly. With r zero, mass 2 and outward speed 3, k is 0.5
    // and the impulse 6 inwards.
    const float k = invMass + glm::dot(n, glm::cross(ApplyInverseInertia(rotation, glm::cross(r, n)), r));
    const Vector3 impulse = n * (-outward / k);
    _velocity += impulse * invMass;
    _angularVelocity += ApplyInverseInertia(rotation, glm::cross(r, impulse));
}

void Rigidbody::Step(float dt, const Vector3& gravity) {
    Transform& t = GetTransform();
    if (isKinematic) {
        _force = Vector3(0.0f);
        return;
    }
    // Must run before the body moves. The value is kept, so a later negative length returns to
    // this first measurement.
    if (rope.enabled && rope.length < 0 && _measuredLength < 0)
        _measuredLength = glm::length(RopeAttachWorld() - RopeAnchorWorld());

    Vector3 position = t.Position();
    Quaternion rotation = t.Rotation();
    const float invMass = 1.0f / std::max(mass, MIN_MASS);

    _velocity += ((useGravity ? gravity : Vector3(0.0f)) + _force * invMass) * dt;
    _force = Vector3(0.0f);
    // This form stays positive for any drag: 100 at 0.02 s leaves a third of the speed, where 1 -
    // drag * dt would reverse it.
    _velocity *= 1.0f / (1.0f + std::max(drag, 0.0f) * dt);
    _angularVelocity *= 1.0f / (1.0f + std::max(angularDrag, 0.0f) * dt);

    if (rope.enabled) SolveRopeVelocity(position, rotation);

    position += _velocity * dt;
    const float spin = glm::length(_angularVelocity);
    // The angular velocity is in world space, hence the turn multiplies from the left. Near-zero
    // spin is skipped because it gives no axis to divide out.
    if (spin > 1e-9f) rotation = glm::normalize(glm::angleAxis(spin * dt, _angularVelocity / spin) * rotation);

    if (rope.enabled) {
        // Moving along the rope's tangent drifts outwards by a little each step; pull the held point back
        // onto the rope's length so that it never stretches.
        const Vector3 anchor = RopeAnchorWorld();
        const Vector3 fromAnchor = position + AttachOffset(rotation) - anchor;
        const float distance = glm::length(fromAnchor);
        const float length = RopeLength();
        // At distance 2.1 on a rope of 2 this removes 0.1 along the rope; velocity and rotation
        // stay untouched.
        if (distance > length && distance > 1e-9f) position -= fromAnchor * ((distance - length) / distance);
    }

    if (!Finite(position) || !Finite(Vector3(rotation.x, rotation.y, rotation.z))) {
        Log::Error("Rigidbody of '{}' left the finite world and was stopped", Object().Name());
        _velocity = _angularVelocity = Vector3(0.0f);
        // Returning before the writes leaves the transform at the pose it had before this step.
        return;
    }
    t.SetPosition(position);
    t.SetRotation(rotation);
}

} // namespace engine
