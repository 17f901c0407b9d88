#include "content/textures/TextureLibrary.h"

#include "content/textures/Procedural.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace content {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

// A small deterministic generator for the scattered features (knots, scratches, thread tints).
class Scatter final {
public:
    explicit Scatter(std::uint32_t seed) : _state(Mix32(seed ^ 0x9e3779b9u)) {}
    float Next() { return float(Mix32(_state += 0x9e3779b9u) >> 8) / float(1 << 24); } // [0, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    std::uint32_t _state;
};

void Put(engine::Image& image, int x, int y, const Rgb& c) {
    image.Set(x, y, UnitToByte(c.r), UnitToByte(c.g), UnitToByte(c.b), 255);
}

// A float buffer that wraps at its edges, for strokes drawn across the seam of a tiling picture.
struct WrapBuffer {
    int size;
    std::vector<float> values;
    explicit WrapBuffer(int n) : size(n), values(std::size_t(n) * std::size_t(n), 0.0f) {}
    float& At(int x, int y) {
        return values[std::size_t(Wrap(y, size)) * std::size_t(size) + std::size_t(Wrap(x, size))];
    }
    [[nodiscard]] float Get(int x, int y) const { return values[std::size_t(y) * std::size_t(size) + std::size_t(x)]; }

    // A thin anti-aliased line of the given strength, kept as the maximum where strokes cross.
    void Stroke(float x0, float y0, float x1, float y1, float strength, float width) {
        const float length = std::hypot(x1 - x0, y1 - y0);
        const int steps = std::max(1, int(length * 2.0f));
        for (int s = 0; s <= steps; ++s) {
            const float t = float(s) / float(steps);
            // Strokes taper at both ends, as a real scratch does.
            const float taper = std::sin(PI * t);
            const float x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
            const int r = int(std::ceil(width)) + 1;
            for (int dy = -r; dy <= r; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    const int px = int(std::floor(x)) + dx, py = int(std::floor(y)) + dy;
                    const float d = std::hypot(float(px) + 0.5f - x, float(py) + 0.5f - y);
                    const float v = strength * taper * Clamp01(1.0f - d / std::max(width, 0.5f));
                    float& cell = At(px, py);
                    cell = std::max(cell, v);
                }
            }
        }
    }
};

// Random scratches, mostly along the given direction (radians), written into `buffer`.
void Scratches(WrapBuffer& buffer, Scatter& rng, int count, float direction, float spread, float minLength,
               float maxLength, float strength) {
    const float n = float(buffer.size);
    for (int i = 0; i < count; ++i) {
        const float x = rng.Range(0, n), y = rng.Range(0, n);
        const float angle = direction + rng.Range(-spread, spread);
        const float length = rng.Range(minLength, maxLength) * n;
        buffer.Stroke(x, y, x + std::cos(angle) * length, y + std::sin(angle) * length,
                      strength * rng.Range(0.4f, 1.0f), rng.Range(0.5f, 1.2f));
    }
}

using engine::Vector2;
using engine::Vector3;

// The half-width of the lantern's globe at height t (0 at its foot, 1 at its top), as a share of its widest.
float GlobeProfile(float t) {
    return 0.7f + 0.3f * std::sin(PI * std::clamp(t, 0.0f, 1.0f));
}

} // namespace

