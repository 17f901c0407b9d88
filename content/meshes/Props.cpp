/*
 * Builds the meshes of a room and the things in it, and paints the picture that many of the small
 * props share. A typical builder makes simple solids, sets their texture coordinates, places them
 * and merges them into one mesh. Coordinates have to be set before merging, because the mapping
 * helpers rewrite all the vertices they are given. Timber is mapped onto one plank of a repeating
 * wood picture, and small props onto one cell of the atlas. Variation comes from a seeded
 * generator local to each call, so adding or removing a draw changes the values drawn after it.
 */
#include "content/meshes/Props.h"

#include "content/meshes/MeshLibrary.h"
#include "content/textures/Procedural.h"
#include "content/textures/TextureLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace content {
namespace {

using engine::MeshData;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vertex;

constexpr float PI = std::numbers::pi_v<float>;
// The quaternion constructor takes w first, so this is no rotation.
const Quaternion IDENTITY(1, 0, 0, 0);

// A small deterministic generator (PCG-style), so that a seed gives the same mesh on every machine.
class Dice final {
public:
    explicit Dice(std::uint32_t seed) : _state(seed * 747796405u + 2891336453u) {}
    // Unit stays below 1, so results start at `lo` and run up towards `hi`.
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    // An `n` of zero or less gives 0 without drawing, so it leaves the sequence where it was.
    int Below(int n) { return n <= 0 ? 0 : int(Next() % std::uint32_t(n)); }

private:
    // Relies on unsigned 32-bit arithmetic wrapping round. The state steps forward first, then its
    // top four bits choose a shift of 4 to 19 that scrambles the result.
    std::uint32_t Next() {
        _state = _state * 747796405u + 2891336453u;
        std::uint32_t word = ((_state >> ((_state >> 28u) + 4u)) ^ _state) * 277803737u;
        return (word >> 22u) ^ word;
    }
    // The top 24 bits over 2^24: a float holds each of these values exactly, so the largest is
    // just below 1 and rounding cannot reach it.
    float Unit() { return float(Next() >> 8) / float(1u << 24); }
    std::uint32_t _state;
};

// Angles are in degrees here, while glm::angleAxis below takes radians.
Quaternion Euler(float x, float y, float z) {
    return engine::EulerToQuaternion(Vector3(x, y, z));
}

// The shortest rotation taking the unit vector `from` onto the unit vector `to`.
Quaternion FromTo(const Vector3& from, const Vector3& to) {
    const float d = glm::dot(from, to);
    // For opposite vectors both 1 + d and the cross product vanish, so the formula below has
    // nothing to normalise. A half turn about an axis perpendicular to `from` does the job; if
    // `from` lies along X, the axis is found with Z instead.
    if (d < -0.9999f) {
        Vector3 axis = glm::cross(Vector3(1, 0, 0), from);
        if (glm::length(axis) < 1e-3f) axis = glm::cross(Vector3(0, 0, 1), from);
        return glm::angleAxis(PI, glm::normalize(axis));
    }
    const Vector3 axis = glm::cross(from, to);
    // Adding 1 to the cosine halves the angle once the quaternion is normalised. From +Y to +X, d
    // = 0 and the axis is (0, 0, -1), which gives a quarter turn about -Z.
    return glm::normalize(Quaternion(1.0f + d, axis.x, axis.y, axis.z));
}

MeshData BoxAt(const Vector3& size, const Vector3& centre, const Quaternion& rotation = IDENTITY) {
    return Transformed(MakeBox(size), centre, rotation);
}

// A capped cylinder from a to b.
MeshData Rod(const Vector3& a, const Vector3& b, float radius, int segments) {
    // The two ends must differ, because the direction is found by dividing by the length. The
    // cylinder is made centred along Y, turned onto the axis and moved to the midpoint.
    const Vector3 axis = b - a;
    const float length = glm::length(axis);
    return Transformed(MakeCylinder(radius, length, segments), (a + b) * 0.5f, FromTo(Vector3(0, 1, 0), axis / length));
}

// Expects UVs that still span 0 to 1, as the solids are made. A part that has already been mapped
// would be squeezed into a corner of the new cell.
MeshData InCell(MeshData mesh, const int (&cell)[2]) {
    MapUv(mesh, PropAtlas::Cell(cell[0], cell[1]));
    return mesh;
}

// Moves a mesh so that it rests on y = 0 with its footprint centred on the origin.
MeshData StandOnOrigin(MeshData mesh) {
    // The bounds start inside out, so the first vertex sets both. A mesh whose lowest point is y =
    // -0.002 is raised by 0.002.
    Vector3 lo(1e9f), hi(-1e9f);
    for (const Vertex& v : mesh.vertices)
        lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    return Translated(std::move(mesh), Vector3(-(lo.x + hi.x) * 0.5f, -lo.y, -(lo.z + hi.z) * 0.5f));
}

// Adds a triangle wound so that it faces `outward` (the custom surfaces below decide their side by that,
// not by the order in which they happen to visit the corners).
void AddTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& outward) {
    // Reads the corner positions from the mesh, so the three vertices must have been added
    // already.
    const Vector3 n = glm::cross(mesh.vertices[b].position - mesh.vertices[a].position,
                                 mesh.vertices[c].position - mesh.vertices[a].position);
    if (glm::length(n) < 1e-12f) return; // collapsed: nothing to draw
    if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

std::uint32_t AddVertex(MeshData& mesh, const Vector3& position, const Vector3& normal, const Vector2& uv) {
    mesh.vertices.push_back({position, normal, uv});
    return std::uint32_t(mesh.vertices.size() - 1);
}

// A thick sheet: the surface `top(s, t)` for s, t in [0, 1] on a grid of columns x rows quads, given a
// thickness below it (against its normal) and closed along its four edges. For blankets and curtains.
template <class Surface> MeshData MakeSheet(int columns, int rows, float thickness, Surface top) {
    // Grid points number one more than quads each way: the blanket's 26 by 16 quads need 27 * 17 =
    // 459 points.
    const int nu = columns + 1, nv = rows + 1;
    std::vector<Vector3> p(std::size_t(nu * nv)), n(std::size_t(nu * nv));
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i)
            p[std::size_t(j * nu + i)] = top(float(i) / float(columns), float(j) / float(rows));
    // Indices past the border are clamped to it, so at an edge the slopes below come from the
    // point itself and its one neighbour.
    auto at = [&](int i, int j) { return p[std::size_t(std::clamp(j, 0, rows) * nu + std::clamp(i, 0, columns))]; };
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            const Vector3 ds = at(i + 1, j) - at(i - 1, j), dt = at(i, j + 1) - at(i, j - 1);
            // The order dt, ds decides which side is the top. With s running to +X and t to +Z, as
            // on a blanket, it gives +Y; with t running down, as on a curtain, it gives +Z.
            Vector3 normal = glm::cross(dt, ds);
            n[std::size_t(j * nu + i)] = glm::length(normal) > 1e-12f ? glm::normalize(normal) : Vector3(0, 1, 0);
        }
    MeshData mesh;
    auto index = [&](int i, int j) { return std::uint32_t(j * nu + i); };
    // Upper face, then lower face, each a grid of its own.
    for (int side = 0; side < 2; ++side) {
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                const std::size_t k = std::size_t(j * nu + i);
                const Vector3 normal = side == 0 ? n[k] : -n[k];
                // The underside is the same grid pushed back along each point's normal, so the
                // thickness follows the folds.
                AddVertex(mesh, side == 0 ? p[k] : p[k] - n[k] * thickness, normal,
                          {float(i) / float(columns), float(j) / float(rows)});
            }
    }
    // The underside's vertices follow the whole upper grid, so adding this to an upper index gives
    // the point beneath it.
    const auto lower = std::uint32_t(nu * nv);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const std::uint32_t a = index(i, j), b = index(i + 1, j), c = index(i + 1, j + 1), d = index(i, j + 1);
            // Two opposite corners stand for the whole quad. AddTriangle needs only the rough
            // side, not an exact normal.
            const Vector3 up = n[a] + n[c];
            AddTriangle(mesh, a, b, c, up), AddTriangle(mesh, a, c, d, up);
            AddTriangle(mesh, lower + a, lower + b, lower + c, -up),
                AddTriangle(mesh, lower + a, lower + c, lower + d, -up);
        }
    // The rim: a strip along each edge, facing away from the sheet.
    auto rim = [&](int i0, int j0, int di, int dj, int count, const Vector3& away) {
        for (int k = 0; k < count; ++k) {
            const int ia = i0 + di * k, ja = j0 + dj * k, ib = ia + di, jb = ja + dj;
            const Vector3 pa = p[std::size_t(ja * nu + ia)], pb = p[std::size_t(jb * nu + ib)];
            const Vector3 qa = pa - n[std::size_t(ja * nu + ia)] * thickness,
                          qb = pb - n[std::size_t(jb * nu + ib)] * thickness;
            const std::uint32_t v0 = AddVertex(mesh, pa, away, {0, 0}), v1 = AddVertex(mesh, pb, away, {1, 0});
            const std::uint32_t v2 = AddVertex(mesh, qb, away, {1, 1}), v3 = AddVertex(mesh, qa, away, {0, 1});
            AddTriangle(mesh, v0, v1, v2, away), AddTriangle(mesh, v0, v2, v3, away);
        }
    };
    // Steps from the edge to the next grid point inward and turns round. It is asked once per
    // edge, at the middle, so one direction serves the whole strip and need only be roughly right
    // to choose the winding.
    auto along = [&](int i, int j, int di, int dj) { // outward direction at an edge point
        const Vector3 inward = at(i + di, j + dj) - at(i, j);
        return glm::length(inward) > 1e-9f ? -glm::normalize(inward) : Vector3(0, 0, 1);
    };
    // The edges in order are t = 0, t = 1, s = 0 and s = 1; the last two arguments of `along`
    // point into the sheet from each.
    rim(0, 0, 1, 0, columns, along(columns / 2, 0, 0, 1));
    rim(0, rows, 1, 0, columns, along(columns / 2, rows, 0, -1));
    rim(0, 0, 0, 1, rows, along(0, rows / 2, 1, 0));
    rim(columns, 0, 0, 1, rows, along(columns, rows / 2, -1, 0));
    // Must come last. It replaces the estimated normals by those of the finished triangles, and
    // these point outward because AddTriangle has already settled the winding.
    RecomputeNormals(mesh);
    return mesh;
}

