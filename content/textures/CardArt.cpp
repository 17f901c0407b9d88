#include "content/textures/CardArt.h"

#include "content/textures/Procedural.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace content {
namespace {

using Vorlo::Root::Durak::CardTypes;
using Vorlo::Root::Durak::MastTypes;

constexpr float PI = std::numbers::pi_v<float>;
constexpr int W = CARD_TEXTURE_WIDTH;
constexpr int H = CARD_TEXTURE_HEIGHT;
constexpr float CORNER_RADIUS = 14.0f; // 3.5 mm, as a real card's corner

// ---------------------------------------------------------------------------------------------------
// Points in pixels, y down like the image; colours, hashes and distances come from Procedural.h.

using V2 = engine::Vector2;

// The period's inks: a slightly warm black and a deep vermilion, both strong enough to stay dark or
// plainly red when a whole index is averaged into a few screen blocks.
constexpr Rgb PAPER = FromBytes(238, 228, 200);
constexpr Rgb PAPER_EDGE = FromBytes(196, 182, 150); // rubbed, grimy rim
constexpr Rgb FOXING = FromBytes(196, 160, 110);     // brown age spots
constexpr Rgb INK_BLACK = FromBytes(22, 20, 19);
constexpr Rgb INK_RED = FromBytes(192, 22, 26);
constexpr Rgb INK_GREEN = FromBytes(18, 112, 44); // the four-colour deck's clubs
constexpr Rgb INK_BLUE = FromBytes(24, 68, 178);  // and diamonds
// High contrast: clean white stock and inks at their purest, still told apart as blocks of a few pixels.
constexpr Rgb CLEAN_PAPER = FromBytes(252, 251, 247);
constexpr Rgb PURE_BLACK = FromBytes(0, 0, 0);
constexpr Rgb PURE_RED = FromBytes(214, 0, 0);
constexpr Rgb PURE_GREEN = FromBytes(0, 128, 32);
constexpr Rgb PURE_BLUE = FromBytes(0, 56, 214);
constexpr Rgb GOLD = FromBytes(214, 166, 52);
constexpr Rgb SKIN = FromBytes(238, 204, 164);
constexpr Rgb PANEL = FromBytes(244, 226, 170); // the pale ochre behind a court figure

// ---------------------------------------------------------------------------------------------------
// Signed distances, in pixels: negative inside. A pixel's coverage is 0.5 - distance, clamped, which is
// the exact area for a straight edge through the pixel and a close one for the gentle curves drawn here.

// Exact distance to a closed simple polygon (winding test for the sign).
float SdPolygon(V2 p, const std::vector<V2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const V2 e = v[j] - v[i];
        const V2 w = p - v[i];
        const V2 b = w - e * Clamp01(glm::dot(w, e) / glm::dot(e, e));
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

struct Bounds {
    float x0{1e9f}, y0{1e9f}, x1{-1e9f}, y1{-1e9f};
    void Grow(V2 p, float r) {
        x0 = std::min(x0, p.x - r), y0 = std::min(y0, p.y - r);
        x1 = std::max(x1, p.x + r), y1 = std::max(y1, p.y + r);
    }
    // Never more than the distance from p to anything inside the box.
    [[nodiscard]] float DistanceBelow(V2 p) const {
        const float dx = std::max({x0 - p.x, 0.0f, p.x - x1}), dy = std::max({y0 - p.y, 0.0f, p.y - y1});
        return std::sqrt(dx * dx + dy * dy);
    }
};

// A shape is a union of filled circles, filled polygons and round-capped strokes along polylines.
struct Stroke {
    std::vector<V2> points;
    float halfWidth{1};
};
struct Circle {
    V2 centre{};
    float radius{1};
};
struct Shape {
    std::vector<Circle> circles;
    std::vector<std::vector<V2>> polygons;
    std::vector<Stroke> strokes;

    void Add(const Shape& other) {
        circles.insert(circles.end(), other.circles.begin(), other.circles.end());
        polygons.insert(polygons.end(), other.polygons.begin(), other.polygons.end());
        strokes.insert(strokes.end(), other.strokes.begin(), other.strokes.end());
    }

    [[nodiscard]] Bounds Box() const {
        Bounds b;
        for (const Circle& c : circles)
            b.Grow(c.centre, c.radius);
        for (const auto& poly : polygons)
            for (V2 p : poly)
                b.Grow(p, 0);
        for (const Stroke& s : strokes)
            for (V2 p : s.points)
                b.Grow(p, s.halfWidth);
        return b;
    }
};

// A shape ready to be measured many times: strokes cut into short runs, each run and polygon with its
// box, so that a pixel skips every part that is farther away than the nearest one found so far.
class Measured final {
public:
    explicit Measured(const Shape& shape) : _shape(shape) {
        for (const auto& poly : shape.polygons) {
            Bounds b;
            for (V2 p : poly)
                b.Grow(p, 0);
            _polygonBoxes.push_back(b);
        }
        constexpr std::size_t RUN = 6; // segments per run
        for (const Stroke& s : shape.strokes) {
            for (std::size_t first = 0; first == 0 || first + 1 < s.points.size(); first += RUN) {
                Run run{&s, first, std::min(first + RUN, s.points.size() - 1), {}};
                for (std::size_t i = run.first; i <= run.last; ++i)
                    run.box.Grow(s.points[i], 0);
                _runs.push_back(run);
            }
        }
    }

    [[nodiscard]] float Distance(V2 p) const {
        float d = std::numeric_limits<float>::max();
        for (const Circle& c : _shape.circles)
            d = std::min(d, glm::length(p - c.centre) - c.radius);
        for (std::size_t k = 0; k < _shape.polygons.size(); ++k)
            if (_polygonBoxes[k].DistanceBelow(p) < d) d = std::min(d, SdPolygon(p, _shape.polygons[k]));
        for (const Run& run : _runs) {
            const float hw = run.stroke->halfWidth;
            if (run.box.DistanceBelow(p) - hw >= d) continue;
            const auto& pts = run.stroke->points;
            if (run.first == run.last) d = std::min(d, glm::length(p - pts[run.first]) - hw);
            for (std::size_t i = run.first + 1; i <= run.last; ++i)
                d = std::min(d, SegmentDistance(p, pts[i - 1], pts[i]) - hw);
        }
        return d;
    }

private:
    struct Run {
        const Stroke* stroke;
        std::size_t first, last; // point indices, inclusive
        Bounds box;              // of the centreline
    };
    const Shape& _shape;
    std::vector<Bounds> _polygonBoxes;
    std::vector<Run> _runs;
};

// Where a shape drawn in its own units goes on the card: scaled by `scale` about its origin, turned
// upside down (180 degrees) when `flip`, then moved to `at`. Shapes are drawn with y down, like the image.
struct Place {
    V2 at{};
    float scale{1};
    float scaleX{1}; // extra horizontal squeeze, for the two-digit index
    bool flip{false};

    [[nodiscard]] V2 Map(V2 p) const {
        V2 q{p.x * scale * scaleX, p.y * scale};
        if (flip) q = {-q.x, -q.y};
        return at + q;
    }
};

// Strokes keep their width under a horizontal squeeze: only the centrelines are squeezed.
Shape Transformed(const Shape& shape, const Place& place) {
    Shape out;
    for (const Circle& c : shape.circles)
        out.circles.push_back({place.Map(c.centre), c.radius * place.scale});
    for (const auto& poly : shape.polygons) {
        std::vector<V2> mapped;
        mapped.reserve(poly.size());
        for (V2 p : poly)
            mapped.push_back(place.Map(p));
        out.polygons.push_back(std::move(mapped));
    }
    for (const Stroke& s : shape.strokes) {
        Stroke m{{}, s.halfWidth * place.scale};
        for (V2 p : s.points)
            m.points.push_back(place.Map(p));
        out.strokes.push_back(std::move(m));
    }
    return out;
}

// The same shape turned by 180 degrees about the card's centre: the other end of a double-ended card.
Shape TurnedAboutCentre(const Shape& shape) {
    return Transformed(shape, Place{{float(W), float(H)}, 1.0f, 1.0f, true});
}

// Points along an ellipse from angle a0 to a1 (degrees; 0 is +x, 90 is down, as y points down).
std::vector<V2> Arc(V2 centre, float rx, float ry, float a0, float a1, int segments = 24) {
    std::vector<V2> points;
    for (int i = 0; i <= segments; ++i) {
        const float a = (a0 + (a1 - a0) * float(i) / float(segments)) * PI / 180.0f;
        points.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
    }
    return points;
}

std::vector<V2> Join(std::vector<V2> a, const std::vector<V2>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A filled ellipse turned by `angle` degrees, as a polygon.
std::vector<V2> EllipsePolygon(V2 centre, float rx, float ry, float angle, int segments = 32) {
    const float c = std::cos(angle * PI / 180.0f), s = std::sin(angle * PI / 180.0f);
    std::vector<V2> points;
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * PI * float(i) / float(segments);
        const V2 e{rx * std::cos(a), ry * std::sin(a)};
        points.push_back({centre.x + e.x * c - e.y * s, centre.y + e.x * s + e.y * c});
    }
    return points;
}

// ---------------------------------------------------------------------------------------------------
// The canvas: straight colour and alpha in floats, the paper's ink-take beside it.

struct Canvas {
    std::vector<Rgb> colour = std::vector<Rgb>(std::size_t(W) * H);
    std::vector<float> alpha = std::vector<float>(std::size_t(W) * H, 0.0f);
    std::vector<float> inkTake = std::vector<float>(std::size_t(W) * H, 1.0f); // how fully ink prints here

    Rgb& At(int x, int y) { return colour[std::size_t(y) * W + std::size_t(x)]; }

    // Prints `shape` in `ink` over what is there, at `opacity`, thinned where the paper is worn (by `wear`
    // of what the paper's ink-take takes off: 0 prints at full strength everywhere).
    void Print(const Shape& shape, const Rgb& ink, float opacity = 1.0f, float wear = 1.0f) {
        const Bounds b = shape.Box();
        const Measured measured(shape);
        const int x0 = std::max(0, int(std::floor(b.x0)) - 1), x1 = std::min(W - 1, int(std::ceil(b.x1)) + 1);
        const int y0 = std::max(0, int(std::floor(b.y0)) - 1), y1 = std::min(H - 1, int(std::ceil(b.y1)) + 1);
        // Distances change by at most one pixel per pixel, so one look at a tile's middle tells whether
        // the whole tile is clear of the shape or deep inside it; tiles on the outline are split once.
        auto blend = [&](int x, int y, float coverage) {
            const std::size_t i = std::size_t(y) * W + std::size_t(x);
            colour[i] = Mix(colour[i], ink, coverage * opacity * (1.0f - wear * (1.0f - inkTake[i])));
        };
        auto tile = [&](auto& self, int tx, int ty, int ex, int ey, int size) -> void {
            const float reach = float(size) * 0.7072f + 0.5f;
            const float mid = measured.Distance({float(tx + ex) * 0.5f, float(ty + ey) * 0.5f});
            if (mid > reach) return;
            if (mid < -reach) {
                for (int y = ty; y < ey; ++y)
                    for (int x = tx; x < ex; ++x)
                        blend(x, y, 1.0f);
                return;
            }
            if (size > 4) {
                const int half = size / 2;
                for (int sy = ty; sy < ey; sy += half)
                    for (int sx = tx; sx < ex; sx += half)
                        self(self, sx, sy, std::min(sx + half, ex), std::min(sy + half, ey), half);
                return;
            }
            for (int y = ty; y < ey; ++y) {
                for (int x = tx; x < ex; ++x) {
                    const float coverage = Clamp01(0.5f - measured.Distance({float(x) + 0.5f, float(y) + 0.5f}));
                    if (coverage > 0.0f) blend(x, y, coverage);
                }
            }
        };
        constexpr int TILE = 16;
        for (int ty = y0; ty <= y1; ty += TILE)
            for (int tx = x0; tx <= x1; tx += TILE)
                tile(tile, tx, ty, std::min(tx + TILE, x1 + 1), std::min(ty + TILE, y1 + 1), TILE);
    }

    // Prints `shape` and the same turned about the card's centre: both ends of a double-ended card.
    void PrintBothEnds(const Shape& shape, const Rgb& ink, float opacity = 1.0f, float wear = 1.0f);

    [[nodiscard]] engine::Image ToImage() const {
        engine::Image image(W, H);
        auto byte = [](float v) { return std::uint8_t(Clamp01(v) * 255.0f + 0.5f); };
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const std::size_t i = std::size_t(y) * W + std::size_t(x);
                const float a = alpha[i];
                // Outside the outline the colour repeats the rim, so bilinear filtering of the edge
                // blends towards paper and not towards black.
                const Rgb c = a > 0.0f ? colour[i] : PAPER_EDGE;
                image.Set(x, y, byte(c.r), byte(c.g), byte(c.b), byte(a));
            }
        }
        return image;
    }
};

