/*
 * Seeded lattice noise: a reading finds the cell around its point, hashes the cell's four corners
 * with wrapped indices, and blends the corners' contributions by faded weights. Value blends
 * hashed numbers, Gradient blends slopes along hashed directions, and Fbm sums Gradient at rising
 * frequencies. The shared direction table is built on first use and only read afterwards.
 */
#include "content/textures/Procedural.h"

#include <array>
#include <numbers>

namespace content {
namespace {

// Perlin's quintic: flat at both ends, so that the noise has no creases at the lattice lines.
float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

const std::array<std::array<float, 2>, 256>& GradientTable() {
    static const auto table = [] {
        constexpr float PI = std::numbers::pi_v<float>;
        std::array<std::array<float, 2>, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[i] = {std::cos(2.0f * PI * float(i) / 256.0f), std::sin(2.0f * PI * float(i) / 256.0f)};
        return t;
    }();
    return table;
}

} // namespace

std::uint32_t Noise::Hash(int x, int y) const {
    return Mix32(std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(y) * 0xd8163841u ^ Mix32(_seed + 0x632be5abu));
}

float Noise::Value(float x, float y, int periodX, int periodY) const {
    // floor, not a bare cast, keeps negative points right: -0.3 lies in cell -1 at 0.7, where
    // truncation would give cell 0.
    const float fx = std::floor(x), fy = std::floor(y);
    const int x0 = int(fx), y0 = int(fy);
    const float tx = Fade(x - fx), ty = Fade(y - fy);
    auto corner = [&](int dx, int dy) {
        // The 24 bits kept fit a float exactly, and the largest gives exactly 1.
        return float(Hash(Wrap(x0 + dx, periodX), Wrap(y0 + dy, periodY)) >> 8) / float((1 << 24) - 1);
    };
    const float a = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * tx;
    const float b = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * tx;
    return a + (b - a) * ty;
}

float Noise::Gradient(float x, float y, int periodX, int periodY) const {
    const auto& table = GradientTable();
    const float fx = std::floor(x), fy = std::floor(y);
    const int x0 = int(fx), y0 = int(fy);
    const float rx = x - fx, ry = y - fy;
    auto corner = [&](int dx, int dy) {
        // Wrapping before hashing makes the tile close: with period 4, corner 4 reads corner 0's
        // direction.
        const auto& g = table[Hash(Wrap(x0 + dx, periodX), Wrap(y0 + dy, periodY)) & 255u];
        return g[0] * (rx - float(dx)) + g[1] * (ry - float(dy));
    };
    const float tx = Fade(rx), ty = Fade(ry);
    const float a = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * tx;
    const float b = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * tx;
    // Unit directions peak at about 0.707 in mid-cell, so the square root of 2 stretches the range
    // to 1.
    return std::clamp((a + (b - a) * ty) * 1.41421356f, -1.0f, 1.0f);
}

float Noise::Fbm(float x, float y, int octaves, int periodX, int periodY, float gain) const {
    float sum = 0.0f, amplitude = 1.0f, norm = 0.0f, frequency = 1.0f;
    for (int o = 0; o < std::max(octaves, 1); ++o) {
        // Each octave reads a differently offset lattice so that octaves do not line up at the origin.
        const float offset = float(o) * 17.0f;
        // Periods grow with frequency: period 4 becomes 16 in the third octave, while 0 stays
        // unbounded.
        sum += amplitude * Gradient(x * frequency + offset, y * frequency + offset, periodX * int(frequency),
                                    periodY * int(frequency));
        norm += amplitude;
        amplitude *= gain;
        frequency *= 2.0f;
    }
    // Three octaves at gain 0.5 divide by 1.75.
    return sum / norm;
}

} // namespace content