// A ring of round wire lying in a horizontal plane.
MeshData MakeTorus(float ringRadius, float wireRadius, float y, int segments, int sides) {
    // The last point repeats the first, which closes the tube. Starting at the outermost point and
    // going down first makes MakeLathe's normals point out of the wire.
    std::vector<LathePoint> loop;
    // The loop runs clockwise in the (radius, y) plane so that the solid lies on its left.
    for (int k = 0; k <= sides; ++k) {
        const float t = -2.0f * PI * float(k) / float(sides);
        loop.push_back({ringRadius + wireRadius * std::cos(t), y + wireRadius * std::sin(t), false});
    }
    return MakeLathe(loop, segments);
}

// A chain of rods through the points: a bent wire or handle.
MeshData Wire(std::span<const Vector3> points, float radius, int segments) {
    // The rods just overlap at the bends, with no joint made. Neighbouring points must differ, as
    // Rod needs a length; fewer than two points give an empty mesh.
    std::vector<MeshData> parts;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        parts.push_back(Rod(points[i], points[i + 1], radius, segments));
    return Merge(parts);
}

// Texture coordinates of one plank of the wood picture (it holds four across v), repeating along u.
void WoodPlank(MeshData& mesh, Dice& dice, float lengthMetres) {
    // Two draws are taken for each board, the plank and where along it to start, so boards cut
    // from the same plank still differ.
    const int plank = dice.Below(4);
    const float u0 = dice.Range(0.0f, 1.0f);
    // The margin of 0.02 keeps clear of the lines between planks: plank 2 covers v from 0.52 to
    // 0.73.
    MapUv(mesh, {0, 0.25f * float(plank) + 0.02f, 1, 0.25f * float(plank + 1) - 0.02f});
    // A metre of timber takes 0.8 of the picture, so a 2 m board spans 1.6 repeats. The result
    // leaves the 0 to 1 range, so MapUv, which clamps, must not run after this.
    for (Vertex& v : mesh.vertices)
        v.uv.x = u0 + v.uv.x * lengthMetres * 0.8f;
}

} // namespace

// ---- building blocks ----

MeshData MakeLathe(std::span<const LathePoint> profile, int segments) {
    segments = std::max(segments, 3);
    MeshData mesh;
    const std::size_t n = profile.size();
    if (n < 2) return mesh;
    std::vector<Vector2> bandNormal(n - 1, Vector2(0));
    // Distance walked along the profile up to each point. Divided by the total it becomes v, so
    // the texture keeps an even scale over long and short bands.
    std::vector<float> along(n, 0.0f);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        // Profiles are listed so that this step gives an outward normal. Straight down an outer
        // wall is (0, -1) and gives (1, 0), away from the axis; up the inner wall of a mug is (0,
        // 1) and gives (-1, 0), towards it.
        const Vector2 d(profile[k + 1].radius - profile[k].radius, profile[k + 1].y - profile[k].y);
        const float length = glm::length(d);
        along[k + 1] = along[k] + length;
        // With the solid on the left of the direction of travel, (-dy, dr) points out of it.
        if (length > 0.0f) bandNormal[k] = Vector2(-d.y, d.x) / length;
    }
    const float total = std::max(along[n - 1], 1e-9f);
    // The normal of a point as one particular band sees it. At a crease the two bands that meet
    // there get different answers, which is what makes the edge look sharp; elsewhere they get the
    // same average.
    auto pointNormal = [&](std::size_t k, std::size_t band) {
        const Vector2 own = bandNormal[band];
        // On the axis the surface closes: its normal is straight up or down there.
        if (profile[k].radius <= 0.0f) return Vector2(0.0f, own.y >= 0.0f ? 1.0f : -1.0f);
        // The first and last points touch one band only, so there is no second normal to average
        // with.
        if (profile[k].crease || k == 0 || k == n - 1) return own;
        const Vector2 sum = bandNormal[k - 1] + bandNormal[k];
        // Two bands that fold straight back on each other cancel out, and the band's own normal is
        // used then.
        return glm::length(sum) > 1e-6f ? glm::normalize(sum) : own;
    };
    const auto columns = std::uint32_t(segments + 1);
    for (std::size_t band = 0; band + 1 < n; ++band) {
        if (bandNormal[band] == Vector2(0)) continue; // two equal points
        const auto base = std::uint32_t(mesh.vertices.size());
        // Each band writes both of its rows, even where the next band repeats one. Sharing rows
        // would save vertices but leave a creased point with a single normal. The mug's 6 bands of
        // 16 segments make 6 * 2 * 17 = 204 vertices.
        for (std::size_t k : {band, band + 1}) {
            const Vector2 nr = pointNormal(k, band);
            for (int i = 0; i <= segments; ++i) {
                const float angle = 2.0f * PI * float(i) / float(segments);
                const float s = i == segments ? 0.0f : std::sin(angle), c = i == segments ? 1.0f : std::cos(angle);
                Vertex vertex;
                vertex.position = {profile[k].radius * s, profile[k].y, profile[k].radius * c};
                vertex.normal = glm::normalize(Vector3(nr.x * s, nr.y, nr.x * c));
                vertex.uv = {float(i) / float(segments), along[k] / total};
                mesh.vertices.push_back(vertex);
            }
        }
        // On the axis a row shrinks to one point, and the triangle with an edge on that row is
        // left out.
        const bool startPole = profile[band].radius <= 0.0f, endPole = profile[band + 1].radius <= 0.0f;
        for (std::uint32_t i = 0; i < std::uint32_t(segments); ++i) {
            const std::uint32_t t0 = base + i, t1 = t0 + 1, b0 = t0 + columns, b1 = b0 + 1;
            if (!endPole) mesh.indices.insert(mesh.indices.end(), {b0, b1, t1});
            if (!startPole) mesh.indices.insert(mesh.indices.end(), {b0, t1, t0});
        }
    }
    return mesh;
}