void Canvas::PrintBothEnds(const Shape& shape, const Rgb& ink, float opacity, float wear) {
    Print(shape, ink, opacity, wear);
    Print(TurnedAboutCentre(shape), ink, opacity, wear);
}

// The paper's fine structure (grain, fibres, pinholes, nicks in the edge) varies per pixel, so it is
// costly to make; every card cuts its own piece from one shared, tiling sheet of it instead.
struct GrainSheet {
    static constexpr int SIZE = 512; // tiles; larger than a card in both directions
    std::vector<float> tone = std::vector<float>(std::size_t(SIZE) * SIZE);    // brightness, about [-1, 1]
    std::vector<float> pinhole = std::vector<float>(std::size_t(SIZE) * SIZE); // [0, 1]: ink does not take
    std::vector<float> nick = std::vector<float>(std::size_t(SIZE) * SIZE);    // [0, 1]: the edge is chipped

    GrainSheet() {
        const Noise grain(0x9a1au), wear(0x3eaau);
        const float n = float(SIZE);
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                const std::size_t i = std::size_t(y) * SIZE + std::size_t(x);
                // Periods in whole lattice cells keep every field seamless across the sheet's edges.
                const float fine = grain.Fbm(px * 256.0f / n, py * 256.0f / n, 2, 256, 256);
                const float fibre = grain.Value(px * 400.0f / n, py * 72.0f / n, 400, 72) - 0.5f; // along the card
                tone[i] = 0.55f * fine + 0.5f * fibre + 0.3f * (FlatHashUnit(0x51u, x, y) - 0.5f);
                pinhole[i] = SmoothStep(0.86f, 0.95f, wear.Value(px * 320.0f / n, py * 320.0f / n, 320, 320));
                nick[i] = SmoothStep(0.1f, 0.6f, wear.Fbm(px * 100.0f / n, py * 100.0f / n, 2, 100, 100));
            }
        }
    }

    static const GrainSheet& Get() {
        static const GrainSheet sheet; // built once, safely, by whichever generator thread needs it first
        return sheet;
    }
};