engine::Image MakeWoodTexture(int size, std::uint32_t seed) {
    size = std::max(size, 16);
    engine::Image image(size, size);
    const Noise noise(seed);
    const Noise fibres(seed ^ 0x5bd1e995u);
    Scatter rng(seed);

    constexpr int PLANKS = 4;
    struct Board {
        float tone, ringCount, phase, warmth, arch, archCentre;
    };
    struct Knot {
        float u, v, radius;
    };
    // One end joint per plank row, staggered from row to row as a carpenter lays them. The board on either
    // side of it wraps across the picture's vertical edge, so the planks run on when the picture tiles.
    std::array<float, PLANKS> joints{};
    std::array<Board, PLANKS> boards{};
    std::vector<Knot> knots;
    for (int p = 0; p < PLANKS; ++p) {
        joints[p] = Fract(0.15f + 0.37f * float(p) + rng.Range(-0.08f, 0.08f));
        boards[p] = {rng.Range(0.88f, 1.1f),   rng.Range(7.0f, 12.0f), rng.Range(0.0f, 10.0f),
                     rng.Range(-0.03f, 0.05f), rng.Range(1.5f, 4.0f),  rng.Range(0.0f, 1.0f)};
        const int knotCount = int(rng.Range(0.0f, 2.2f));
        for (int k = 0; k < knotCount; ++k)
            knots.push_back(
                {rng.Range(0.0f, 1.0f), (float(p) + rng.Range(0.3f, 0.7f)) / PLANKS, rng.Range(0.006f, 0.013f)});
    }

    WrapBuffer scratches(size);
    Scratches(scratches, rng, size / 5, 0.0f, 0.3f, 0.02f, 0.16f, 1.0f);
    Scratches(scratches, rng, size / 24, 0.0f, PI, 0.01f, 0.05f, 0.8f);

    const Rgb early = FromBytes(178, 128, 80), late = FromBytes(104, 64, 34), line = FromBytes(70, 40, 20);
    const Rgb knotColour = FromBytes(52, 30, 14), worn = FromBytes(168, 138, 104), grime = FromBytes(44, 30, 18);
    const float texel = 1.0f / float(size);

    for (int y = 0; y < size; ++y) {
        const float v = (float(y) + 0.5f) * texel;
        const int plank = std::min(int(v * PLANKS), PLANKS - 1);
        const float across = v * PLANKS - float(plank); // 0..1 across the plank
        const Board& board = boards[plank];
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) * texel;

            // Growth rings of a flat-sawn board: long lines along the board that wander and, where the saw
            // cut through the rings at a slant, close into arches ("cathedrals").
            float du0 = std::abs(u - board.archCentre);
            du0 = std::min(du0, 1.0f - du0);
            float ring = across * board.ringCount + board.phase;
            ring += board.arch * (0.5f + 0.5f * std::cos(2.0f * PI * du0)) * (across - 0.5f) * (across - 0.5f) * 4.0f;
            ring += 0.8f * noise.Fbm(u * 2.0f, v * 4.0f, 3, 2, 4);
            ring += 0.12f * noise.Gradient(u * 16.0f, v * 8.0f, 16, 8);
            float knotShade = 0.0f;
            for (const Knot& knot : knots) {
                float du = std::abs(u - knot.u);
                du = std::min(du, 1.0f - du);
                const float dv = v - knot.v;
                const float d = std::sqrt(du * du * 0.45f + dv * dv); // knots are stretched along the grain
                // The grain flows around a knot: the rings bend towards it and the bend fades with distance.
                ring += 1.6f * std::exp(-(d * d) / (knot.radius * knot.radius * 10.0f)) * (v < knot.v ? -1.0f : 1.0f);
                if (d < knot.radius * 1.25f) {
                    const float inside = Clamp01(1.0f - d / (knot.radius * 1.25f));
                    knotShade =
                        std::max(knotShade, SmoothStep(0.0f, 0.3f, inside) * (0.8f + 0.2f * std::sin(inside * 20.0f)));
                }
            }
            // Earlywood is pale and fades into darker latewood, which ends in a fine sharp line.
            const float t = Fract(ring);
            const float fibre = fibres.Fbm(u * 6.0f, v * 256.0f, 3, 6, 256);
            Rgb colour = Mix(early, late, Clamp01(0.15f + 0.55f * t * t + 0.22f * fibre));
            colour = Mix(colour, line, 0.55f * SmoothStep(0.9f, 0.98f, t) * (1.0f - SmoothStep(0.98f, 1.0f, t)));
            // Pores: short dark dashes along the grain.
            const float pore = SmoothStep(
                0.75f, 0.92f, fibres.Value(u * float(size) / 16.0f, v * float(size) * 0.7f, size / 16, size * 7 / 10));
            colour = colour * (1.0f - 0.12f * pore);
            colour = colour * board.tone + Rgb{board.warmth, board.warmth * 0.4f, -board.warmth * 0.3f};
            colour = Mix(colour, knotColour, knotShade * 0.85f);

            // Wear: pale patches where hands and cards slide; grime gathers in the seams and the grain.
            const float wear =
                SmoothStep(0.1f, 0.7f, noise.Fbm(u * 2.0f + 5.0f, v * 2.0f + 5.0f, 4, 2, 2) * 0.5f + 0.5f);
            colour = Mix(colour, worn, 0.26f * wear);
            const float edge = std::min(across, 1.0f - across) * float(size) / PLANKS; // pixels from the seam
            float jointDistance = std::abs(u - joints[plank]);
            jointDistance = std::min(jointDistance, 1.0f - jointDistance) * float(size);
            const float seam = std::min(edge, jointDistance);
            const float grimeAmount =
                0.5f * std::exp(-seam / 3.0f) +
                0.2f * SmoothStep(0.2f, 0.8f, noise.Fbm(u * 8.0f, v * 8.0f, 3, 8, 8) * 0.5f + 0.5f);
            colour = Mix(colour, grime, Clamp01(grimeAmount) * 0.6f);
            if (seam < 1.2f) colour = Mix(colour, FromBytes(22, 13, 7), 0.85f * (1.2f - seam) / 1.2f + 0.1f);

            colour = Mix(colour, FromBytes(196, 160, 120), 0.3f * scratches.Get(x, y));
            const float speck = (noise.Value(float(x), float(y), size, size) - 0.5f) * 0.04f;
            Put(image, x, y, colour + Rgb{speck, speck, speck});
        }
    }
    return image;
}