MeshData MakePrism(std::span<const Vector2> outline, float height) {
    MeshData mesh;
    const std::size_t n = outline.size();
    if (n < 3) return mesh;
    height = std::abs(height);
    Vector2 centre(0), lo(1e9f), hi(-1e9f);
    // The mean of the corners is used below to tell outside from inside. The bounds stretch the
    // cap's texture over the outline.
    for (const Vector2& p : outline)
        centre += p, lo = glm::min(lo, p), hi = glm::max(hi, p);
    centre /= float(n);
    // The floor keeps the division below finite when the outline has no extent along one axis.
    const Vector2 span = glm::max(hi - lo, Vector2(1e-6f));
    for (int side = 0; side < 2; ++side) {
        const float y = side == 0 ? height : 0.0f;
        const Vector3 normal(0, side == 0 ? 1.0f : -1.0f, 0);
        const auto base = std::uint32_t(mesh.vertices.size());
        for (const Vector2& p : outline)
            AddVertex(mesh, {p.x, y, p.y}, normal, (p - lo) / span);
        // A fan from the first corner, so the outline must be a shape that can be seen whole from
        // there.
        for (std::uint32_t i = 1; i + 1 < n; ++i)
            AddTriangle(mesh, base, base + i, base + i + 1, normal);
    }
    float perimeter = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
        perimeter += glm::length(outline[(i + 1) % n] - outline[i]);
    float walked = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 a = outline[i], b = outline[(i + 1) % n];
        const Vector2 edge = b - a;
        const float length = glm::length(edge);
        // A repeated corner makes an edge of no length, which has no direction to face.
        if (length <= 0.0f) continue;
        // One of the two perpendiculars of the edge, flipped if it points at the centre. The
        // outline may therefore be listed in either direction.
        Vector2 out(edge.y, -edge.x);
        if (glm::dot(out, (a + b) * 0.5f - centre) < 0.0f) out = -out;
        const Vector3 normal = glm::normalize(Vector3(out.x, 0, out.y));
        // u follows the way round: an outline of 0.3 by 0.2 has a perimeter of 1, and its walls
        // start at u = 0, 0.3, 0.5 and 0.8.
        const float u0 = walked / perimeter, u1 = (walked + length) / perimeter;
        walked += length;
        const std::uint32_t v0 = AddVertex(mesh, {a.x, 0, a.y}, normal, {u0, 1});
        const std::uint32_t v1 = AddVertex(mesh, {b.x, 0, b.y}, normal, {u1, 1});
        const std::uint32_t v2 = AddVertex(mesh, {b.x, height, b.y}, normal, {u1, 0});
        const std::uint32_t v3 = AddVertex(mesh, {a.x, height, a.y}, normal, {u0, 0});
        AddTriangle(mesh, v0, v1, v2, normal), AddTriangle(mesh, v0, v2, v3, normal);
    }
    return mesh;
}

void MapUv(MeshData& mesh, const UvRect& rect) {
    for (Vertex& v : mesh.vertices) {
        // Clamping keeps a part inside its rectangle, so it cannot pick up the neighbouring cell
        // of an atlas. It also flattens repeats: a u of 1.6 becomes 1.
        const float u = std::clamp(v.uv.x, 0.0f, 1.0f), w = std::clamp(v.uv.y, 0.0f, 1.0f);
        v.uv = {rect.u0 + u * (rect.u1 - rect.u0), rect.v0 + w * (rect.v1 - rect.v0)};
    }
}

void ScaleUv(MeshData& mesh, const Vector2& scale, const Vector2& offset) {
    // Unlike MapUv this does not clamp, so it can be used to make a texture repeat.
    for (Vertex& v : mesh.vertices)
        v.uv = v.uv * scale + offset;
}

// ---- the prop atlas ----

UvRect PropAtlas::Cell(int column, int row) {
    // The inset keeps texture filtering from mixing in the next cell. Cell (1, 2) spans u from
    // 0.262 to 0.488 and v from 0.512 to 0.738.
    constexpr float CELL = 0.25f, INSET = 0.012f;
    return {CELL * float(column) + INSET, CELL * float(row) + INSET, CELL * float(column + 1) - INSET,
            CELL * float(row + 1) - INSET};
}

engine::Image MakePropAtlas(int size, std::uint32_t seed) {
    size = std::max(size, 64);
    engine::Image image(size, size);
    const Noise noise(seed);
    // A second noise with a seed of its own, so that the fine grain does not follow the broad
    // stains.
    const Noise fine(seed ^ 0x9e3779b9u);
    const int cell = size / 4;
    // The metal and wood cells start from the texture library's steel and planks, so that the props match
    // the room; the rest are colours made uneven by noise.
    const engine::Image metal = MakeMetalTexture(cell, seed ^ 0x3c6ef372u);
    const engine::Image wood = MakeWoodTexture(cell, seed ^ 0xa54ff53au);
    enum class Base : std::uint8_t { Colour, Metal, Wood };
    struct Look {
        Vector3 base; // 0..255; over a library picture, the tint it is multiplied by (x 255)
        Base from;
        float variation;  // share of brightness the broad noise moves
        float bands;      // rings across u (stacked washers, the twist of a flex)
        Vector3 flaw;     // chips, rust or tarnish
        float flawAmount; // how much of the cell they cover
    };
    // The entry at row * 4 + column paints the cell (column, row), so moving a line here changes
    // the material of all the parts mapped to that cell. For metal and wood only the base colour
    // is used; their other numbers have no effect.
    const std::array<Look, 16> looks = {{
        {{255, 255, 255}, Base::Metal, 0.0f, 0.0f, {96, 70, 52}, 0.0f},       // steel
        {{84, 86, 96}, Base::Metal, 0.0f, 0.0f, {78, 52, 36}, 0.0f},          // blackened steel
        {{166, 124, 54}, Base::Colour, 0.14f, 0.0f, {70, 56, 30}, 0.18f},     // brass
        {{104, 60, 32}, Base::Colour, 0.14f, 0.55f, {60, 34, 18}, 0.1f},      // leather washers
        {{150, 118, 100}, Base::Wood, 0.0f, 0.0f, {50, 28, 14}, 0.0f},        // dark wood
        {{222, 218, 202}, Base::Colour, 0.05f, 0.0f, {36, 36, 46}, 0.12f},    // white enamel
        {{54, 82, 54}, Base::Colour, 0.06f, 0.0f, {32, 30, 32}, 0.12f},       // green enamel
        {{34, 40, 58}, Base::Colour, 0.06f, 0.0f, {20, 20, 24}, 0.1f},        // dark enamel
        {{156, 94, 62}, Base::Colour, 0.16f, 0.0f, {110, 64, 40}, 0.2f},      // clay
        {{132, 32, 22}, Base::Colour, 0.10f, 0.0f, {84, 50, 30}, 0.22f},      // red paint over rust
        {{84, 86, 52}, Base::Colour, 0.10f, 0.0f, {58, 54, 40}, 0.18f},       // olive paint
        {{54, 32, 20}, Base::Colour, 0.08f, 0.0f, {30, 18, 12}, 0.05f},       // bakelite
        {{36, 30, 24}, Base::Colour, 0.10f, 0.45f, {20, 18, 16}, 0.05f},      // cloth flex
        {{204, 188, 152}, Base::Colour, 0.08f, 0.0f, {150, 128, 92}, 0.15f},  // paper
        {{228, 212, 172}, Base::Colour, 0.05f, 0.0f, {200, 180, 140}, 0.15f}, // wax
        {{22, 19, 17}, Base::Colour, 0.10f, 0.0f, {40, 34, 28}, 0.1f},        // soot
    }};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // When the size is not a multiple of 4, the leftover pixels go to the last column and
            // row. At size 66 a cell is 16 wide, and x = 64 and 65 both repeat the last pixel of
            // column 3.
            const int column = std::min(x / cell, 3), row = std::min(y / cell, 3);
            const Look& look = looks[std::size_t(row * 4 + column)];
            const int cx = std::min(x - column * cell, cell - 1), cy = std::min(y - row * cell, cell - 1);
            const float u = float(cx) / float(cell), v = float(cy) / float(cell);
            // Moves each cell to another stretch of the noise, so that cells do not all show the
            // same stains.
            const float cellSeed = float(row * 4 + column) * 7.3f;
            Vector3 colour;
            if (look.from == Base::Colour) {
                float shade = 1.0f + look.variation * noise.Fbm(u * 3.0f + cellSeed, v * 3.0f, 3);
                // The sine peaks nine times across the cell, and the sixth power narrows the peaks
                // to thin dark lines. With bands = 0.55 a line goes down to 45% of the brightness
                // around it.
                if (look.bands > 0.0f) shade *= 1.0f - look.bands * std::pow(std::abs(std::sin(u * PI * 9.0f)), 6.0f);
                colour = look.base * shade;
                const float flaw = noise.Fbm(u * 6.0f + cellSeed + 3.0f, v * 6.0f + 5.0f, 4) * 0.5f + 0.5f;
                // Turns noise into patches with soft edges. With flawAmount = 0.2 a patch starts
                // where the value passes 0.8 and is full at 0.925.
                const float mask = std::clamp((flaw - (1.0f - look.flawAmount)) * 8.0f, 0.0f, 1.0f);
                colour = colour + (look.flaw - colour) * mask;
            } else {
                const std::uint8_t* texel = (look.from == Base::Metal ? metal : wood).Pixel(cx, cy);
                // The base acts as a tint: 255 leaves a channel as it is, 84 darkens it to about a
                // third.
                colour = Vector3(texel[0], texel[1], texel[2]) * (look.base / 255.0f);
            }
            const float speck = (fine.Value(float(x) * 0.9f, float(y) * 0.9f) - 0.5f) * 10.0f;
            // The speck is the same for all three channels, so it changes brightness rather than
            // hue. Clamping has to come before the cast, because converting a float outside the
            // byte's range is undefined.
            image.Set(x, y, std::uint8_t(std::clamp(colour.x + speck, 0.0f, 255.0f)),
                      std::uint8_t(std::clamp(colour.y + speck, 0.0f, 255.0f)),
                      std::uint8_t(std::clamp(colour.z + speck, 0.0f, 255.0f)), 255);
        }
    return image;
}