// Slowly varying fields of one card (tone, yellowing, stains, wear), computed on a coarse grid and
// interpolated: none of them changes much over a few pixels.
struct CoarseFields {
    static constexpr int STEP = 8;
    static constexpr int GW = W / STEP + 2, GH = H / STEP + 2;
    enum Field { TONE, YELLOW, STAIN, RIM_WEAR, RUBBED, MOTTLE, FIELD_COUNT };
    using Sample = std::array<float, FIELD_COUNT>;
    std::vector<Sample> grid = std::vector<Sample>(std::size_t(GW) * GH);

    explicit CoarseFields(std::uint32_t seed) {
        const Noise cloud(seed * 3u + 1u), wear(seed * 3u + 3u);
        for (int gy = 0; gy < GH; ++gy) {
            for (int gx = 0; gx < GW; ++gx) {
                const float x = float(gx * STEP), y = float(gy * STEP);
                Sample& s = grid[std::size_t(gy) * GW + std::size_t(gx)];
                s[TONE] = cloud.Fbm(x / 70.0f, y / 70.0f, 3);
                s[YELLOW] = cloud.Value(x / 40.0f + 17.0f, y / 40.0f);
                s[STAIN] = SmoothStep(0.45f, 0.8f, cloud.Fbm(x / 30.0f + 40.0f, y / 30.0f, 3));
                s[RIM_WEAR] = SmoothStep(-0.4f, 0.5f, wear.Fbm(x / 14.0f, y / 14.0f, 2));
                s[RUBBED] = SmoothStep(0.35f, 0.75f, wear.Fbm(x / 16.0f + 7.0f, y / 16.0f, 3));
                s[MOTTLE] = wear.Fbm(x / 25.0f + 60.0f, y / 25.0f, 3);
            }
        }
    }