namespace {

// Shared by cloth and canvas: a plain weave where warp threads run along v and weft threads along u,
// crossing over and under in a checkerboard. Returns the brightness of the visible thread (0 in a gap)
// and which thread is visible.
struct WeaveSample {
    float shade{0};   // 0..1, lit top of a round thread is 1
    bool warp{false}; // the visible thread runs along v
    int thread{0};    // index of the visible thread
};

WeaveSample Weave(float tu, float tv, float widthU, float widthV, bool twill = false) {
    const int i = int(std::floor(tu)), j = int(std::floor(tv));
    const float fu = tu - float(i), fv = tv - float(j);
    // Profile of a round thread across its width, 0 at its edges.
    auto profile = [](float f, float width) {
        const float d = std::abs(f - 0.5f) * 2.0f / width;
        return d >= 1.0f ? 0.0f : std::sqrt(1.0f - d * d);
    };
    const float acrossWarp = profile(fu, widthU), acrossWeft = profile(fv, widthV);
    // A thread on top bulges in the middle of its crossing and dips where it goes under its neighbours.
    const float alongWarp = 0.55f + 0.45f * std::sin(PI * fv), alongWeft = 0.55f + 0.45f * std::sin(PI * fu);
    // Plain weave alternates every crossing; a 2/2 twill passes over two and under two, shifting by one
    // thread per row, which draws the diagonal ribs of serge.
    const bool warpOnTop = twill ? ((i + j) & 3) < 2 : ((i + j) & 1) == 0;
    WeaveSample sample;
    if (warpOnTop ? acrossWarp > 0.0f : acrossWeft <= 0.0f) {
        sample = {acrossWarp * alongWarp * (warpOnTop ? 1.0f : 0.6f), true, i};
    } else {
        sample = {acrossWeft * alongWeft * (warpOnTop ? 0.6f : 1.0f), false, j};
    }
    return sample;
}

} // namespace