// ---- the room ----

MeshData MakeLog(float radius, float length, std::uint32_t seed) {
    Dice dice(seed);
    radius = std::abs(radius), length = std::abs(length);
    constexpr int STATIONS = 6;
    std::vector<LathePoint> profile;
    const float taper = dice.Range(0.04f, 0.12f); // a log is thicker at its butt end
    const float endRadius = radius * (1.0f + taper * 0.5f);
    // The profile runs from the middle of one end face, out to a ring slightly inside the bark,
    // along the side and back to the axis, so the log is closed at both ends.
    profile.push_back({0.0f, length * 0.5f, false});
    profile.push_back({endRadius * 0.96f, length * 0.5f, true});
    for (int k = 0; k <= STATIONS; ++k) {
        const float t = float(k) / float(STATIONS);
        // Thickness falls evenly along the log and is then jittered by up to 4%. With radius 0.1
        // and taper 0.1 it goes from 0.105 to 0.095 before the jitter.
        const float r = radius * (1.0f + taper * (0.5f - t)) * dice.Range(0.96f, 1.04f);
        profile.push_back({r, length * (0.5f - t), k == 0 || k == STATIONS});
    }
    profile.push_back({0.0f, -length * 0.5f, false});
    MeshData log = MakeLathe(profile, 10);
    // The grain runs along the log: texture u along its length (a repeat a metre), v around it.
    const float around = dice.Range(0.0f, 1.0f);
    // The lathe gives u around and v along, so the two are swapped to suit the wood picture. Half
    // of the picture goes once round the log.
    for (Vertex& v : log.vertices)
        v.uv = Vector2(v.uv.y * length, around + v.uv.x * 0.5f);
    // Turns the log about its own length before it is laid down, so the texture seam and the
    // uneven sides do not line up from log to log.
    const Quaternion spin = glm::angleAxis(dice.Range(0.0f, 2.0f * PI), Vector3(0, 1, 0));
    return Rotated(std::move(log), Euler(0, 0, -90) * spin); // from along Y to along X
}

MeshData MakeLogWall(float length, float height, std::uint32_t seed) {
    Dice dice(seed);
    std::vector<MeshData> logs;
    float previous = 0.0f, y = 0.0f;
    // The first log is laid whatever the height. After that, logs are added until the underside of
    // the last one reaches `height`, so the wall covers the full height and ends somewhat above
    // it.
    for (std::uint32_t k = 0; k == 0 || y - previous < height; ++k) {
        const float r = dice.Range(0.095f, 0.12f);
        // Each log sits down into the one below it (they are notched and settle), the lowest into the floor.
        y = k == 0 ? r * 0.9f : y + (previous + r) * 0.86f;
        // Remembered for the next turn, since the spacing depends on the radii of both logs. Two
        // of 0.1 sit 0.172 apart instead of the 0.2 at which they would just touch.
        previous = r;
        // Logs run 10 to 25 cm past the given length, and each has a seed of its own made from the
        // wall's seed and its number.
        MeshData log = MakeLog(r, length + dice.Range(0.1f, 0.25f), seed * 31u + k);
        const Quaternion tilt = Euler(0, dice.Range(-0.4f, 0.4f), dice.Range(-0.5f, 0.5f));
        logs.push_back(
            Transformed(std::move(log), {dice.Range(-0.05f, 0.05f), y, -r * 0.92f + dice.Range(-0.01f, 0.01f)}, tilt));
    }
    return Merge(logs);
}

MeshData MakeBoardWall(float width, float height, std::uint32_t seed) {
    Dice dice(seed);
    width = std::abs(width), height = std::abs(height);
    std::vector<MeshData> parts;
    constexpr float THICKNESS = 0.025f;
    float x = -width * 0.5f;
    // Stops when less than 2 cm is left, so the wall never ends in a sliver of a board.
    while (x < width * 0.5f - 0.02f) {
        // The last board is cut down to the width that remains.
        const float w = std::min(dice.Range(0.15f, 0.24f), width * 0.5f - x);
        const float h = height - dice.Range(0.0f, 0.03f);
        // Boards stand a few millimetres apart and not quite in line, so no two faces share a plane.
        const float back = dice.Range(0.0f, 0.006f);
        MeshData board = MakeBox({h, w, THICKNESS}); // built lying along X so that the grain turns upright
        WoodPlank(board, dice, h);
        parts.push_back(Transformed(std::move(board), {x + w * 0.5f, h * 0.5f, -THICKNESS * 0.5f - back},
                                    Euler(0, 0, 90.0f + dice.Range(-0.4f, 0.4f))));
        x += w + dice.Range(0.003f, 0.012f);
    }
    // Two cross battens lie in front of the boards. They reach from z = 0.001 to 0.023, a
    // millimetre clear of the foremost board faces at z = 0.
    for (float y : {0.35f, height - 0.45f}) {
        MeshData batten = MakeBox({width, 0.09f, 0.022f});
        WoodPlank(batten, dice, width);
        parts.push_back(Translated(std::move(batten), {0.0f, y, 0.012f}));
    }
    return Merge(parts);
}

MeshData MakeRoofLogs(float width, float length, std::uint32_t seed) {
    Dice dice(seed);
    std::vector<MeshData> logs;
    float x = -width * 0.5f;
    // Runs until the width is covered, so the last log may reach past the edge.
    for (std::uint32_t k = 0; x < width * 0.5f; ++k) {
        const float r = dice.Range(0.085f, 0.11f);
        MeshData log = MakeLog(r, length + 0.1f, seed * 17u + k);
        logs.push_back(Transformed(std::move(log), {x + r, r + dice.Range(0.0f, 0.012f), dice.Range(-0.05f, 0.05f)},
                                   Euler(0, 90, 0)));
        // Steps a little less than a full diameter, so neighbours overlap and leave no gap: 0.194
        // for a radius of 0.1.
        x += 2.0f * r * 0.97f;
    }
    return Merge(logs);
}

MeshData MakeBeam(const Vector3& size, std::uint32_t seed) {
    Dice dice(seed);
    MeshData beam = MakeBox(glm::abs(size));
    // The grain follows X, which is taken as the beam's length. The box is mapped before it is
    // turned, and the turn is a roll of up to a degree about that length.
    WoodPlank(beam, dice, std::abs(size.x));
    return Rotated(std::move(beam), Euler(dice.Range(-1.0f, 1.0f), 0, 0));
}

MeshData MakeSandbag(const Vector3& size, std::uint32_t seed) {
    Dice dice(seed);
    // Starts as a unit sphere, so the shaping below works in coordinates from -1 to 1, and the
    // real size comes in only at the end.
    MeshData bag = MakeSphere(1.0f, 8, 14);
    const Vector3 half = glm::abs(size) * 0.5f;
    const float slump = dice.Range(-0.08f, 0.08f), phase = dice.Range(0.0f, 2.0f * PI);
    const float tied = dice.Range(0.0f, 1.0f) < 0.5f ? 1.0f : -1.0f; // which end is tied off
    // Pushes coordinates out towards 1, which turns the sphere into a plump box: 0.5 becomes about
    // 0.73. The sign is put back afterwards, because a fractional power of a negative number is
    // NaN.
    auto squarish = [](float c) { return std::copysign(std::pow(std::abs(c), 0.45f), c); };
    for (Vertex& v : bag.vertices) {
        Vector3 q(squarish(v.position.x), squarish(v.position.y), squarish(v.position.z));
        // The tied end narrows; the filling slumps a little to one side; the cloth is lumpy.
        const float end = std::max(0.0f, q.x * tied);
        q.y *= 1.0f - 0.25f * end * end;
        q.z *= 1.0f - 0.3f * end * end;
        // The shift grows from nothing at the bottom to its full amount at the top, so the base
        // stays put.
        q.x += slump * (q.y + 1.0f) * 0.5f;
        q *= 1.0f + 0.04f * std::sin(3.0f * q.x + phase) * std::cos(2.0f * q.z + phase);
        // Height is measured from the bottom of the bag, while the other two axes stay centred.
        v.position = Vector3(q.x * half.x, (q.y + 1.0f) * half.y, q.z * half.z);
    }
    // The sphere's normals no longer fit the reshaped surface.
    RecomputeNormals(bag);
    float lowest = 0.0f; // the lumps may reach a little below; it rests on the lowest
    for (const Vertex& v : bag.vertices)
        lowest = std::min(lowest, v.position.y);
    return Translated(std::move(bag), {0.0f, -lowest, 0.0f});
}