    // The fields at every pixel's centre, interpolated bilinearly: first down each grid column, then
    // along each row.
    [[nodiscard]] std::vector<Sample> PerPixel() const {
        std::vector<Sample> out(std::size_t(W) * H);
        std::vector<Sample> column(GW);
        for (int y = 0; y < H; ++y) {
            const float fy = (float(y) + 0.5f) / STEP;
            const int y0 = std::min(int(fy), GH - 2);
            const float ty = fy - float(y0);
            for (int gx = 0; gx < GW; ++gx) {
                const Sample& a = grid[std::size_t(y0) * GW + std::size_t(gx)];
                const Sample& b = grid[std::size_t(y0 + 1) * GW + std::size_t(gx)];
                for (std::size_t k = 0; k < FIELD_COUNT; ++k)
                    column[std::size_t(gx)][k] = a[k] + (b[k] - a[k]) * ty;
            }
            for (int x = 0; x < W; ++x) {
                const float fx = (float(x) + 0.5f) / STEP;
                const int x0 = std::min(int(fx), GW - 2);
                const float tx = fx - float(x0);
                const Sample& a = column[std::size_t(x0)];
                const Sample& b = column[std::size_t(x0 + 1)];
                Sample& o = out[std::size_t(y) * W + std::size_t(x)];
                for (std::size_t k = 0; k < FIELD_COUNT; ++k)
                    o[k] = a[k] + (b[k] - a[k]) * tx;
            }
        }
        return out;
    }
};

// Old card stock: cream with a cloudy tone, fine grain and fibres, a few foxing stains, a grimy rubbed rim
// and slightly nicked edges, inside a rounded outline. Also decides where ink takes less well (the rim,
// rubbed spots, pinholes), so that prints look worn without losing their strength.
Canvas MakePaper(std::uint32_t seed, const std::vector<CoarseFields::Sample>& fields, bool clean = false) {
    Canvas canvas;
    const GrainSheet& sheet = GrainSheet::Get();
    // Each card takes its piece of the grain sheet from its own place.
    const int ox = int(Mix32(seed ^ 0x1234u) % GrainSheet::SIZE), oy = int(Mix32(seed ^ 0x4321u) % GrainSheet::SIZE);
    const V2 centre{W * 0.5f, H * 0.5f};
    const V2 half{W * 0.5f, H * 0.5f};
    for (int y = 0; y < H; ++y) {
        const std::size_t row = std::size_t((y + oy) % GrainSheet::SIZE) * GrainSheet::SIZE;
        for (int x = 0; x < W; ++x) {
            const V2 p{float(x) + 0.5f, float(y) + 0.5f};
            const std::size_t i = std::size_t(y) * W + std::size_t(x);
            const std::size_t g = row + std::size_t((x + ox) % GrainSheet::SIZE);
            const CoarseFields::Sample& f = fields[i];
            using F = CoarseFields::Field;

            // Nicks: the outline wanders by up to a pixel where the edge is worn.
            const float edgeDistance =
                RoundedBoxDistance(p, centre, half, CORNER_RADIUS) + 1.1f * sheet.nick[g]; // < 0 inside
            canvas.alpha[i] = Clamp01(0.5f - edgeDistance);

            Rgb c = PAPER * (1.0f + 0.035f * f[F::TONE] + 0.04f * sheet.tone[g]);
            c.b *= 1.0f - 0.03f * f[F::YELLOW]; // uneven yellowing
            c = Mix(c, FOXING, 0.16f * f[F::STAIN]);
            const float rim = (1.0f - SmoothStep(0.0f, 10.0f, -edgeDistance)) * (0.55f + 0.45f * f[F::RIM_WEAR]);
            c = Mix(c, PAPER_EDGE, 0.6f * rim);
            canvas.colour[i] = clean ? CLEAN_PAPER : c;
            if (clean) continue; // ink takes fully everywhere

            // Ink takes less on the rubbed rim and in scattered pinholes, never so little that a print
            // loses its colour.
            canvas.inkTake[i] = 1.0f - 0.3f * sheet.pinhole[g] - 0.12f * f[F::RUBBED] - 0.25f * rim;
        }
    }
    return canvas;
}

// ---------------------------------------------------------------------------------------------------
// Suit symbols, one unit tall, centred on the origin, upright (y down).

// The point where a line from `from` touches the circle on its outer side: the side away from x = 0.
V2 OuterTangent(V2 from, V2 centre, float radius) {
    const V2 d = centre - from;
    const float dist = glm::length(d);
    const float reach = std::sqrt(dist * dist - radius * radius);
    V2 best = centre;
    for (const float side : {-1.0f, 1.0f}) {
        const float angle = std::atan2(d.y, d.x) + side * std::asin(radius / dist);
        const V2 p{from.x + reach * std::cos(angle), from.y + reach * std::sin(angle)};
        if (std::abs(p.x) > std::abs(best.x)) best = p;
    }
    return best;
}

// Two lobes and a point: the body of a heart (point down) or of a spade (point up, mirrored by `dir`).
Shape Lobes(float dir, float lobeY, float lobeX, float radius, float tipY) {
    Shape s;
    const V2 left{-lobeX, lobeY * dir}, right{lobeX, lobeY * dir}, tip{0, tipY * dir};
    s.circles.push_back({left, radius});
    s.circles.push_back({right, radius});
    s.polygons.push_back({tip, OuterTangent(tip, right, radius), right, left, OuterTangent(tip, left, radius)});
    return s;
}

// A flared foot, for spade and club.
std::vector<V2> Stem(float top, float bottom, float neck, float foot) {
    std::vector<V2> left, right;
    for (int i = 0; i <= 8; ++i) {
        const float t = float(i) / 8.0f;
        const float half = neck + (foot - neck) * t * t * t; // concave flanks
        const float y = top + (bottom - top) * t;
        right.push_back({half, y});
        left.push_back({-half, y});
    }
    std::vector<V2> poly(right.begin(), right.end());
    poly.insert(poly.end(), left.rbegin(), left.rend());
    return poly;
}

