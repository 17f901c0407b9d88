#include "content/textures/UiPictures.h"

#include "content/textures/Procedural.h"

#include <array>
#include <cmath>
#include <functional>

namespace content {

namespace {

using engine::Vector2;

constexpr float PI = 3.14159265f;

struct Rgba {
    Rgb rgb;
    float a{0};
};

// Paints the picture texel by texel from uv (0..1, y up); pixel is the size of one texel in uv.
engine::Image Paint(int width, int height, const std::function<Rgba(Vector2, float)>& shade) {
    engine::Image image(width, height);
    const float pixel = 1.0f / float(std::max(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Vector2 uv((float(x) + 0.5f) / float(width), 1.0f - (float(y) + 0.5f) / float(height));
            const Rgba c = shade(uv, pixel);
            image.Set(x, y, UnitToByte(c.rgb.r), UnitToByte(c.rgb.g), UnitToByte(c.rgb.b), UnitToByte(c.a));
        }
    return image;
}

// Coverage of a shape from its signed distance, smoothed over one texel.
float Cover(float distance, float pixel) {
    return Clamp01(0.5f - distance / pixel);
}

// Lays `top` over `under` with the top's coverage.
Rgba Over(const Rgba& under, const Rgb& top, float coverage) {
    const float a = coverage + under.a * (1.0f - coverage);
    if (a <= 0.0f) return {};
    const Rgb c = Mix(under.rgb * under.a, top, coverage) * (1.0f / a);
    return {c, a};
}

Vector2 Rotate(Vector2 p, Vector2 about, float degrees) {
    const float r = degrees * PI / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    const Vector2 d = p - about;
    return about + Vector2(c * d.x + s * d.y, -s * d.x + c * d.y);
}

float EllipseDistance(Vector2 p, Vector2 centre, Vector2 radii) { // approximate, good near the edge
    const Vector2 q = (p - centre) / radii;
    const float k = glm::length(q);
    return (k - 1.0f) * std::min(radii.x, radii.y);
}

// A heart pointing down, centred at c, about `size` across.
float HeartDistance(Vector2 p, Vector2 c, float size) {
    const Vector2 q = (p - c) / size;
    const float lobes =
        std::min(glm::length(q - Vector2(-0.25f, 0.12f)), glm::length(q - Vector2(0.25f, 0.12f))) - 0.27f;
    const float point = std::max(std::abs(q.x) * 0.9f + (q.y + 0.02f) * -0.62f - 0.30f, q.y - 0.16f);
    return std::min(lobes, std::max(point, -q.y - 0.52f)) * size;
}

// A spade: a heart turned up, and its stem.
float SpadeDistance(Vector2 p, Vector2 c, float size) {
    const Vector2 flipped(p.x, 2.0f * c.y - p.y + 0.1f * size);
    const float body = HeartDistance(flipped, c, size);
    const float stem = RoundedBoxDistance(p, c + Vector2(0, -0.42f * size), Vector2(0.06f, 0.16f) * size, 0.02f * size);
    return std::min(body, stem);
}

const Rgb INK = FromBytes(28, 22, 18);
const Rgb PAPER = FromBytes(232, 222, 200);
const Rgb SUIT_RED = FromBytes(178, 52, 44);
const Rgb BRASS = FromBytes(214, 170, 98);
const Rgb DARK_BRASS = FromBytes(120, 86, 44);

// ---- the icons ----

Rgba ShellBurst(Vector2 p, float pixel) {
    const Vector2 d = p - Vector2(0.5f, 0.5f);
    const float radius = glm::length(d);
    const float angle = std::atan2(d.y, d.x);
    // Eleven uneven rays: each one's reach varies by a fixed hash so the burst does not look drawn with a ruler.
    constexpr int RAYS = 11;
    const float t = (angle + PI) / (2.0f * PI) * RAYS;
    const int ray = int(std::floor(t)) % RAYS;
    const float within = Fract(t) - 0.5f;
    const float reach = 0.30f + 0.15f * NestedHashUnit(7u, ray);
    const float edge = 0.20f + (reach - 0.20f) * std::pow(1.0f - std::abs(within) * 2.0f, 1.6f);
    const float burst = radius - edge;
    Rgba out;
    const float heat = Clamp01(radius / std::max(edge, 0.001f));
    const Rgb core = FromBytes(255, 236, 170), flame = FromBytes(236, 140, 48), rim = FromBytes(150, 46, 30);
    const Rgb fire = heat < 0.5f ? Mix(core, flame, heat * 2.0f) : Mix(flame, rim, (heat - 0.5f) * 2.0f);
    out = Over(out, fire, Cover(burst, pixel));
    // A few sparks flung out between the rays.
    for (int i = 0; i < 7; ++i) {
        const float a = (float(i) + 0.5f + 0.4f * NestedHashUnit(11u, i)) / 7.0f * 2.0f * PI - PI;
        const float r = 0.40f + 0.06f * NestedHashUnit(13u, i);
        const Vector2 at = Vector2(0.5f, 0.5f) + Vector2(std::cos(a), std::sin(a)) * r;
        out = Over(out, flame, Cover(glm::length(p - at) - 0.018f, pixel));
    }
    return out;
}

Rgba Helmet(Vector2 p, float pixel) {
    const Rgb olive = FromBytes(96, 104, 62), dark = FromBytes(52, 56, 34), light = FromBytes(150, 156, 100);
    // The dome, cut flat at the brim.
    const float dome = std::max(EllipseDistance(p, {0.50f, 0.36f}, {0.34f, 0.40f}), 0.36f - p.y);
    const float brim = RoundedBoxDistance(p, {0.50f, 0.345f}, {0.45f, 0.04f}, 0.035f);
    const float shell = std::min(dome, brim);
    Rgba out;
    // A dark outline a texel or two wide, then the olive paint with a highlight along the top left.
    out = Over(out, dark, Cover(shell - 1.5f * pixel, pixel));
    const float highlight = Clamp01(1.0f - glm::length((p - Vector2(0.37f, 0.62f)) / Vector2(0.16f, 0.12f)));
    out = Over(out, Mix(olive, light, highlight * 0.8f), Cover(shell + 1.5f * pixel, pixel));
    // The seam between dome and brim, and the chin strap hanging below.
    out = Over(out, dark, Cover(std::abs(p.y - 0.395f) - 0.009f, pixel) * Cover(dome + 2.0f * pixel, pixel));
    const float strap = std::abs(EllipseDistance(p, {0.50f, 0.31f}, {0.22f, 0.20f})) - 0.014f;
    out = Over(out, FromBytes(84, 62, 40), Cover(std::max(strap, p.y - 0.30f), pixel));
    return out;
}

// A card of half-size `half` at `centre`, turned by `degrees`: a rim, then its face or back.
Rgba Card(Rgba under, Vector2 p, Vector2 centre, Vector2 half, float degrees, bool face, float pixel,
          Vector2* local = nullptr) {
    const Vector2 q = Rotate(p, centre, degrees);
    if (local) *local = q;
    const float card = RoundedBoxDistance(q, centre, half, 0.03f);
    under = Over(under, INK, Cover(card - 1.2f * pixel, pixel) * 0.85f); // a thin dark edge parts the cards
    if (face) return Over(under, PAPER, Cover(card + 1.0f * pixel, pixel));
    const Rgb back = FromBytes(128, 42, 36);
    under = Over(under, PAPER, Cover(card + 1.0f * pixel, pixel));
    // The back: a red field inside a paper border, crossed by a fine lattice.
    const float field = RoundedBoxDistance(q, centre, half - Vector2(0.03f), 0.015f);
    const Vector2 l = (q - centre) * 20.0f;
    const float lattice = std::min(std::abs(Fract(l.x + l.y) - 0.5f), std::abs(Fract(l.x - l.y) - 0.5f));
    const Rgb pattern = Mix(FromBytes(168, 64, 52), back, SmoothStep(0.05f, 0.15f, lattice));
    return Over(under, pattern, Cover(field, pixel));
}

Rgba Deck(Vector2 p, float pixel) {
    Rgba out;
    // Five cards squared up roughly, the worn way a deck lies on a table, the top one a little askew.
    for (int i = 0; i < 5; ++i) {
        const float k = float(i);
        const Vector2 centre{0.46f + 0.018f * k, 0.45f + 0.02f * k};
        out = Card(out, p, centre, {0.24f, 0.33f}, -6.0f + 2.0f * k + (i == 4 ? 5.0f : 0.0f), false, pixel);
    }
    return out;
}

Rgba CardFan(Vector2 p, float pixel) {
    Rgba out;
    const Vector2 pivot{0.5f, 0.06f};
    const float turns[3] = {26.0f, 0.0f, -26.0f};
    for (int i = 0; i < 3; ++i) {
        const Vector2 centre = pivot + Vector2(0, 0.42f);
        const Vector2 q = Rotate(p, pivot, turns[i]);
        Vector2 local;
        out = Card(out, q, centre, {0.19f, 0.27f}, 0.0f, true, pixel, &local);
        // A pip in the upper corner of each card and a large one in the middle of the front card.
        const Vector2 corner = centre + Vector2(-0.11f, 0.175f);
        const bool red = i != 1;
        const float pip = red ? HeartDistance(local, corner, 0.11f) : SpadeDistance(local, corner, 0.11f);
        out = Over(out, red ? SUIT_RED : INK, Cover(pip, pixel));
        if (i == 2)
            out = Over(out, SUIT_RED, Cover(HeartDistance(local, centre + Vector2(0.01f, -0.03f), 0.22f), pixel));
    }
    return out;
}

Rgba Lantern(Vector2 p, float pixel) {
    Rgba out;
    // The light it throws, behind everything: a warm halo.
    const float halo = Clamp01(1.0f - glm::length(p - Vector2(0.5f, 0.45f)) / 0.46f);
    out = Over(out, FromBytes(255, 190, 90), halo * halo * 0.45f);
    // The wire handle over the top.
    const float handle = std::abs(EllipseDistance(p, {0.5f, 0.76f}, {0.17f, 0.14f})) - 0.014f;
    out = Over(out, DARK_BRASS, Cover(std::max(handle, 0.76f - p.y), pixel));
    // The glass globe, lit from inside, strongest round the flame.
    const float globe = EllipseDistance(p, {0.5f, 0.46f}, {0.17f, 0.20f});
    const float glow = Clamp01(1.0f - glm::length((p - Vector2(0.5f, 0.43f)) / Vector2(0.17f, 0.22f)));
    out = Over(out, Mix(FromBytes(150, 92, 40), FromBytes(255, 214, 140), glow), Cover(globe, pixel));
    // The flame: a drop of light, pointed at the top.
    const Vector2 f = p - Vector2(0.5f, 0.42f);
    const float flame = glm::length(Vector2(f.x * (1.0f + std::max(f.y, 0.0f) * 14.0f), f.y * 0.55f)) - 0.05f;
    out = Over(out, FromBytes(255, 248, 214), Cover(flame, pixel));
    // The guard wires across the glass, the cap and the fount.
    for (float x : {0.40f, 0.60f})
        out = Over(out, DARK_BRASS, Cover(std::max(std::abs(p.x - x) - 0.010f, globe), pixel));
    const float cap = RoundedBoxDistance(p, {0.5f, 0.665f}, {0.13f, 0.035f}, 0.02f);
    const float chimney = RoundedBoxDistance(p, {0.5f, 0.715f}, {0.06f, 0.03f}, 0.012f);
    out = Over(out, DARK_BRASS, Cover(std::min(cap, chimney) - 1.2f * pixel, pixel));
    out = Over(out, BRASS, Cover(std::min(cap, chimney) + 1.2f * pixel, pixel));
    const float fount = RoundedBoxDistance(p, {0.5f, 0.215f}, {0.20f, 0.055f}, 0.04f);
    out = Over(out, DARK_BRASS, Cover(fount - 1.2f * pixel, pixel));
    const float shine = Clamp01(1.0f - std::abs(p.y - 0.235f) / 0.03f);
    out = Over(out, Mix(BRASS, FromBytes(246, 214, 150), shine * 0.6f), Cover(fount + 1.2f * pixel, pixel));
    return out;
}

} // namespace

engine::Image MakeIntroIcon(IntroIcon icon, int size) {
    switch (icon) {
    case IntroIcon::ShellBurst:
        return Paint(size, size, ShellBurst);
    case IntroIcon::Helmet:
        return Paint(size, size, Helmet);
    case IntroIcon::Deck:
        return Paint(size, size, Deck);
    case IntroIcon::CardFan:
        return Paint(size, size, CardFan);
    case IntroIcon::Lantern:
        return Paint(size, size, Lantern);
    }
    return engine::Image(size, size);
}

engine::Image MakeDugoutWall(int width, int height) {
    const Noise grain(41u);
    constexpr int BOARDS = 11;
    return Paint(width, height, [&](Vector2 uv, float) {
        const float across = uv.x * BOARDS;
        const int board = int(std::floor(across));
        const float within = Fract(across);
        // Each board its own shade, with long grain running up it and a dark gap at its edges.
        const float shade = 0.75f + 0.35f * NestedHashUnit(3u, board);
        const float lines = 0.5f + 0.5f * grain.Fbm(within * 3.0f + float(board) * 7.3f, uv.y * 28.0f, 3);
        const float gap = SmoothStep(0.0f, 0.05f, within) * SmoothStep(1.0f, 0.95f, within);
        Rgb wood = Mix(FromBytes(46, 32, 22), FromBytes(86, 62, 40), lines) * (shade * (0.25f + 0.75f * gap));
        // Lamp light from above the middle, falling off to black at the sides and the floor.
        const Vector2 d = (uv - Vector2(0.5f, 0.86f)) * Vector2(1.0f, 1.25f);
        const float light = std::pow(Clamp01(1.0f - glm::length(d) / 0.95f), 1.7f);
        return Rgba{wood * (0.08f + 0.62f * light), 1.0f};
    });
}

engine::Image MakeLampGlow(int size) {
    return Paint(size, size, [](Vector2 uv, float) {
        const float d = Clamp01(glm::length(uv - Vector2(0.5f)) * 2.0f);
        return Rgba{{1, 1, 1}, std::pow(1.0f - SmoothStep(0.0f, 1.0f, d), 2.2f)};
    });
}

engine::Image MakeSupplyCrate(int size) {
    const Noise grain(57u);
    return Paint(size, size, [&](Vector2 p, float pixel) {
        Rgba out;
        const float crate = RoundedBoxDistance(p, {0.5f, 0.44f}, {0.40f, 0.30f}, 0.02f);
        const float lid = RoundedBoxDistance(p, {0.5f, 0.77f}, {0.43f, 0.05f}, 0.015f);
        const float body = std::min(crate, lid);
        out = Over(out, INK, Cover(body - 1.5f * pixel, pixel));
        // Three slats across the front, each with its own shade and grain, parted by dark seams.
        const float slat = Fract((p.y - 0.14f) / 0.20f);
        const int row = int(std::floor((p.y - 0.14f) / 0.20f));
        const float lines = 0.5f + 0.5f * grain.Fbm(p.x * 4.0f + float(row) * 3.1f, p.y * 40.0f, 3);
        const float seam = SmoothStep(0.0f, 0.06f, slat) * SmoothStep(1.0f, 0.94f, slat);
        Rgb wood = Mix(FromBytes(112, 78, 44), FromBytes(160, 118, 70), lines) *
                   ((0.9f + 0.2f * NestedHashUnit(5u, row)) * (0.45f + 0.55f * seam));
        if (lid < crate) wood = Mix(FromBytes(120, 84, 48), FromBytes(170, 126, 76), lines);
        out = Over(out, wood, Cover(body + 1.5f * pixel, pixel));
        // Brass brackets on the four corners, and the rope handle on the front.
        for (float x : {0.14f, 0.86f})
            for (float y : {0.18f, 0.70f}) {
                const float bracket = RoundedBoxDistance(p, {x, y}, {0.06f, 0.06f}, 0.012f);
                out = Over(out, DARK_BRASS, Cover(bracket, pixel));
                out = Over(out, BRASS, Cover(glm::length(p - Vector2(x, y)) - 0.014f, pixel));
            }
        const float rope = std::abs(EllipseDistance(p, {0.5f, 0.50f}, {0.12f, 0.07f})) - 0.014f;
        out = Over(out, FromBytes(196, 170, 120), Cover(std::max(rope, p.y - 0.50f), pixel));
        return out;
    });
}

} // namespace content
