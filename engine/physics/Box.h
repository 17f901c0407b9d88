#pragma once
// Box geometry in world space, shared by ray casts, trigger overlaps and explosion falloff.
//
// A collider's box is its centre and size taken through its object's world matrix, so rotation, scale and
// the parents' poses all apply. Under a parent with non-uniform scale and a rotated child the three edge
// directions are no longer at right angles: every test here treats the box as the parallelepiped it then is.
#include "engine/core/Math.h"

#include <array>
#include <optional>

namespace engine {

struct WorldBox {
    Vector3 center{0, 0, 0};
    std::array<Vector3, 3> axes{Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)}; // unit edge directions
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};   // half the edge length along each axis, never negative
    glm::mat3 toLocal{1.0f};                 // world offsets from the centre into axis coordinates
    Vector3 boundsExtents{0.5f, 0.5f, 0.5f}; // half size of the world-axis-aligned box around it
    bool valid{true};                        // false when a zero scale collapses the box: it is never hit
    bool rightAngled{true};                  // the axes are at right angles (no skew from the parents)

    // The box of `size` around `center`, both in the object's local space, under objectToWorld.
    [[nodiscard]] static WorldBox FromMatrix(const Matrix4& objectToWorld, const Vector3& center, const Vector3& size);
    [[nodiscard]] float BoundingRadius() const;                     // of a sphere around the centre holding the box
    [[nodiscard]] Vector3 ClosestPoint(const Vector3& world) const; // the point itself when inside
};

struct BoxRayHit {
    float distance{0};
    Vector3 normal{0, 0, 0};
};

// Where a ray from `origin` along the unit `direction` enters the box within maxDistance. A ray whose
// origin lies inside (or on) the box gives nothing, as does an invalid box.
[[nodiscard]] std::optional<BoxRayHit> IntersectRay(const WorldBox& box, const Vector3& origin,
                                                    const Vector3& direction, float maxDistance);

// Separating-axis test: true when the two boxes share any point (touching counts, within `slack` world units).
[[nodiscard]] bool BoxesOverlap(const WorldBox& a, const WorldBox& b, float slack = 1e-5f);

} // namespace engine