Shape SuitShape(MastTypes suit) {
    switch (suit) {
    case MastTypes::HEART:
        return Lobes(1.0f, -0.2f, 0.255f, 0.275f, 0.5f);
    case MastTypes::DIAMOND: {
        Shape s;
        std::vector<V2> poly;
        // A lozenge with slightly drawn-in sides.
        const std::array<V2, 4> corners{V2{0, -0.5f}, V2{0.39f, 0}, V2{0, 0.5f}, V2{-0.39f, 0}};
        for (int k = 0; k < 4; ++k) {
            const V2 a = corners[std::size_t(k)], b = corners[std::size_t((k + 1) % 4)];
            for (int i = 0; i < 6; ++i) {
                const float t = float(i) / 6.0f;
                const float bow = 0.035f * std::sin(PI * t);
                const V2 onLine = a + (b - a) * t;
                poly.push_back(onLine - onLine * (bow / std::max(glm::length(onLine), 1e-3f)));
            }
        }
        s.polygons.push_back(poly);
        return s;
    }
    case MastTypes::CLUB: {
        // Three well-parted leaves: a round top and a waist, where the spade has a point and none.
        Shape s;
        s.circles.push_back({{0, -0.26f}, 0.235f});
        s.circles.push_back({{-0.265f, 0.085f}, 0.215f});
        s.circles.push_back({{0.265f, 0.085f}, 0.215f});
        s.polygons.push_back({{0, -0.12f}, {0.14f, 0.07f}, {-0.14f, 0.07f}});
        s.polygons.push_back(Stem(0.05f, 0.5f, 0.045f, 0.2f));
        return s;
    }
    case MastTypes::SPADE: {
        Shape s = Lobes(-1.0f, -0.06f, 0.255f, 0.255f, 0.52f);
        for (Circle& c : s.circles)
            c.centre.y += 0.02f;
        for (V2& p : s.polygons[0])
            p.y += 0.02f;
        s.polygons.push_back(Stem(0.05f, 0.5f, 0.05f, 0.2f));
        return s;
    }
    }
    return {};
}

// ---------------------------------------------------------------------------------------------------
// Rank glyphs: bold round-capped strokes in a cell one unit tall, the cell's width returned beside them.
// Heavy strokes and wide-open counters keep the digits apart when a glyph is only four blocks tall.

constexpr float GLYPH_STROKE = 0.21f; // of the glyph's height
constexpr float TEN_STROKE = 0.17f;

struct Glyph {
    Shape shape;
    float width{0};
    float stroke{GLYPH_STROKE};
};

Glyph DigitOrLetter(char c, float stroke = GLYPH_STROKE) {
    const float h = stroke / 2.0f;
    const float w = 0.66f;
    const float L = h, R = w - h, T = h, B = 1.0f - h, M = w / 2.0f;
    const float rx = (R - L) / 2.0f;
    Glyph g{{}, w, stroke};
    auto line = [&](std::vector<V2> pts) { g.shape.strokes.push_back({std::move(pts), h}); };
    switch (c) {
    case 'A': {
        g.width = 0.74f;
        const float r = g.width - h;
        line({{L, B}, {g.width / 2.0f, T}, {r, B}});
        line({{L + 0.12f, 0.67f}, {r - 0.12f, 0.67f}});
        break;
    }
    case 'K':
        line({{L, T}, {L, B}});
        line({{R, T}, {L + 0.03f, 0.6f}});
        line({{L + 0.17f, 0.46f}, {R, B}});
        break;
    case 'Q':
        // A ring short of the baseline and a long tail out of it to the bottom-right corner: at a few
        // blocks the tail still shows below and beside the ring, so the queen never reads as a nought or
        // a nine.
        g.width = 0.8f;
        line(Arc({0.35f, 0.41f}, 0.35f - h, 0.41f - h, 0, 360, 40));
        line({{0.42f, 0.6f}, {g.width - h, B}});
        break;
    case 'J':
        line({{L + 0.1f, T}, {R, T}});
        line(Join({{R, T}}, Arc({M, 0.68f}, rx, 0.23f, 0, 165)));
        break;
    case '2':
        line(Join(Arc({M, 0.32f}, rx, 0.23f, 195, 370), {{L, B}, {R + 0.02f, B}}));
        break;
    case '3':
        line(Arc({M, 0.295f}, rx - 0.02f, 0.205f, 200, 450));
        line(Arc({M, 0.705f}, rx, 0.205f, 270, 520));
        break;
    case '4':
        line({{R - 0.06f, B}, {R - 0.06f, T}, {L, 0.68f}, {R + 0.02f, 0.68f}});
        break;
    case '5':
        line(Join({{R, T}, {L + 0.03f, T}, {L, 0.47f}}, Arc({M, 0.66f}, rx, 0.25f, 220, 515)));
        break;
    case '6':
        line(Arc({M, 0.665f}, rx, 0.245f, 0, 360, 40));
        line(Arc({M + 0.1f, 0.665f}, rx + 0.1f, 0.575f, 180, 283));
        break;
    case '9': {
        // The six turned over.
        Glyph six = DigitOrLetter('6');
        for (Stroke& st : six.shape.strokes)
            for (V2& p : st.points)
                p = {w - p.x, 1.0f - p.y};
        return six;
    }
    case '7':
        line({{L, T}, {R, T}, {M - 0.03f, B}});
        break;
    case '8':
        line(Arc({M, 0.285f}, rx - 0.035f, 0.195f, 0, 360, 40));
        line(Arc({M, 0.7f}, rx, 0.215f, 0, 360, 40));
        break;
    // The one and the nought are only ever set together, as the narrow halves of "10".
    case '1':
        g.width = 0.26f;
        line({{h, 0.22f}, {g.width - h, T}, {g.width - h, B}});
        break;
    case '0':
        g.width = 0.5f;
        line(Arc({g.width / 2.0f, 0.5f}, g.width / 2.0f - h, 0.5f - h, 0, 360, 40));
        break;
    default:
        break;
    }
    return g;
}