engine::Image MakeClothTexture(int size, std::uint32_t seed) {
    size = std::max(size, 16);
    engine::Image image(size, size);
    const Noise noise(seed);
    const int threads = std::max(8, size / 4) & ~3; // a multiple of the twill's repeat, so it tiles
    const Rgb base = FromBytes(104, 98, 60), deep = FromBytes(34, 33, 20), warmFleck = FromBytes(128, 106, 66);
    for (int y = 0; y < size; ++y) {
        const float v = (float(y) + 0.5f) / float(size);
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size);
            // Hand-loomed threads wander a little.
            const float wu = 0.12f * noise.Gradient(u * 8.0f, v * 8.0f, 8, 8);
            const float wv = 0.12f * noise.Gradient(u * 8.0f + 31.0f, v * 8.0f, 8, 8);
            const WeaveSample s = Weave(u * float(threads) + wu, v * float(threads) + wv, 0.95f, 0.95f, true);
            const float tint = 0.92f + 0.16f * NestedHashUnit(seed, s.thread, s.warp ? 1 : 2);
            // Fibres twist along the thread's length.
            const float fibre =
                s.warp ? noise.Fbm(u * float(threads) * 2.0f, v * float(threads) * 0.5f, 2, threads * 2, threads / 2)
                       : noise.Fbm(u * float(threads) * 0.5f, v * float(threads) * 2.0f, 2, threads / 2, threads * 2);
            Rgb colour = Mix(deep, base * tint, Clamp01(0.15f + 0.9f * s.shade + 0.12f * fibre));
            // Wool fuzz and uneven dye: slow mottling and a few warm flecks.
            const float mottle = noise.Fbm(u * 4.0f + 9.0f, v * 4.0f + 9.0f, 4, 4, 4);
            colour = colour * (0.93f + 0.1f * mottle);
            const float fleck = SmoothStep(
                0.78f, 0.95f, noise.Value(u * float(size) * 0.5f, v * float(size) * 0.5f, size / 2, size / 2));
            colour = Mix(colour, warmFleck, 0.35f * fleck * s.shade);
            Put(image, x, y, colour);
        }
    }
    return image;
}

engine::Image MakeCanvasTexture(int size, std::uint32_t seed) {
    size = std::max(size, 16);
    engine::Image image(size, size);
    const Noise noise(seed);
    const int threads = std::max(8, size / 6) & ~1;
    const Rgb base = FromBytes(176, 156, 114), deep = FromBytes(70, 58, 40), stain = FromBytes(96, 78, 52);
    const Rgb earth = FromBytes(120, 96, 68);
    for (int y = 0; y < size; ++y) {
        const float v = (float(y) + 0.5f) / float(size);
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size);
            const float wu = 0.2f * noise.Gradient(u * 6.0f, v * 6.0f, 6, 6);
            const float wv = 0.2f * noise.Gradient(u * 6.0f + 57.0f, v * 6.0f, 6, 6);
            const float tu = u * float(threads) + wu, tv = v * float(threads) + wv;
            // Coarse yarn: each thread has its own thickness, and slubs swell it along its length.
            const int i = int(std::floor(tu)), j = int(std::floor(tv));
            const float slubU = 0.08f * noise.Gradient(float(Wrap(i, threads)) * 3.1f, tv, 0, threads);
            const float slubV = 0.08f * noise.Gradient(tu, float(Wrap(j, threads)) * 3.1f + 100.0f, threads, 0);
            const float widthU = 0.72f + 0.2f * NestedHashUnit(seed, Wrap(i, threads), 7) + slubU;
            const float widthV = 0.72f + 0.2f * NestedHashUnit(seed, Wrap(j, threads), 8) + slubV;
            const WeaveSample s = Weave(tu, tv, widthU, widthV);
            const float tint = 0.9f + 0.18f * NestedHashUnit(seed, Wrap(s.thread, threads), s.warp ? 3 : 4);
            const float fibre = noise.Fbm(u * float(size) * 0.5f, v * float(size) * 0.5f, 2, size / 2, size / 2);
            Rgb colour = Mix(deep, base * tint, Clamp01(0.2f + 0.85f * s.shade + 0.1f * fibre));
            // Water stains with darker rims, and ground-in earth.
            const float stainField = noise.Fbm(u * 3.0f + 40.0f, v * 3.0f + 40.0f, 5, 3, 3);
            const float stainMask = SmoothStep(0.15f, 0.35f, stainField);
            const float rim = SmoothStep(0.12f, 0.17f, stainField) * (1.0f - SmoothStep(0.17f, 0.24f, stainField));
            colour = Mix(colour, colour * 0.82f + stain * 0.18f, stainMask);
            colour = Mix(colour, stain, 0.35f * rim);
            const float dirt =
                SmoothStep(0.2f, 0.7f, noise.Fbm(u * 5.0f + 3.0f, v * 5.0f + 70.0f, 4, 5, 5) * 0.5f + 0.5f);
            colour = Mix(colour, earth, 0.25f * dirt);
            Put(image, x, y, colour);
        }
    }
    return image;
}

