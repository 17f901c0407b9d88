#include "engine/physics/Box.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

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
    }
    box.valid = ok;
    return box;
}

float WorldBox::BoundingRadius() const { return halfExtents.x + halfExtents.y + halfExtents.z; }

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
    return BoxRayHit { enter, normal };
}

bool BoxesOverlap(const WorldBox& a, const WorldBox& b, float slack) {
    if (!a.valid || !b.valid) return false;
    const Vector3 offset = b.center - a.center;
    const float reach = a.BoundingRadius() + b.BoundingRadius() + slack;
    if (glm::dot(offset, offset) > reach * reach) return false;

    auto separates = [&](Vector3 l) {
        const float len2 = glm::dot(l, l);
        if (len2 < 1e-10f) return false; // parallel edges give no axis
        l /= std::sqrt(len2);
        return std::abs(glm::dot(offset, l)) > ProjectedRadius(a, l) + ProjectedRadius(b, l) + slack;
    };
    // The face normals of both (for right-angled boxes, the axes themselves), then every pair of edges.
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