MeshData MakeSandbagWall(float length, int courses, std::uint32_t seed) {
    Dice dice(seed);
    std::vector<MeshData> bags;
    std::uint32_t count = 0;
    for (int course = 0; course < courses; ++course) {
        // Courses rise by less than the 0.145 m of the flattest bag, so each one sinks into the
        // course below and no daylight shows between them.
        const float y = float(course) * 0.132f;
        // Courses are laid in a running bond: every other one starts half a bag along. A bag is up to 0.5 m
        // long, so its centre keeps a quarter metre from either end.
        constexpr float HALF_BAG = 0.25f;
        // For a length of 2 m the even courses have centres at -0.75, -0.32, 0.11 and 0.54, and
        // the odd ones start at -0.535. The extra 0.02 at the end lets in a bag that only just
        // misses the limit.
        for (float x = -length * 0.5f + HALF_BAG + (course % 2 ? 0.215f : 0.0f); x <= length * 0.5f - HALF_BAG + 0.02f;
             x += 0.43f) {
            const Vector3 size(dice.Range(0.44f, 0.5f), dice.Range(0.145f, 0.165f), dice.Range(0.27f, 0.3f));
            // The running count gives each bag a seed of its own across all the courses.
            MeshData bag = MakeSandbag(size, seed * 101u + count++);
            bags.push_back(
                Transformed(std::move(bag), {x + dice.Range(-0.01f, 0.01f), y, -0.14f + dice.Range(-0.015f, 0.015f)},
                            Euler(dice.Range(-2.0f, 2.0f), dice.Range(-5.0f, 5.0f), dice.Range(-2.0f, 2.0f))));
        }
    }
    return Merge(bags);
}

MeshData MakeDuckboard(float width, float length, std::uint32_t seed) {
    Dice dice(seed);
    std::vector<MeshData> parts;
    // Two runners lie along Z, built along X for the grain and then turned. Their tops are at y =
    // 0.04, which is where the undersides of the lowest slats rest.
    for (float side : {-1.0f, 1.0f}) {
        MeshData runner = MakeBox({length, 0.04f, 0.05f});
        WoodPlank(runner, dice, length);
        parts.push_back(Transformed(std::move(runner), {side * (width * 0.5f - 0.08f), 0.02f, 0.0f}, Euler(0, 90, 0)));
    }
    // A slat is 0.1 wide and the next one starts 0.15 further on, which leaves gaps of about 5 cm.
    for (float z = -length * 0.5f + 0.06f; z <= length * 0.5f - 0.05f; z += 0.15f) {
        MeshData slat = MakeBox({width, 0.022f, 0.1f});
        WoodPlank(slat, dice, width);
        parts.push_back(Transformed(std::move(slat), {dice.Range(-0.01f, 0.01f), 0.051f + dice.Range(0.0f, 0.003f), z},
                                    Euler(0, dice.Range(-2.0f, 2.0f), 0)));
    }
    return Merge(parts);
}

// ---- furniture ----

MeshData MakeTableTop(const Vector3& size) {
    const Vector3 s = glm::abs(size);
    // The origin is the middle of the upper surface, so things laid on the table can be placed
    // from y = 0.
    return Translated(MakeBox(s), {0.0f, -s.y * 0.5f, 0.0f});
}

namespace {

// A squared timber of cross-section w x t from a to b, its grain along its length.
MeshData TimberBetween(const Vector3& a, const Vector3& b, float w, float t, Dice& dice) {
    // The ends must differ. For a level timber `w` is its height and `t` its thickness; for an
    // upright post running up, `w` lies along X and `t` along Z.
    const Vector3 axis = b - a;
    const float length = glm::length(axis);
    MeshData timber = MakeBox({length, w, t});
    WoodPlank(timber, dice, length);
    return Transformed(std::move(timber), (a + b) * 0.5f, FromTo(Vector3(1, 0, 0), axis / length));
}

} // namespace

MeshData MakeTableFrame(const Vector3& topSize, float height) {
    // A fixed seed, so the same sizes give the same frame each time.
    Dice dice(0x7ab1eu);
    std::vector<MeshData> parts;
    const Vector3 top = glm::abs(topSize);
    // The underside of the top, where the legs end. Each leg also goes 1 cm below the floor, so no
    // gap shows at its foot.
    const float under = height - top.y, leg = 0.065f;
    const float lx = top.x * 0.5f - 0.09f, lz = top.z * 0.5f - 0.08f;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            parts.push_back(TimberBetween({sx * lx, -0.01f, sz * lz}, {sx * lx, under, sz * lz}, leg, leg, dice));
    for (float sz : {-1.0f, 1.0f}) // aprons along the long sides, up under the top
        parts.push_back(
            TimberBetween({-lx, under - 0.045f, sz * lz}, {lx, under - 0.045f, sz * lz}, 0.09f, 0.022f, dice));
    // The end aprons stop 1 cm below the top, whereas the long ones touch it, so their upper faces
    // do not share a plane.
    for (float sx : {-1.0f, 1.0f})
        parts.push_back(
            TimberBetween({sx * lx, under - 0.05f, -lz}, {sx * lx, under - 0.05f, lz}, 0.08f, 0.022f, dice));
    for (float sz : {-1.0f, 1.0f}) // stretchers low down, and one across them
        parts.push_back(TimberBetween({-lx, 0.13f, sz * lz}, {lx, 0.13f, sz * lz}, 0.045f, 0.035f, dice));
    parts.push_back(TimberBetween({0.0f, 0.145f, -lz}, {0.0f, 0.145f, lz}, 0.04f, 0.03f, dice));
    return Merge(parts);
}

MeshData MakeStool(std::uint32_t seed) {
    Dice dice(seed);
    std::vector<MeshData> parts;
    MeshData seat = MakeBox({0.36f, 0.035f, 0.3f});
    WoodPlank(seat, dice, 0.36f);
    // The seat spans y from 0.425 to 0.46. The legs end at 0.43, half a centimetre inside it.
    parts.push_back(Transformed(std::move(seat), {0.0f, 0.4425f, 0.0f}, Euler(0, dice.Range(-2.0f, 2.0f), 0)));
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            // The legs splay: their tops stand 0.13 from the middle along X and their feet 0.16 to
            // 0.17, each foot varied on its own.
            const Vector3 topEnd(sx * 0.13f, 0.43f, sz * 0.1f);
            const Vector3 foot(sx * (0.16f + dice.Range(0.0f, 0.01f)), -0.01f, sz * (0.13f + dice.Range(0.0f, 0.01f)));
            parts.push_back(TimberBetween(foot, topEnd, 0.045f, 0.045f, dice));
        }
    for (float sz : {-1.0f, 1.0f})
        parts.push_back(TimberBetween({-0.15f, 0.15f, sz * 0.12f}, {0.15f, 0.15f, sz * 0.12f}, 0.035f, 0.025f, dice));
    // These rails sit at 0.21 against 0.15 for the other pair, so the two pairs do not run into
    // each other at the legs.
    for (float sx : {-1.0f, 1.0f})
        parts.push_back(TimberBetween({sx * 0.14f, 0.21f, -0.11f}, {sx * 0.14f, 0.21f, 0.11f}, 0.035f, 0.025f, dice));
    return Merge(parts);
}

MeshData MakeBunk(const Vector3& size) {
    Dice dice(0xb0b0u);
    const Vector3 s = glm::abs(size);
    std::vector<MeshData> parts;
    // Posts and rails end one board thickness below the given height, so the upper faces of the
    // boards come out exactly at s.y.
    const float px = s.x * 0.5f - 0.04f, pz = s.z * 0.5f - 0.04f, railTop = s.y - 0.025f;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            parts.push_back(TimberBetween({sx * px, -0.01f, sz * pz}, {sx * px, railTop, sz * pz}, 0.08f, 0.08f, dice));
    for (float sx : {-1.0f, 1.0f})
        parts.push_back(TimberBetween({sx * px, railTop - 0.06f, -pz - 0.04f}, {sx * px, railTop - 0.06f, pz + 0.04f},
                                      0.12f, 0.05f, dice));
    // Boards are 0.15 wide and spaced 0.165 apart, leaving slits of about 15 mm.
    for (float z = -s.z * 0.5f + 0.075f; z < s.z * 0.5f - 0.07f; z += 0.165f) {
        MeshData board = MakeBox({s.x, 0.025f, 0.15f});
        WoodPlank(board, dice, s.x);
        parts.push_back(Transformed(std::move(board), {0.0f, s.y - 0.0125f, z}, Euler(0, dice.Range(-1.0f, 1.0f), 0)));
    }
    // An upright board along the -Z side, from just below the level of the boards to 0.21 above
    // it.
    parts.push_back(TimberBetween({-px - 0.04f, s.y + 0.1f, -pz}, {px + 0.04f, s.y + 0.1f, -pz}, 0.22f, 0.025f, dice));
    return Merge(parts);
}

