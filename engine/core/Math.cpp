#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color Lerp(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Quaternion EulerToQuaternion(const Vector3& degrees) {
    const Vector3 r = glm::radians(degrees);
    const Quaternion qx = glm::angleAxis(r.x, Axis::Right);
    const Quaternion qy = glm::angleAxis(r.y, Axis::Up);
    const Quaternion qz = glm::angleAxis(r.z, Axis::Forward);
    return qy * qx * qz;
}

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f; // fmod of a tiny negative number can round up to 360
    // Values within a rounding error of a full turn read as 0, so 359.99999 does not appear for 0.
    if (d > 360.0f - 1e-4f) d = 0.0f;
    return d;
}

Vector3 QuaternionToEuler(const Quaternion& qIn) {
    // R = Ry * Rx * Rz. Row 1 of R gives pitch: R[1][2] (row 1, column 2) = -sin(pitch).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn)); // glm is column-major: m[col][row]
    const float r12 = m[2][1];
    const float sinPitch = std::clamp(-r12, -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw = 0;
    float roll = 0;
    if (std::abs(sinPitch) < 0.99999f) {
        yaw = std::atan2(m[2][0], m[2][2]);  // R[0][2] / R[2][2] = sin(yaw)cos(pitch) / cos(yaw)cos(pitch)
        roll = std::atan2(m[0][1], m[1][1]); // R[1][0] / R[1][1] = cos(pitch)sin(roll) / cos(pitch)cos(roll)
    } else {
        // Gimbal lock: pitch is +-90 degrees and only yaw - roll (or yaw + roll) is defined; read the whole
        // turn as roll with no yaw, so (-90, 0, 110) reads back as (270, 0, 110).
        yaw = 0;
        roll = std::atan2(-m[1][0], m[0][0]);
    }
    return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
    if (glm::length(forwardIn) < 1e-6f) return Quaternion(1, 0, 0, 0);
    const Vector3 f = glm::normalize(forwardIn);
    Vector3 r = glm::cross(upIn, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.99f ? Axis::Up : Axis::Forward, f);
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f); // columns: the rotated right, up and forward axes
    return glm::normalize(glm::quat_cast(m));
}

bool SameRotation(const Quaternion& a, const Quaternion& b, float epsilon) {
    return std::abs(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))) - 1.0f) < epsilon;
}

} // namespace engine
