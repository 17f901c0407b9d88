#pragma once
// The engine's math vocabulary: glm types under the names the game speaks, and the Euler convention.
// +X right, +Y up, +Z forward. Euler angles are degrees applied roll about Z, then pitch about X, then
// yaw about Y (q = qY * qX * qZ); angles read back lie in [0, 360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat; // stored w, x, y, z; construct with Quaternion(w, x, y, z)
using Matrix4 = glm::mat4;

// RGBA, each component nominally in [0, 1]; components above 1 are allowed and draw as white.
struct Color {
    float r{1.0f}, g{1.0f}, b{1.0f}, a{1.0f};

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color FromBytes(int r8, int g8, int b8, float alpha = 1.0f) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, alpha};
    }
    [[nodiscard]] constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    [[nodiscard]] Vector4 ToVector() const { return {r, g, b, a}; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

[[nodiscard]] Color Lerp(const Color& from, const Color& to, float t);

namespace Axis {
inline constexpr Vector3 Right{1, 0, 0};
inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Forward{0, 0, 1};
} // namespace Axis

// Quaternion from Euler degrees (pitch about X, yaw about Y, roll about Z), composed qY * qX * qZ.
[[nodiscard]] Quaternion EulerToQuaternion(const Vector3& degrees);
// Euler degrees, each in [0, 360), that EulerToQuaternion turns back into the same rotation.
[[nodiscard]] Vector3 QuaternionToEuler(const Quaternion& q);
// An angle in degrees brought into [0, 360).
[[nodiscard]] float Wrap360(float degrees);
// A rotation that looks along forward with up as near to upward as it can.
[[nodiscard]] Quaternion LookRotation(const Vector3& forward, const Vector3& up = Axis::Up);
// Whether two rotations turn things the same way (q and -q count as equal).
[[nodiscard]] bool SameRotation(const Quaternion& a, const Quaternion& b, float epsilon = 1e-4f);

} // namespace engine
