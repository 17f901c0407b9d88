#pragma once
// Procedural pictures for the dugout: wood, cloth, canvas, metal and plain noise. Every generator is a
// pure function of its size and seed (the same arguments give the same bytes on every run and machine),
// and every picture tiles: its right edge continues into its left and its bottom into its top.
#include "engine/gfx/Image.h"

#include <cstdint>

namespace content {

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

// Worn planks of a table top, running along the width, with grain, knots, seams, scratches and dirt.
[[nodiscard]] engine::Image MakeWoodTexture(int size, std::uint32_t seed);
// A plain-woven woollen cloth (olive drab, as a uniform or a blanket), threads and fuzz visible.
[[nodiscard]] engine::Image MakeClothTexture(int size, std::uint32_t seed);
// Coarse sand-coloured canvas, as sandbags and tarpaulins: an uneven weave with stains.
[[nodiscard]] engine::Image MakeCanvasTexture(int size, std::uint32_t seed);
// Brushed steel with scratches and a few patches of rust.
[[nodiscard]] engine::Image MakeMetalTexture(int size, std::uint32_t seed);
// Grey fractal noise, for masks, dirt and flicker.
[[nodiscard]] engine::Image MakeNoiseTexture(int size, std::uint32_t seed);

} // namespace content
