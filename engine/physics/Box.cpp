#include "engine/physics/Box.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Half the length of the box's shadow on axis l.
float ProjectedRadius(const WorldBox& b, const Vector3& l) {
    return b.halfExtents.x * std::abs(glm::dot(b.axes[0], l)) + b.halfExtents.y * std::abs(glm::dot(b.axes[1], l)) +
           b.halfExtents.z * std::abs(glm::dot(b.axes[2], l));
}

} // namespace

WorldBox WorldBox::FromMatrix(const Matrix4& objectToWorld, const Vector3& center, const Vector3& size) {
    WorldBox box;
    box.center = Vector3(objectToWorld * Vector4(center, 1.0f));
    bool ok = Finite(box.center);
    for (int k = 0; k < 3; ++k) {
        const Vector3 column(objectToWorld[k]);
        const float length = glm::length(column);
        // A scale of (nearly) zero leaves no direction to measure the box along.
        if (!(length > 1e-12f) || !std::isfinite(length)) {
            ok = false;
            break;
        }
        box.axes[std::size_t(k)] = column / length;
        box.halfExtents[k] = 0.5f * length * std::abs(size[k]);
    }
    if (ok) {
        const glm::mat3 frame(box.axes[0], box.axes[1], box.axes[2]);
        const float det = glm::determinant(frame);
        // Axes folded onto a plane (a degenerate skew) cannot be inverted either.
        ok = std::abs(det) > 1e-6f && Finite(box.halfExtents);
        if (ok) box.toLocal = glm::inverse(frame);
        for (int k = 0; k < 3; ++k)
            box.boundsExtents[k] = std::abs(box.axes[0][k]) * box.halfExtents.x +
                                   std::abs(box.axes[1][k]) * box.halfExtents.y +
                                   std::abs(box.axes[2][k]) * box.halfExtents.z;
        box.rightAngled = std::abs(glm::dot(box.axes[0], box.axes[1])) < 1e-5f &&
                          std::abs(glm::dot(box.axes[1], box.axes[2])) < 1e-5f &&
                          std::abs(glm::dot(box.axes[0], box.axes[2])) < 1e-5f;
    }
    box.valid = ok;
    return box;
}

float WorldBox::BoundingRadius() const {
    return halfExtents.x + halfExtents.y + halfExtents.z;
}

Vector3 WorldBox::ClosestPoint(const Vector3& world) const {
    // Exact for a right-angled box; for a skewed one a point of the box near the closest.
    const Vector3 local = toLocal * (world - center);
    const Vector3 clamped = glm::clamp(local, -halfExtents, halfExtents);
    return center + axes[0] * clamped.x + axes[1] * clamped.y + axes[2] * clamped.z;
}

std::optional<BoxRayHit> IntersectRay(const WorldBox& box, const Vector3& origin, const Vector3& direction,
                                      float maxDistance) {
    if (!box.valid || !(maxDistance >= 0)) return std::nullopt;
    // In axis coordinates the box is [-h, h] on each axis; an affine map keeps the ray parameter, so the
    // parameters found here are world distances along the unit direction.
    const Vector3 o = box.toLocal * (origin - box.center);
    const Vector3 d = box.toLocal * direction;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int k = 0; k < 3; ++k) {
        const float h = box.halfExtents[k];
        if (std::abs(d[k]) < 1e-12f) {
            if (std::abs(o[k]) > h) return std::nullopt; // parallel to this slab and outside it
            continue;
        }
        float t0 = (-h - o[k]) / d[k];
        float t1 = (h - o[k]) / d[k];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            enterAxis = k;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return std::nullopt;
    }
    if (enterAxis < 0 || enter < 0 || enter > maxDistance) return std::nullopt;
    // The face normal is a row of toLocal (the inverse transpose of the frame), pointing against the ray.
    const glm::mat3 rows = glm::transpose(box.toLocal);
    Vector3 normal = glm::normalize(rows[enterAxis]);
    if (d[enterAxis] > 0) normal = -normal;
    return BoxRayHit{enter, normal};
}

namespace {

// The usual case, two right-angled boxes: the 15 axes from the 3x3 table of axis cosines, with no cross
// products or normalising (the classic oriented-box test). A small epsilon on the absolute cosines keeps
// nearly parallel edges, whose cross product is almost nothing, from inventing a separating axis.
bool RightAngledOverlap(const WorldBox& a, const WorldBox& b, const Vector3& offset, float slack) {
    float r[3][3], absR[3][3];
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + 1e-6f;
        }
    const Vector3 t(glm::dot(offset, a.axes[0]), glm::dot(offset, a.axes[1]), glm::dot(offset, a.axes[2]));
    const Vector3& ea = a.halfExtents;
    const Vector3& eb = b.halfExtents;
    for (int i = 0; i < 3; ++i) { // a's axes
        const float rb = eb.x * absR[i][0] + eb.y * absR[i][1] + eb.z * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb + slack) return false;
    }
    for (int j = 0; j < 3; ++j) { // b's axes
        const float ra = ea.x * absR[0][j] + ea.y * absR[1][j] + ea.z * absR[2][j];
        if (std::abs(t.x * r[0][j] + t.y * r[1][j] + t.z * r[2][j]) > ra + eb[j] + slack) return false;
    }
    for (int i = 0; i < 3; ++i) { // a's axis i crossed with b's axis j
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float dist = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            // This axis is not of unit length (it is the sine between the edges), so the slack is a little
            // more generous here; resting contact is decided on the face axes above anyway.
            if (dist > ra + rb + slack) return false;
        }
    }
    return true;
}

} // namespace

bool BoxesOverlap(const WorldBox& a, const WorldBox& b, float slack) {
    if (!a.valid || !b.valid) return false;
    const Vector3 offset = b.center - a.center;
    // The world-aligned bounds first: most pairs of a table's worth of flat cards end here.
    const Vector3 reach = a.boundsExtents + b.boundsExtents + Vector3(slack);
    if (std::abs(offset.x) > reach.x || std::abs(offset.y) > reach.y || std::abs(offset.z) > reach.z) return false;
    if (a.rightAngled && b.rightAngled) return RightAngledOverlap(a, b, offset, slack);

    // Skewed boxes are parallelepipeds: their face normals are the cross products of their edges.
    auto separates = [&](Vector3 l) {
        const float len2 = glm::dot(l, l);
        if (len2 < 1e-10f) return false; // parallel edges give no axis
        l /= std::sqrt(len2);
        return std::abs(glm::dot(offset, l)) > ProjectedRadius(a, l) + ProjectedRadius(b, l) + slack;
    };
    for (int i = 0; i < 3; ++i) {
        const std::size_t j = std::size_t((i + 1) % 3), k = std::size_t((i + 2) % 3);
        if (separates(glm::cross(a.axes[j], a.axes[k]))) return false;
        if (separates(glm::cross(b.axes[j], b.axes[k]))) return false;
    }
    for (const Vector3& ea : a.axes)
        for (const Vector3& eb : b.axes)
            if (separates(glm::cross(ea, eb))) return false;
    return true;
}

} // namespace engine