engine::Image MakeMetalTexture(int size, std::uint32_t seed) {
    size = std::max(size, 16);
    engine::Image image(size, size);
    const Noise noise(seed);
    const Noise rust(seed ^ 0xa511e9b3u);
    Scatter rng(seed);
    WrapBuffer scratches(size);
    Scratches(scratches, rng, size / 5, 0.0f, 0.08f, 0.05f, 0.4f, 1.0f);
    Scratches(scratches, rng, size / 16, 0.0f, PI, 0.02f, 0.12f, 0.7f);

    const Rgb steel = FromBytes(142, 142, 140), shadow = FromBytes(84, 82, 78);
    const Rgb rustDark = FromBytes(78, 44, 26), rustLight = FromBytes(124, 70, 40), rustOrange = FromBytes(146, 86, 48);
    for (int y = 0; y < size; ++y) {
        const float v = (float(y) + 0.5f) / float(size);
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size);
            // Brushing: fine streaks along u, long and thin.
            const float streak = noise.Fbm(u * 2.0f, v * float(size) * 0.5f, 3, 2, size / 2);
            const float broad = noise.Fbm(u * 3.0f + 11.0f, v * 3.0f + 11.0f, 4, 3, 3);
            Rgb colour = Mix(shadow, steel, Clamp01(0.62f + 0.22f * streak + 0.25f * broad));
            colour = colour + Rgb{0.015f, 0.008f, -0.01f}; // old steel reads slightly warm under lamplight
            colour = Mix(colour, FromBytes(205, 205, 200), 0.45f * scratches.Get(x, y));

            // Rust creeps in patches; pits are darker spots inside it.
            const float field =
                rust.Fbm(u * 4.0f, v * 4.0f, 5, 4, 4) + 0.25f * rust.Fbm(u * 24.0f, v * 24.0f, 2, 24, 24);
            const float mask = SmoothStep(0.28f, 0.5f, field);
            if (mask > 0.0f) {
                const float grain = rust.Value(u * float(size) * 0.5f, v * float(size) * 0.5f, size / 2, size / 2);
                Rgb rustColour = Mix(rustDark, rustLight, Clamp01(grain * 0.9f));
                rustColour = Mix(rustColour, rustOrange, SmoothStep(0.7f, 0.95f, grain) * 0.6f);
                const float pit = SmoothStep(0.55f, 0.75f, field) * SmoothStep(0.8f, 0.95f, 1.0f - grain);
                rustColour = rustColour * (1.0f - 0.45f * pit);
                colour = Mix(colour, rustColour, mask);
            }
            // A faint brown tarnish halo around the rust.
            colour = Mix(colour, rustDark, 0.18f * SmoothStep(0.12f, 0.3f, field) * (1.0f - mask));
            Put(image, x, y, colour);
        }
    }
    return image;
}

engine::Image MakeNoiseTexture(int size, std::uint32_t seed) {
    size = std::max(size, 16);
    engine::Image image(size, size);
    const Noise noise(seed);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size), v = (float(y) + 0.5f) / float(size);
            const float n = 0.5f + 0.6f * noise.Fbm(u * 4.0f, v * 4.0f, 6, 4, 4);
            Put(image, x, y, {n, n, n});
        }
    }
    return image;
}

// ---- the dugout's own pictures ----