MeshData MakeShelf(float length, float depth) {
    Dice dice(0x5e1fu);
    length = std::abs(length), depth = std::abs(depth);
    std::vector<MeshData> parts;
    MeshData board = MakeBox({length, 0.025f, depth});
    WoodPlank(board, dice, length);
    // The upper face is at y = 0 and the back edge stands 2 mm clear of the wall plane at z = 0.
    parts.push_back(Translated(std::move(board), {0.0f, -0.0125f, depth * 0.5f + 0.002f}));
    for (float sx : {-1.0f, 1.0f}) {
        const float x = sx * (length * 0.5f - 0.1f);
        parts.push_back(TimberBetween({x, -0.2f, 0.012f}, {x, -0.025f, 0.012f}, 0.03f, 0.022f, dice));
        // The slanting brace runs from low on the wall piece out to 80% of the depth, just under
        // the board, so it follows the shelf when the depth changes.
        parts.push_back(TimberBetween({x, -0.18f, 0.02f}, {x, -0.03f, depth * 0.8f}, 0.025f, 0.02f, dice));
    }
    return Merge(parts);
}

MeshData MakeAmmoCrate(const Vector3& size) {
    Dice dice(0xa770u);
    const Vector3 s = glm::abs(size);
    std::vector<MeshData> parts;
    // Slightly smaller than the crate, so that the end cleats stand proud: 8 mm in front and
    // behind, and 4 mm above.
    MeshData body = MakeBox({s.x - 0.01f, s.y - 0.008f, s.z});
    WoodPlank(body, dice, s.x);
    parts.push_back(Translated(std::move(body), {0.0f, s.y * 0.5f, 0.0f}));
    for (float sx : {-1.0f, 1.0f}) {
        MeshData cleat = MakeBox({0.03f, s.y, s.z + 0.016f});
        WoodPlank(cleat, dice, 0.3f);
        parts.push_back(Translated(std::move(cleat), {sx * (s.x * 0.5f - 0.015f), s.y * 0.5f, 0.0f}));
        // A grip batten on each end.
        parts.push_back(TimberBetween({sx * (s.x * 0.5f + 0.01f), s.y * 0.62f, -0.09f},
                                      {sx * (s.x * 0.5f + 0.01f), s.y * 0.62f, 0.09f}, 0.03f, 0.02f, dice));
    }
    // Fits between the cleats with 5 mm to spare at each end. Its centre is at s.y, so it sinks 2
    // mm into the body and the crate ends 6 mm above the given height.
    MeshData lid = MakeBox({s.x - 0.07f, 0.012f, s.z - 0.02f});
    WoodPlank(lid, dice, s.x);
    parts.push_back(Translated(std::move(lid), {0.0f, s.y, 0.0f}));
    return Merge(parts);
}

// ---- props ----

MeshData MakeKnife() {
    using namespace PropAtlas;
    std::vector<MeshData> parts;
    // A clip-point blade: straight spine, the clip dropping to the tip, the edge sweeping up to it.
    const Vector2 blade[] = {{0.0f, 0.013f},   {0.115f, 0.013f}, {0.165f, 0.003f}, {0.14f, -0.009f},
                             {0.09f, -0.014f}, {0.01f, -0.014f}, {0.0f, -0.013f}};
    // A prism grows up from y = 0, so moving it down by half its thickness centres the blade on
    // the handle's axis.
    parts.push_back(InCell(Translated(MakePrism(blade, 0.0036f), {0.0f, -0.0018f, 0.0f}), STEEL));
    // The fuller: a darker groove along the flat, a hair proud of it on both sides.
    const Vector2 fuller[] = {{0.012f, 0.006f}, {0.1f, 0.006f}, {0.1f, 0.001f}, {0.012f, 0.001f}};
    parts.push_back(InCell(Translated(MakePrism(fuller, 0.0042f), {0.0f, -0.0021f, 0.0f}), DARK_STEEL));
    parts.push_back(InCell(BoxAt({0.008f, 0.012f, 0.056f}, {-0.004f, 0.0f, 0.0f}), BRASS));
    // Scaling after the rod is placed works because its axis lies on y = 0: the grip becomes oval,
    // 0.0115 across and about 0.0098 in the blade's thin direction, without moving.
    parts.push_back(InCell(Transformed(Rod({-0.008f, 0.0f, 0.0f}, {-0.112f, 0.0f, 0.0f}, 0.0115f, 10), Vector3(0.0f),
                                       IDENTITY, {1.0f, 0.85f, 1.0f}),
                           LEATHER));
    parts.push_back(InCell(Rod({-0.008f, 0.0f, 0.0f}, {-0.014f, 0.0f, 0.0f}, 0.0122f, 10), BRASS));
    parts.push_back(
        InCell(Translated(MakeRoundedBox({0.014f, 0.02f, 0.026f}, 0.004f, 2), {-0.118f, 0.0f, 0.0f}), STEEL));
    // On a table it rests on its handle and the tip of its blade.
    return StandOnOrigin(Rotated(Merge(parts), Euler(0, 0, -2.4f)));
}

MeshData MakeLampShade() {
    using namespace PropAtlas;
    // A shallow enamel cone with a thin wall: down the outside to the rim, back up the inside.
    const LathePoint shell[] = {{0.021f, -0.028f, true},  {0.06f, -0.05f, false},  {0.11f, -0.086f, false},
                                {0.145f, -0.116f, true},  {0.143f, -0.12f, true},  {0.107f, -0.09f, false},
                                {0.057f, -0.054f, false}, {0.018f, -0.032f, true}, {0.021f, -0.028f, true}};
    MeshData shade = MakeLathe(shell, 20);
    // Green enamel outside, white inside (the inside faces down at the bulb).
    const UvRect outside = Cell(ENAMEL_GREEN[0], ENAMEL_GREEN[1]), inside = Cell(ENAMEL_WHITE[0], ENAMEL_WHITE[1]);
    for (Vertex& v : shade.vertices) {
        // The sign of the normal tells outside from inside. The profile changes from facing up to
        // facing down only at creased points, where each band keeps its own normal, so no triangle
        // stretches between the two cells.
        const UvRect& r = v.normal.y >= 0.0f ? outside : inside;
        v.uv = {r.u0 + v.uv.x * (r.u1 - r.u0), r.v0 + v.uv.y * (r.v1 - r.v0)};
    }
    std::vector<MeshData> parts;
    parts.push_back(std::move(shade));
    // The lamp hangs from the origin, so all the heights here are negative or zero.
    parts.push_back(InCell(Rod({0.0f, -0.004f, 0.0f}, {0.0f, -0.062f, 0.0f}, 0.02f, 12), BAKELITE));
    parts.push_back(InCell(Rod({0.0f, 0.0f, 0.0f}, {0.0f, -0.012f, 0.0f}, 0.008f, 8), DARK_STEEL));
    return Merge(parts);
}

MeshData MakeLampBulb() {
    const LathePoint bulb[] = {{0.0f, 0.0f, false},     {0.012f, 0.0f, true},     {0.012f, -0.014f, true},
                               {0.02f, -0.026f, false}, {0.029f, -0.045f, false}, {0.031f, -0.06f, false},
                               {0.025f, -0.08f, false}, {0.012f, -0.09f, false},  {0.0f, -0.093f, false}};
    // Keeps the lathe's own UVs from 0 to 1, as the bulb is not placed in an atlas cell.
    return MakeLathe(bulb, 14);
}