// The rank as printed in the index: one glyph, or "10" set tight. Centred on x = 0, top at y = 0.
Glyph RankGlyph(CardTypes rank) {
    const int number = int(rank) + 1; // TWO = 1 in the enumeration
    Glyph out;
    auto put = [&](const Glyph& g, float x) {
        out.shape.Add(Transformed(g.shape, Place{{x, 0}, 1.0f}));
        out.width = x + g.width;
    };
    switch (rank) {
    case CardTypes::JACK:
        put(DigitOrLetter('J'), 0);
        break;
    case CardTypes::QUEEN:
        put(DigitOrLetter('Q'), 0);
        break;
    case CardTypes::KING:
        put(DigitOrLetter('K'), 0);
        break;
    case CardTypes::ACE:
        put(DigitOrLetter('A'), 0);
        break;
    case CardTypes::TEN: {
        // Lighter strokes, so that the two digits fit the index and the nought keeps its hole.
        put(DigitOrLetter('1', TEN_STROKE), 0);
        put(DigitOrLetter('0', TEN_STROKE), out.width + 0.1f); // a gap that a block does not close
        out.stroke = TEN_STROKE;
        break;
    }
    default:
        put(DigitOrLetter(char('0' + number)), 0); // 2 to 9
        break;
    }
    return {Transformed(out.shape, Place{{-out.width / 2.0f, 0}, 1.0f}), out.width, out.stroke};
}

// ---------------------------------------------------------------------------------------------------
// Layout of a face, in pixels.
//
// Where a card is seen decides where its index goes. The hand fans to the left with each card over the one
// on its right, so of every card but the last only the right part shows (two thirds of its width with
// eleven cards); a cover lies 30 mm towards the player over its attack, so of the attack only the top
// third shows; the trump lies crosswise under the deck with its right half out. The index, the rank with
// the suit to its left, therefore fills the top-right corner, which is in view in all three, and stays
// within the top third. The same index turned about the centre fills the bottom-left corner, for a card
// seen the other way up. The band between the two holds one large suit sign (on a gold medallion for an
// ace) or the court figure: at a few blocks a card, the suit still reads from the middle of a card.

constexpr float MARGIN = 6.0f;                       // from the card's top and right edges to the index
constexpr float RANK_HEIGHT = 112.0f;                // the rank glyph: all but the edge of the top third that a
                                                     // cover leaves of its attack (30 of 88 mm, 120 pixels)
constexpr float RANK_WIDEN = 1.15f;                  // and wider than a type's: the openings of 6, 8, 9 and 0
                                                     // stay open when a few blocks average the glyph
constexpr float INDEX_SUIT_HEIGHT = 76.0f;           // the suit beside it
constexpr float INDEX_GAP = 8.0f;                    // between the suit and the rank
constexpr float BAND_TOP = MARGIN + RANK_HEIGHT + 6; // the middle band, between the two indices
constexpr float BAND_BOTTOM = H - BAND_TOP;
constexpr float CENTRE_SUIT_HEIGHT = 124.0f; // as large as fits between the two indices
constexpr float ACE_SUIT_HEIGHT = 124.0f;
constexpr float INDEX_WEAR = 0.25f; // the indices print nearly at full strength, whatever the paper

Shape IndexShape(CardTypes rank, MastTypes suit) {
    const Glyph glyph = RankGlyph(rank); // one unit tall, centred on x = 0
    const float rankWidth = glyph.width * RANK_HEIGHT * RANK_WIDEN;
    Shape index = Transformed(glyph.shape, Place{{W - MARGIN - rankWidth / 2.0f, MARGIN}, RANK_HEIGHT, RANK_WIDEN});
    const Bounds sign = SuitShape(suit).Box(); // one unit tall, about the origin
    const float signRight = W - MARGIN - rankWidth - INDEX_GAP;
    index.Add(Transformed(SuitShape(suit), Place{{signRight - sign.x1 * INDEX_SUIT_HEIGHT, MARGIN + RANK_HEIGHT / 2.0f},
                                                 INDEX_SUIT_HEIGHT}));
    return index;
}

Shape RectOutline(float x0, float y0, float x1, float y1, float halfWidth) {
    Shape s;
    s.strokes.push_back({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}, halfWidth});
    return s;
}