// Trodden earth: dark and mottled, with pebbles, wet patches and bits of straw. Tiles.
engine::Image MakeEarthTexture(int size, std::uint32_t seed) {
    engine::Image image(size, size);
    const Noise noise(seed);
    const Noise grit(seed ^ 0x2545f491u);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = float(x) / float(size), v = float(y) / float(size);
            const float broad = noise.Fbm(u * 4.0f, v * 4.0f, 4, 4, 4);
            const float wet = SmoothStep(0.25f, 0.55f, noise.Fbm(u * 2.0f + 7.0f, v * 2.0f + 3.0f, 3, 2, 2));
            Vector3 c = Vector3(78, 58, 40) * (1.0f + 0.22f * broad);
            c = glm::mix(c, Vector3(44, 33, 24), wet * 0.6f);
            const float pebble = grit.Value(u * 48.0f, v * 48.0f, 48, 48);
            c = glm::mix(c, Vector3(112, 100, 84), SmoothStep(0.82f, 0.9f, pebble) * 0.7f);
            // Straw: short pale streaks along one direction, here and there.
            const float straw =
                grit.Value(u * 6.0f, v * 90.0f, 6, 90) * SmoothStep(0.3f, 0.6f, noise.Value(u * 5.0f, v * 5.0f, 5, 5));
            c = glm::mix(c, Vector3(150, 126, 70), SmoothStep(0.86f, 0.95f, straw) * 0.6f);
            const float speck = (grit.Value(float(x), float(y), size, size) - 0.5f) * 14.0f;
            image.Set(x, y, TruncatedByte(c.x + speck), TruncatedByte(c.y + speck), TruncatedByte(c.z + speck));
        }
    return image;
}

// A field map of nowhere in particular: contour lines, a river, woods, a road, a grid, pencil marks for a
// front line and an attack, fold creases and a pin in each corner. No names, no emblems.
engine::Image MakeMapTexture(int width, int height, std::uint32_t seed) {
    engine::Image image(width, height);
    const Noise noise(seed);
    const Noise paper(seed ^ 0x68e31da4u);
    const float w = float(width), h = float(height);
    const Vector2 attack[] = {{0.22f, 0.78f}, {0.4f, 0.6f}, {0.62f, 0.44f}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float u = float(x) / w, v = float(y) / h;
            const Vector2 p(u * w, v * h);
            Vector3 c(208, 194, 160);
            c *= 1.0f + 0.05f * paper.Fbm(u * 6.0f, v * 6.0f, 3) -
                 0.18f * SmoothStep(0.35f, 0.5f, std::max(std::abs(u - 0.5f), std::abs(v - 0.5f)));
            // Woods.
            const float wood = noise.Fbm(u * 3.0f + 11.0f, v * 3.0f + 2.0f, 3);
            if (wood > 0.18f) c = glm::mix(c, Vector3(150, 162, 112), 0.55f);
            // Contours of a low hill country.
            const float ground = noise.Fbm(u * 2.2f, v * 2.2f, 4) * 6.0f;
            const float contour = std::abs(ground - std::round(ground));
            c = glm::mix(c, Vector3(150, 104, 64), SmoothStep(0.09f, 0.03f, contour) * 0.7f);
            // A river winding across.
            const float riverY = 0.62f + 0.12f * std::sin(u * 5.0f + 1.0f) + 0.05f * noise.Fbm(u * 4.0f, 0.5f, 2);
            const float river = std::abs(v - riverY) * h;
            c = glm::mix(c, Vector3(84, 108, 128), SmoothStep(2.6f, 1.2f, river));
            // A road with a bend, dark dashes.
            const float roadX = 0.3f + 0.25f * v + 0.04f * std::sin(v * 9.0f);
            const float road = std::abs(u - roadX) * w;
            if (std::fmod(v * h, 9.0f) < 6.0f) c = glm::mix(c, Vector3(60, 50, 40), SmoothStep(1.6f, 0.6f, road));
            // The grid.
            const float gx = std::fmod(p.x, w / 6.0f), gy = std::fmod(p.y, h / 4.5f);
            if (gx < 1.0f || gy < 1.0f) c = glm::mix(c, Vector3(110, 118, 140), 0.45f);
            // Pencil: a front line in blue, an attack arrow in red.
            const float front = std::abs(u - (0.7f + 0.06f * std::sin(v * 11.0f))) * w;
            c = glm::mix(c, Vector3(40, 60, 150), SmoothStep(2.2f, 1.0f, front) * 0.85f);
            float arrow = std::min(SegmentDistance(p, attack[0] * Vector2(w, h), attack[1] * Vector2(w, h)),
                                   SegmentDistance(p, attack[1] * Vector2(w, h), attack[2] * Vector2(w, h)));
            const Vector2 tip = attack[2] * Vector2(w, h);
            arrow = std::min(arrow, SegmentDistance(p, tip, tip + Vector2(-14.0f, 2.0f)));
            arrow = std::min(arrow, SegmentDistance(p, tip, tip + Vector2(-6.0f, 13.0f)));
            c = glm::mix(c, Vector3(170, 30, 26), SmoothStep(2.8f, 1.4f, arrow) * 0.9f);
            // Folds.
            if (std::abs(p.x - w * 0.5f) < 1.0f || std::abs(p.y - h * 0.5f) < 1.0f)
                c *= 0.86f;
            else if (std::abs(p.x - w * 0.5f) < 2.5f || std::abs(p.y - h * 0.5f) < 2.5f)
                c *= 1.06f;
            // A pin in each corner.
            for (Vector2 corner : {Vector2(9, 9), Vector2(w - 9, 9), Vector2(9, h - 9), Vector2(w - 9, h - 9)}) {
                const float d = glm::length(p - corner);
                if (d < 4.5f) c = d < 3.5f ? Vector3(176, 36, 30) * (1.3f - d * 0.12f) : Vector3(40, 20, 16);
            }
            image.Set(x, y, TruncatedByte(c.x), TruncatedByte(c.y), TruncatedByte(c.z));
        }
    return image;
}

