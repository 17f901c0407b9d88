#pragma once
// The small vocabulary every picture generator shares: colours in floats, values eased between two edges,
// floats stored as bytes, integer hashes, seeded lattice noise and signed distances to simple shapes.
// Everything here is a pure function of its arguments, with the same bits on every run and machine: a
// generated picture changes only when its generator does. Where two generators were made with different
// formulas for the same idea (two hashes, two ways to store a byte), both are kept under their own names,
// because changing either would change the pictures made with it.
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content {

// ---- colour ----

struct Rgb {
    float r{0}, g{0}, b{0}; // 0..1 once stored; in between a colour may stray outside
};

inline Rgb operator*(const Rgb& c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}
inline Rgb operator+(const Rgb& a, const Rgb& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb Mix(const Rgb& a, const Rgb& b, float t) { // a at 0, b at 1
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
constexpr Rgb FromBytes(int r, int g, int b) {
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f};
}

// ---- scalars ----

inline float Clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}
inline float Fract(float x) { // x minus the whole number below it: [0, 1) for every x
    return x - std::floor(x);
}
// 0 at edge0, 1 at edge1, smooth in between (also with edge0 > edge1, which runs the other way).
inline float SmoothStep(float edge0, float edge1, float x) {
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}
// i taken into [0, period), the way a tiling picture repeats; unchanged when period is 0 or less.
inline int Wrap(int i, int period) {
    return period > 0 ? ((i % period) + period) % period : i;
}

// ---- bytes ----

// A share in [0, 1] (clamped) to the nearest byte.
inline std::uint8_t UnitToByte(float v) {
    return std::uint8_t(std::lround(Clamp01(v) * 255.0f));
}
// A value on the 0..255 scale, clamped and cut off (not rounded) to a byte.
inline std::uint8_t TruncatedByte(float v) {
    return std::uint8_t(std::clamp(v, 0.0f, 255.0f));
}

// ---- hashes ----

// Scrambles 32 bits so that every input bit changes about half of the output bits.
inline std::uint32_t Mix32(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// A random number in [0, 1) for a pair of indices, in two rounds: the pair is scrambled, then scrambled
// again with the scaled seed. The texture library's threads and boards vary by it.
inline float NestedHashUnit(std::uint32_t seed, int i, int j = 0) {
    return float(Mix32(seed * 0x27d4eb2du ^ Mix32(std::uint32_t(i) * 0x165667b1u + std::uint32_t(j))) >> 8) /
           float(1 << 24);
}
// A random number in [0, 1) for a pixel, in one round over the seed and the weighted coordinates. The card
// paper's grain varies by it.
inline float FlatHashUnit(std::uint32_t seed, int x, int y) {
    return float(Mix32(seed ^ (std::uint32_t(x) * 0x8da6b343u) ^ (std::uint32_t(y) * 0xd8163841u)) >> 8) /
           float(1 << 24);
}

// ---- noise ----

// Seeded lattice noise on the plane, optionally periodic so that pictures tile. Coordinates are in
// lattice cells; a period of n cells (n >= 1) makes the noise repeat every n cells along that axis, and
// a period of 0 leaves it unbounded.
class Noise final {
public:
    explicit Noise(std::uint32_t seed) : _seed(seed) {}

    [[nodiscard]] float Value(float x, float y, int periodX = 0, int periodY = 0) const;    // [0, 1], smooth
    [[nodiscard]] float Gradient(float x, float y, int periodX = 0, int periodY = 0) const; // about [-1, 1]
    // Fractal sum of gradient noise: each octave doubles the frequency (and the periods, so tiling holds)
    // and multiplies the amplitude by `gain`. Normalised to about [-1, 1].
    [[nodiscard]] float Fbm(float x, float y, int octaves, int periodX = 0, int periodY = 0, float gain = 0.5f) const;

private:
    [[nodiscard]] std::uint32_t Hash(int x, int y) const;

    std::uint32_t _seed{0};
};

// ---- signed distances: negative inside, in the units of the points ----

// To the segment from a to b (a point when a == b).
inline float SegmentDistance(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b) {
    const engine::Vector2 pa = p - a, ba = b - a;
    const float denom = glm::dot(ba, ba);
    const float h = denom > 0 ? Clamp01(glm::dot(pa, ba) / denom) : 0.0f;
    return glm::length(pa - ba * h);
}
// To the box of half-size `half` about `centre` with corners rounded by `radius`.
inline float RoundedBoxDistance(engine::Vector2 p, engine::Vector2 centre, engine::Vector2 half, float radius) {
    const engine::Vector2 q = glm::abs(p - centre) - half + engine::Vector2(radius);
    return glm::length(glm::max(q, engine::Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

} // namespace content