MeshData MakeStormLantern() {
    using namespace PropAtlas;
    std::vector<MeshData> parts;
    // Starting and ending on the axis closes the tank above and below.
    const LathePoint tank[] = {{0.0f, 0.052f, false},  {0.02f, 0.052f, true},   {0.045f, 0.048f, false},
                               {0.062f, 0.04f, false}, {0.068f, 0.026f, false}, {0.066f, 0.01f, false},
                               {0.06f, 0.0f, true},    {0.0f, 0.0f, false}};
    parts.push_back(InCell(MakeLathe(tank, 16), PAINT_RED));
    parts.push_back(InCell(Rod({0.0f, 0.05f, 0.0f}, {0.0f, 0.078f, 0.0f}, 0.02f, 10), BRASS));
    parts.push_back(InCell(MakeTorus(0.042f, 0.003f, 0.068f, 16, 5), DARK_STEEL));
    // The box is 0.01 tall, so its upper end comes out 1 mm above LANTERN_WICK_Y. Moving that
    // constant moves the wick with it.
    parts.push_back(InCell(BoxAt({0.014f, 0.01f, 0.003f}, {0.0f, LANTERN_WICK_Y - 0.004f, 0.0f}), SOOT));
    parts.push_back(InCell(Rod({0.02f, 0.064f, 0.0f}, {0.047f, 0.064f, 0.0f}, 0.003f, 6), BRASS));
    parts.push_back(InCell(Rod({0.045f, 0.064f, 0.0f}, {0.051f, 0.064f, 0.0f}, 0.009f, 8), BRASS));
    // The wire guard round the globe.
    for (int k = 0; k < 4; ++k) {
        // The wires stand at 45, 135, 225 and 315 degrees, which leaves the X axis free for the
        // side tubes. The two rings below have the same radius as the wires and so tie them
        // together.
        const float a = PI * 0.25f + PI * 0.5f * float(k);
        const Vector3 at(0.058f * std::cos(a), 0.0f, 0.058f * std::sin(a));
        parts.push_back(InCell(Rod(at + Vector3(0, 0.045f, 0), at + Vector3(0, 0.195f, 0), 0.0022f, 5), PAINT_RED));
    }
    for (float y : {0.1f, 0.155f})
        parts.push_back(InCell(MakeTorus(0.058f, 0.0025f, y, 16, 4), PAINT_RED));
    // The side air tubes that carry hot air back down to the burner, and their stubs.
    for (float sx : {-1.0f, 1.0f}) {
        parts.push_back(InCell(Rod({sx * 0.075f, 0.03f, 0.0f}, {sx * 0.075f, 0.215f, 0.0f}, 0.0065f, 8), PAINT_RED));
        parts.push_back(InCell(Rod({sx * 0.058f, 0.035f, 0.0f}, {sx * 0.075f, 0.035f, 0.0f}, 0.0055f, 6), PAINT_RED));
        parts.push_back(InCell(Rod({sx * 0.05f, 0.21f, 0.0f}, {sx * 0.075f, 0.21f, 0.0f}, 0.0055f, 6), PAINT_RED));
    }
    const LathePoint cap[] = {{0.0f, 0.255f, false}, {0.03f, 0.255f, true},  {0.03f, 0.249f, true},
                              {0.02f, 0.249f, true}, {0.02f, 0.236f, true},  {0.03f, 0.23f, false},
                              {0.058f, 0.2f, true},  {0.058f, 0.192f, true}, {0.0f, 0.192f, false}};
    parts.push_back(InCell(MakeLathe(cap, 16), PAINT_RED));
    std::vector<Vector3> bail;
    for (int k = 0; k <= 8; ++k) {
        // Half a circle from +X over the top to -X. Its ends are at x = 0.075 and y = 0.215, the
        // upper ends of the side tubes, and it peaks at y = 0.3.
        const float a = PI * float(k) / 8.0f;
        bail.push_back({0.075f * std::cos(a), 0.215f + 0.085f * std::sin(a), 0.0f});
    }
    parts.push_back(InCell(Wire(bail, 0.0022f, 5), DARK_STEEL));
    return Merge(parts);
}

MeshData MakeMedicamentPot() {
    using namespace PropAtlas;
    std::vector<MeshData> parts;
    const LathePoint body[] = {{0.0f, 0.072f, false}, {0.034f, 0.072f, true}, {0.036f, 0.068f, false},
                               {0.04f, 0.05f, false}, {0.041f, 0.02f, false}, {0.038f, 0.005f, false},
                               {0.034f, 0.0f, true},  {0.0f, 0.0f, false}};
    parts.push_back(InCell(MakeLathe(body, 18), ENAMEL_WHITE));
    parts.push_back(InCell(MakeTorus(0.0365f, 0.0025f, 0.069f, 18, 4), ENAMEL_DARK));
    // A paper label tied round its belly.
    const LathePoint label[] = {{0.0418f, 0.05f, true},
                                {0.0418f, 0.026f, true},
                                {0.0402f, 0.026f, true},
                                {0.0402f, 0.05f, true},
                                {0.0418f, 0.05f, true}};
    // The label is a thin closed band whose outside lies 1 to 1.8 mm clear of the pot, while its
    // inside comes close enough that the pot's swelling belly meets it at the lower edge.
    parts.push_back(InCell(MakeLathe(label, 18), PAPER));
    const LathePoint lid[] = {{0.0f, 0.1f, false},    {0.008f, 0.1f, false},  {0.01f, 0.094f, true},
                              {0.008f, 0.088f, true}, {0.02f, 0.085f, false}, {0.036f, 0.079f, false},
                              {0.039f, 0.074f, true}, {0.039f, 0.071f, true}, {0.0f, 0.071f, false}};
    // The lid ends at y = 0.071, a millimetre below the pot's rim, and is wider than the rim, so
    // no gap shows between them.
    parts.push_back(InCell(MakeLathe(lid, 18), ENAMEL_DARK));
    return Merge(parts);
}

MeshData MakeHelmet() {
    // A shell: over the crown and down to the brim, round the lip, and back up the inside.
    const LathePoint shell[] = {{0.0f, 0.15f, false},   {0.06f, 0.145f, false},  {0.1f, 0.122f, false},
                                {0.124f, 0.08f, false}, {0.13f, 0.035f, true},   {0.15f, 0.008f, true},
                                {0.152f, 0.0f, true},   {0.146f, 0.004f, true},  {0.124f, 0.03f, true},
                                {0.12f, 0.075f, false}, {0.096f, 0.115f, false}, {0.056f, 0.138f, false},
                                {0.0f, 0.143f, false}};
    // Both ends of the profile lie on the axis, at 0.15 outside and 0.143 inside, which closes the
    // shell with a crown 7 mm thick.
    return InCell(MakeLathe(shell, 20), PropAtlas::PAINT_OLIVE);
}

MeshData MakeMug() {
    using namespace PropAtlas;
    // Hollow: the floor inside, up the inner wall, over the rim, down the outside, under the bottom.
    const LathePoint cup[] = {{0.0f, 0.006f, false}, {0.037f, 0.006f, true}, {0.037f, 0.095f, true},
                              {0.04f, 0.095f, true}, {0.04f, 0.003f, false}, {0.038f, 0.0f, true},
                              {0.0f, 0.0f, false}};
    std::vector<MeshData> parts;
    // One profile makes both surfaces: the inner floor faces up, the inner wall faces the axis and
    // the outer wall faces away, according to the direction in which the points are walked.
    parts.push_back(InCell(MakeLathe(cup, 16), PAINT_OLIVE));
    const Vector3 handle[] = {{0.036f, 0.082f, 0.0f},
                              {0.058f, 0.078f, 0.0f},
                              {0.066f, 0.06f, 0.0f},
                              {0.062f, 0.036f, 0.0f},
                              {0.036f, 0.028f, 0.0f}};
    parts.push_back(InCell(Wire(handle, 0.005f, 6), PAINT_OLIVE));
    return Merge(parts);
}

MeshData MakeTin(float radius, float height) {
    using namespace PropAtlas;
    radius = std::abs(radius), height = std::abs(height);
    std::vector<MeshData> parts;
    parts.push_back(InCell(Translated(MakeCylinder(radius, height, 12), {0.0f, height * 0.5f, 0.0f}), PAINT_OLIVE));
    // A shallow disc that starts 4 mm below the rim and ends 1 mm above it, 2 mm wider than the
    // tin. It covers the cylinder's own cap, so the two never lie in one plane.
    parts.push_back(
        InCell(Rod({0.0f, height - 0.004f, 0.0f}, {0.0f, height + 0.001f, 0.0f}, radius + 0.002f, 12), STEEL));
    return Merge(parts);
}

MeshData MakeCandle() {
    using namespace PropAtlas;
    std::vector<MeshData> parts;
    parts.push_back(InCell(Rod({0.0f, 0.0f, 0.0f}, {0.0f, 0.006f, 0.0f}, 0.035f, 14), DARK_STEEL));
    // Wax has run down and pooled round the foot.
    const LathePoint wax[] = {{0.0f, 0.064f, false},   {0.011f, 0.064f, true}, {0.012f, 0.05f, false},
                              {0.0125f, 0.02f, false}, {0.016f, 0.01f, false}, {0.022f, 0.005f, true},
                              {0.0f, 0.005f, false}};
    // The foot of the wax is at 0.005, inside the dish that ends at 0.006, so the candle does not
    // float.
    parts.push_back(InCell(MakeLathe(wax, 12), WAX));
    // The wick starts inside the wax, which ends at 0.064, and reaches up to CANDLE_WICK_Y.
    parts.push_back(InCell(Rod({0.0f, 0.06f, 0.0f}, {0.0f, CANDLE_WICK_Y, 0.0f}, 0.0016f, 5), SOOT));
    return Merge(parts);
}