Shape Rect(float x0, float y0, float x1, float y1) {
    Shape s;
    s.polygons.push_back({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    return s;
}

// An ace: the suit large on a gold medallion ringed in the suit's ink.
void PrintAce(Canvas& canvas, MastTypes suit, const Rgb& ink) {
    const V2 centre{W / 2.0f, H / 2.0f};
    Shape medallion;
    medallion.polygons.push_back(EllipsePolygon(centre, 96, 68, 0, 48));
    canvas.Print(medallion, GOLD, 0.85f);
    Shape ring;
    ring.strokes.push_back({Arc(centre, 96, 68, 0, 360, 48), 3.5f});
    canvas.Print(ring, ink);
    canvas.Print(Transformed(SuitShape(suit), Place{centre, ACE_SUIT_HEIGHT}), ink);
}

// Court cards: the figure's upper half in a framed ochre panel across the band, robed in the suit's ink,
// so that a court card reads as a gold-and-ink block among the plain ones. The figure is drawn in its
// own frame (x about the card's middle, the crown's top at y = 0, the panel's bottom at y = 140) and
// fitted to the band.
constexpr float FIGURE_HEIGHT = 140.0f;
constexpr float PANEL_LEFT = 30.0f, PANEL_RIGHT = W - 30.0f;

void PrintCourt(Canvas& canvas, CardTypes rank, MastTypes suit, const Rgb& ink) {
    const float cx = W / 2.0f;
    const float fit = (BAND_BOTTOM - BAND_TOP) / FIGURE_HEIGHT;
    const auto fitted = [&](const Shape& figure) { return Transformed(figure, Place{{cx, BAND_TOP}, fit}); };
    canvas.Print(Rect(PANEL_LEFT, BAND_TOP, PANEL_RIGHT, BAND_BOTTOM), PANEL, 0.9f);

    // Robe in the suit's ink from shoulder to shoulder, a gold collar and a sash across it.
    const float shoulder = (PANEL_RIGHT - cx) / fit;
    Shape robe;
    robe.polygons.push_back(
        {{-shoulder, FIGURE_HEIGHT}, {-shoulder, 94}, {-30, 76}, {30, 76}, {shoulder, 94}, {shoulder, FIGURE_HEIGHT}});
    canvas.Print(fitted(robe), ink);
    Shape collar;
    collar.polygons.push_back({{-26, 76}, {26, 76}, {12, 94}, {-12, 94}});
    collar.strokes.push_back({{{-shoulder + 8, 132}, {shoulder - 8, 104}}, 4.5f});
    canvas.Print(fitted(collar), GOLD);

    // Head.
    Shape face;
    face.polygons.push_back(EllipsePolygon({0, 50}, 18, 22, 0));
    canvas.Print(fitted(face), SKIN);
    Shape hair;
    Shape features;
    features.circles.push_back({{-6.5f, 47}, 2.6f});
    features.circles.push_back({{6.5f, 47}, 2.6f});
    features.strokes.push_back({{{0, 50}, {-1.5f, 57}}, 1.2f});
    Shape headgear;
    switch (rank) {
    case CardTypes::KING:
        // Full beard and a crown of three points.
        hair.polygons.push_back({{-18, 54}, {18, 54}, {14, 68}, {0, 78}, {-14, 68}});
        features.strokes.push_back({{{-5, 62}, {5, 62}}, 1.4f});
        headgear.polygons.push_back({{-21, 34}, {21, 34}, {23, 8}, {10, 22}, {0, 2}, {-10, 22}, {-23, 8}});
        headgear.circles.push_back({{0, 3}, 4.5f});
        headgear.circles.push_back({{-23, 7}, 4.0f});
        headgear.circles.push_back({{23, 7}, 4.0f});
        break;
    case CardTypes::QUEEN:
        // Long hair falling to the shoulders and a low coronet of pearls.
        hair.polygons.push_back({{-20, 38}, {-25, 84}, {-13, 78}, {-16, 44}});
        hair.polygons.push_back({{20, 38}, {25, 84}, {13, 78}, {16, 44}});
        hair.polygons.push_back(EllipsePolygon({0, 34}, 19, 9, 0));
        features.strokes.push_back({{{-4, 63}, {4, 63}}, 1.4f});
        headgear.polygons.push_back({{-17, 30}, {17, 30}, {17, 20}, {-17, 20}});
        for (int k = -2; k <= 2; ++k)
            headgear.circles.push_back({{float(k) * 8.5f, 16}, 4.0f});
        break;
    default:
        // A moustache and a cap with a feather.
        features.strokes.push_back({{{-8, 61}, {0, 59}, {8, 61}}, 1.8f});
        hair.polygons.push_back(EllipsePolygon({0, 32}, 19, 8, 0));
        headgear.polygons.push_back({{-22, 32}, {22, 32}, {18, 18}, {0, 11}, {-18, 18}});
        headgear.strokes.push_back({Arc({34, 30}, 24, 28, 200, 262, 10), 3.5f});
        break;
    }
    canvas.Print(fitted(hair), FromBytes(120, 78, 40));
    canvas.Print(fitted(features), INK_BLACK);
    // The jack's cap is in the suit's ink, the crowns are gold with a red jewel.
    canvas.Print(fitted(headgear), rank == CardTypes::JACK ? ink : GOLD);
    if (rank != CardTypes::JACK) {
        Shape jewel;
        jewel.circles.push_back({{0, rank == CardTypes::KING ? 28.0f : 25.0f}, 3.5f});
        canvas.Print(fitted(jewel), INK_RED);
    }
    // The suit on both sides of the head, so that the panel shows it wherever the card is cut off.
    for (const float side : {-1.0f, 1.0f})
        canvas.Print(Transformed(SuitShape(suit), Place{{cx + side * 64.0f, BAND_TOP + 34.0f}, 44.0f}), ink);
    canvas.Print(RectOutline(PANEL_LEFT, BAND_TOP, PANEL_RIGHT, BAND_BOTTOM, 2.5f), ink);
}

std::uint32_t CardSeed(CardTypes rank, MastTypes suit) {
    return 0xca4d0000u + std::uint32_t(suit) * 32u + std::uint32_t(rank);
}

bool ValidRank(CardTypes rank) {
    return int(rank) >= int(CardTypes::TWO) && int(rank) <= int(CardTypes::ACE);
}
bool ValidSuit(MastTypes suit) {
    return int(suit) >= int(MastTypes::HEART) && int(suit) <= int(MastTypes::SPADE);
}

// ---------------------------------------------------------------------------------------------------
// Backs.

struct BackStyle {
    Rgb field;    // the dark ground
    Rgb line;     // the lattice
    float pitch;  // lattice spacing in pixels
    bool doubled; // double lattice lines (the second back), single lines with dots (the first)
};

engine::Image DrawBack(const BackStyle& style, std::uint32_t seed) {
    const std::vector<CoarseFields::Sample> fields = CoarseFields(seed).PerPixel();
    Canvas canvas = MakePaper(seed, fields);
    const float margin = 13.0f;
    const V2 centre{W / 2.0f, H / 2.0f};
    const V2 half{W / 2.0f - margin, H / 2.0f - margin};
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const V2 p{float(x) + 0.5f, float(y) + 0.5f};
            const std::size_t i = std::size_t(y) * W + std::size_t(x);
            const float inPanel = Clamp01(0.5f - RoundedBoxDistance(p, centre, half, 9.0f));
            if (inPanel <= 0.0f) continue;
            // A diagonal lattice centred on the card, so that the back looks the same either way up.
            const V2 d = p - centre;
            const float u = (d.x + d.y) / style.pitch, v = (d.x - d.y) / style.pitch;
            auto lineDistance = [&](float t, float offset) {
                const float f = t + offset - std::floor(t + offset);
                return std::abs(f - 0.5f) * style.pitch * 0.7071f; // pixels from the nearest line
            };
            float ink = 0.0f;
            if (style.doubled) {
                const float a = std::min(lineDistance(u, 0.5f + 0.11f), lineDistance(u, 0.5f - 0.11f));
                const float b = std::min(lineDistance(v, 0.5f + 0.11f), lineDistance(v, 0.5f - 0.11f));
                ink = Clamp01(1.3f - std::min(a, b));
            } else {
                const float a = lineDistance(u, 0.5f), b = lineDistance(v, 0.5f);
                ink = Clamp01(1.6f - std::min(a, b));
                // A dot in the middle of every cell.
                const float cu = u - std::floor(u) - 0.5f, cv = v - std::floor(v) - 0.5f;
                const float dot = std::sqrt(cu * cu + cv * cv) * style.pitch * 0.7071f;
                ink = std::max(ink, Clamp01(2.8f - dot));
            }
            const float worn = 0.9f + 0.1f * fields[i][CoarseFields::MOTTLE];
            const Rgb ground = Mix(style.field, style.line, ink) * worn;
            canvas.colour[i] = Mix(canvas.colour[i], ground, inPanel * (0.75f + 0.25f * canvas.inkTake[i]));
        }
    }
    // A cream rule inside the panel and a medallion with a rosette in the middle.
    Shape rule;
    const float r0 = margin + 6.0f;
    rule.strokes.push_back({{{r0, r0}, {W - r0, r0}, {W - r0, H - r0}, {r0, H - r0}, {r0, r0}}, 1.5f});
    canvas.Print(rule, PAPER);
    Shape medallion;
    medallion.polygons.push_back(EllipsePolygon(centre, 38, 50, 0, 48));
    canvas.Print(medallion, style.field);
    Shape ring;
    ring.strokes.push_back({Arc(centre, 38, 50, 0, 360, 48), 2.2f});
    ring.strokes.push_back({Arc(centre, 31, 43, 0, 360, 48), 0.9f});
    for (int k = 0; k < 8; ++k) {
        const float a = float(k) * 45.0f;
        ring.polygons.push_back(
            EllipsePolygon({centre.x + 15.0f * std::cos(a * PI / 180.0f), centre.y + 15.0f * std::sin(a * PI / 180.0f)},
                           10, 4.5f, a, 20));
    }
    ring.circles.push_back({centre, 5.5f});
    canvas.Print(ring, PAPER);
    return canvas.ToImage();
}

} // namespace