// The glass globe seen side on: clear in the middle, brighter towards its edges, a highlight down one side
// and soot at the top.
engine::Image MakeLanternGlassTexture(int width, int height) {
    engine::Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float t = 1.0f - (float(y) + 0.5f) / float(height); // 1 at the top row
            const float s = ((float(x) + 0.5f) / float(width)) * 2.0f - 1.0f;
            const float edge = std::abs(s) / GlobeProfile(t);
            if (edge >= 1.0f) {
                image.Set(x, y, 0, 0, 0, 0);
                continue;
            }
            float alpha = 0.1f + 0.45f * std::pow(edge, 4.0f);
            Vector3 c(214, 206, 188);
            const float highlight =
                SmoothStep(0.16f, 0.0f, std::abs(s + 0.42f)) * SmoothStep(0.05f, 0.3f, t) * SmoothStep(0.95f, 0.7f, t);
            alpha += 0.4f * highlight;
            c = glm::mix(c, Vector3(250, 246, 236), highlight);
            const float soot = SmoothStep(0.72f, 1.0f, t);
            alpha = glm::mix(alpha, 0.7f, soot * 0.8f);
            c = glm::mix(c, Vector3(40, 32, 26), soot);
            image.Set(x, y, TruncatedByte(c.x), TruncatedByte(c.y), TruncatedByte(c.z), TruncatedByte(alpha * 255.0f));
        }
    return image;
}

// The globe lit from inside: warm, strongest round the flame low in the middle.
engine::Image MakeLanternGlowTexture(int width, int height) {
    engine::Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float t = 1.0f - (float(y) + 0.5f) / float(height);
            const float s = ((float(x) + 0.5f) / float(width)) * 2.0f - 1.0f;
            const float edge = std::abs(s) / GlobeProfile(t);
            if (edge >= 1.0f) {
                image.Set(x, y, 0, 0, 0, 0);
                continue;
            }
            const float d = glm::length(Vector2(s * 1.3f, (t - 0.3f) * 1.6f));
            const float glow = std::exp(-d * d * 2.2f);
            const Vector3 c = glm::mix(Vector3(200, 110, 50), Vector3(255, 226, 170), glow);
            const float alpha = (0.28f + 0.6f * glow) * SmoothStep(1.0f, 0.8f, edge) * SmoothStep(1.0f, 0.75f, t);
            image.Set(x, y, TruncatedByte(c.x), TruncatedByte(c.y), TruncatedByte(c.z), TruncatedByte(alpha * 255.0f));
        }
    return image;
}

// A soft dark disc: the shadow a thing casts where it stands (the renderer casts none of its own).
engine::Image MakeShadowTexture(int size) {
    engine::Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float r = glm::length(
                Vector2((float(x) + 0.5f) / float(size) * 2.0f - 1.0f, (float(y) + 0.5f) / float(size) * 2.0f - 1.0f));
            image.Set(x, y, 0, 0, 0, TruncatedByte(255.0f * SmoothStep(1.0f, 0.25f, r)));
        }
    return image;
}

} // namespace content