MeshData MakeBucket() {
    using namespace PropAtlas;
    // Hollow and flaring: the floor inside, up the inner wall, over the rim, down the outside, under it.
    const LathePoint pail[] = {{0.0f, 0.012f, false},  {0.095f, 0.012f, true}, {0.118f, 0.245f, true},
                               {0.124f, 0.245f, true}, {0.1f, 0.0f, true},     {0.0f, 0.0f, false}};
    std::vector<MeshData> parts;
    parts.push_back(InCell(MakeLathe(pail, 18), STEEL));
    parts.push_back(InCell(MakeTorus(0.123f, 0.004f, 0.242f, 18, 4), DARK_STEEL));
    std::vector<Vector3> bail;
    for (int k = 0; k <= 8; ++k) {
        const float a = PI * float(k) / 8.0f;
        // The handle is folded down: halfway round it has dropped from 0.225 to 0.175 and swung
        // 0.1 out to +Z.
        bail.push_back({0.126f * std::cos(a), 0.225f - 0.05f * std::sin(a), 0.1f * std::sin(a)});
    }
    parts.push_back(InCell(Wire(bail, 0.003f, 5), DARK_STEEL));
    return StandOnOrigin(Merge(parts));
}

MeshData MakeRifle() {
    using namespace PropAtlas;
    std::vector<MeshData> parts;
    // The butt: a tapering board seen from the side (length along its x, depth along its z), turned so
    // that its length runs up the rifle and its thickness across.
    const Vector2 butt[] = {{0.0f, -0.07f}, {0.0f, 0.05f}, {0.32f, 0.028f}, {0.32f, -0.012f}};
    // A quarter turn about Z takes the outline's length from X to Y and the prism's thickness from
    // Y to -X. The shift by 0.021, half the thickness, then centres the butt on x = 0.
    parts.push_back(InCell(Transformed(MakePrism(butt, 0.042f), {0.021f, 0.0f, 0.0f}, Euler(0, 0, 90)), DARK_WOOD));
    // Spans y from 0.3 to 0.95 and so overlaps the last 2 cm of the butt, which ends at 0.32.
    parts.push_back(InCell(BoxAt({0.036f, 0.65f, 0.04f}, {0.0f, 0.625f, 0.012f}), DARK_WOOD));
    parts.push_back(InCell(BoxAt({0.03f, 0.14f, 0.034f}, {0.0f, 0.38f, 0.04f}), DARK_STEEL));
    parts.push_back(InCell(Rod({0.0f, 0.42f, 0.045f}, {0.0f, 1.12f, 0.045f}, 0.0085f, 8), DARK_STEEL));
    for (float y : {0.62f, 0.9f})
        parts.push_back(InCell(Rod({0.0f, y, 0.026f}, {0.0f, y + 0.02f, 0.026f}, 0.031f, 8), DARK_STEEL));
    parts.push_back(InCell(Rod({0.0f, 0.4f, 0.05f}, {0.05f, 0.39f, 0.05f}, 0.004f, 6), DARK_STEEL));
    parts.push_back(InCell(Translated(MakeSphere(0.009f, 4, 6), {0.055f, 0.39f, 0.05f}), DARK_STEEL));
    parts.push_back(InCell(BoxAt({0.008f, 0.06f, 0.025f}, {0.0f, 0.31f, -0.02f}), DARK_STEEL));
    parts.push_back(InCell(BoxAt({0.03f, 0.08f, 0.02f}, {0.0f, 0.37f, -0.012f}), DARK_STEEL));
    parts.push_back(InCell(BoxAt({0.006f, 0.015f, 0.012f}, {0.0f, 1.11f, 0.058f}), DARK_STEEL));
    parts.push_back(InCell(BoxAt({0.046f, 0.006f, 0.124f}, {0.0f, 0.003f, -0.01f}), DARK_STEEL));
    // The centring uses the bounds of all the parts. The bolt's knob sticks out to one side, so
    // the barrel ends up slightly off x = 0.
    return StandOnOrigin(Merge(parts));
}

// ---- cloth and paper ----

MeshData MakeMapSheet(float width, float height) {
    // The front lies in the plane z = 0 and the sheet's thickness goes behind it.
    MeshData sheet = Translated(MakeBox({std::abs(width), std::abs(height), 0.002f}), {0.0f, 0.0f, -0.001f});
    for (Vertex& v : sheet.vertices) // pictures take v = 0 as their top row
        v.uv.y = 1.0f - v.uv.y;
    return sheet;
}

MeshData MakeBlanket(float width, float length, float overhang, std::uint32_t seed) {
    const Noise noise(seed);
    width = std::abs(width), length = std::abs(length), overhang = std::abs(overhang);
    constexpr float BEND = 0.03f, THICKNESS = 0.008f;
    // Lengths along the blanket's path: flat part, quarter circle of radius BEND, then the drop. A
    // width of 0.8 gives 0.77 flat and about 0.047 of curve.
    const float flat = width - BEND, curve = PI * 0.5f * BEND;
    const float path = flat + curve + overhang;
    return MakeSheet(26, 16, THICKNESS, [&](float s, float t) {
        // `s` measures distance along the path, so the columns are evenly spaced however the
        // blanket bends. The three branches must agree where they meet, or the sheet would tear
        // into a step.
        const float d = s * path, z = (t - 0.5f) * length;
        const float fold = noise.Fbm(s * 3.0f, t * 4.0f, 3);
        if (d <= flat) { // rucked up on the boards, flattening out towards the edge it hangs over
            const float ruck =
                0.03f * (fold * 0.5f + 0.5f) + 0.012f * (0.5f + 0.5f * std::sin(t * 2.0f * PI * 2.5f + fold * 3.0f));
            // The folds fade to nothing over the last 10 cm, so the flat part arrives at exactly
            // the height where the curve begins.
            return Vector3(-width * 0.5f + d, THICKNESS + 0.004f + ruck * std::min(1.0f, (flat - d) / 0.1f), z);
        }
        if (d <= flat + curve) { // over the edge
            // Arc length over radius is the angle, from 0 to a quarter turn. At 0 the point
            // continues the flat part, and at the end it heads straight down at x = width / 2.
            const float a = (d - flat) / BEND;
            return Vector3(width * 0.5f - BEND + BEND * std::sin(a), THICKNESS + 0.004f - BEND * (1.0f - std::cos(a)),
                           z);
        }
        const float down = d - flat - curve; // hanging, in loose vertical folds
        // The ripple grows from zero over the first 8 cm of the drop, which keeps the join with
        // the curve smooth.
        const float ripple = 0.014f * std::sin(t * 2.0f * PI * 3.0f + fold * 2.0f) * std::min(1.0f, down / 0.08f);
        return Vector3(width * 0.5f + ripple, THICKNESS + 0.004f - BEND - down, z);
    });
}

MeshData MakeHaversack() {
    std::vector<MeshData> parts;
    // Everything hangs below the origin, which is at the peg: the bag fills y from -0.42 to -0.22.
    parts.push_back(Translated(MakeRoundedBox({0.26f, 0.2f, 0.08f}, 0.025f, 2), {0.0f, -0.32f, 0.0f}));
    // The flap over its front, and the strap running up both sides to the peg.
    parts.push_back(
        Transformed(MakeRoundedBox({0.262f, 0.13f, 0.012f}, 0.005f, 2), {0.0f, -0.27f, 0.04f}, Euler(-4, 0, 0)));
    parts.push_back(BoxAt({0.03f, 0.05f, 0.006f}, {0.0f, -0.33f, 0.048f}));
    for (float side : {-1.0f, 1.0f})
        parts.push_back(
            Transformed(MakeBox({0.03f, 0.26f, 0.006f}), {side * 0.065f, -0.115f, -0.01f}, Euler(0, 0, side * 22.0f)));
    return Merge(parts);
}

MeshData MakeCurtain(float width, float height, std::uint32_t seed) {
    const Noise noise(seed);
    width = std::abs(width), height = std::abs(height);
    return MakeSheet(28, 10, 0.006f, [&](float s, float t) {
        // The folds have half their depth at the top, where t = 0, and all of it at the hem.
        const float sway = 0.5f + 0.5f * t; // the folds open out towards the hem
        const float fold =
            0.035f * std::sin(s * 2.0f * PI * 4.5f + 0.7f) * sway + 0.012f * noise.Fbm(s * 4.0f, t * 2.0f, 3);
        // x depends on s alone, so the folds move the cloth in z and the curtain keeps its given
        // width. t runs downward, from `height` to 0 at the hem.
        return Vector3(-width * 0.5f + s * width, height * (1.0f - t), fold);
    });
}

} // namespace content