bool IsRedSuit(MastTypes suit) {
    return suit == MastTypes::HEART || suit == MastTypes::DIAMOND;
}

namespace {
// The ink of signs, indices and robes.
Rgb InkOf(MastTypes suit, CardFaceStyle style) {
    const bool pure = style.highContrast;
    switch (suit) {
    case MastTypes::HEART:
        return pure ? PURE_RED : INK_RED;
    case MastTypes::DIAMOND:
        return style.fourColour ? (pure ? PURE_BLUE : INK_BLUE) : (pure ? PURE_RED : INK_RED);
    case MastTypes::CLUB:
        return style.fourColour ? (pure ? PURE_GREEN : INK_GREEN) : (pure ? PURE_BLACK : INK_BLACK);
    case MastTypes::SPADE:
        return pure ? PURE_BLACK : INK_BLACK;
    }
    return INK_BLACK;
}
} // namespace

engine::Color SuitInk(MastTypes suit, CardFaceStyle style) {
    const Rgb ink = InkOf(suit, style);
    return {ink.r, ink.g, ink.b, 1.0f};
}

engine::Image MakeCardFace(CardTypes rank, MastTypes suit, CardFaceStyle style) {
    if (!ValidRank(rank) || !ValidSuit(suit)) {
        engine::Log::Error("MakeCardFace: no such card (rank {}, suit {})", int(rank), int(suit));
        return {};
    }
    Canvas canvas = MakePaper(CardSeed(rank, suit), CoarseFields(CardSeed(rank, suit)).PerPixel(), style.highContrast);
    const Rgb ink = InkOf(suit, style);

    switch (rank) {
    case CardTypes::JACK:
    case CardTypes::QUEEN:
    case CardTypes::KING:
        PrintCourt(canvas, rank, suit, ink);
        break;
    case CardTypes::ACE:
        PrintAce(canvas, suit, ink);
        break;
    default:
        canvas.Print(Transformed(SuitShape(suit), Place{{W / 2.0f, H / 2.0f}, CENTRE_SUIT_HEIGHT}), ink);
        break;
    }

    canvas.PrintBothEnds(IndexShape(rank, suit), ink, 1.0f, style.highContrast ? 0.0f : INDEX_WEAR);
    return canvas.ToImage();
}

engine::Image MakeCardBack(int index) {
    static const std::array<BackStyle, CARD_BACK_COUNT> styles{{
        {FromBytes(112, 20, 26), FromBytes(196, 120, 100), 17.0f, false},
        {FromBytes(18, 60, 58), FromBytes(120, 170, 150), 22.0f, true},
    }};
    if (index < 0 || index >= CARD_BACK_COUNT) {
        engine::Log::Error("MakeCardBack: no back {} (there are {})", index, CARD_BACK_COUNT);
        return {};
    }
    return DrawBack(styles[std::size_t(index)], 0xbac0u + std::uint32_t(index));
}

std::string CardFaceResource(CardTypes rank, MastTypes suit, CardFaceStyle style) {
    const char* folder =
        style.fourColour ? (style.highContrast ? "FourContrast/" : "Four/") : (style.highContrast ? "Contrast/" : "");
    return std::string("Cards/") + folder + Vorlo::Root::Durak::ToString(suit) + "_" +
           Vorlo::Root::Durak::ToString(rank);
}

std::string CardBackResource(int index) {
    return "Cards/Back" + std::to_string(index + 1);
}

} // namespace content
