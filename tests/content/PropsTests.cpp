// The dugout's meshes: drawable, closed, facing out, standing where a scene puts them, and sampling the prop
// atlas one cell at a time.
#include "content/meshes/Props.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace content {
namespace {

using engine::MeshData;
using engine::Vector2;
using engine::Vector3;

using Key = std::tuple<long, long, long>;
// At 2e4 steps per metre, x = 0.1 becomes 2000 and x = 0.10002 rounds to 2000 as well, while x =
// 0.1001 becomes 2002. Integer keys also give the maps below an exact ordering, which float
// positions with rounding noise would not.
Key Weld(const Vector3& p) { // positions on a 0.05 mm grid, so that seam duplicates count as one point
    return {std::lround(p.x * 2e4), std::lround(p.y * 2e4), std::lround(p.z * 2e4)};
}

// Splits a mesh into the solids it is made of: triangles that share a welded corner belong together.
std::vector<std::vector<std::size_t>> Solids(const MeshData& mesh) {
    // A union-find over welded points: ids gives each distinct position a dense number, and parent
    // holds, at that number, the next point on the way to the root of its group. A root is its own
    // parent.
    std::map<Key, int> ids;
    std::vector<int> parent;
    // Each call also points the visited entries straight at the root, which keeps later lookups
    // short. It is a std::function because the lambda has to call itself by name.
    std::function<int(int)> find = [&](int i) {
        return parent[std::size_t(i)] == i ? i : parent[std::size_t(i)] = find(parent[std::size_t(i)]);
    };
    std::vector<int> corner(mesh.vertices.size());
    for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
        // A position seen before keeps its first number. A fresh one gets the current size of
        // parent, so the push_back that follows puts its own entry at exactly that index and makes
        // it a group of one.
        auto [it, fresh] = ids.emplace(Weld(mesh.vertices[v].position), int(parent.size()));
        if (fresh) parent.push_back(int(parent.size()));
        corner[v] = it->second;
    }
    // Hangs the groups of the second and third corner under the root of the first. That root stays
    // a root through both steps, since a corner already in the group only writes the root's own
    // value back, so it need not be looked up again.
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const int a = find(corner[mesh.indices[t]]);
        parent[std::size_t(find(corner[mesh.indices[t + 1]]))] = a;
        parent[std::size_t(find(corner[mesh.indices[t + 2]]))] = a;
    }
    // Grouping needs a second pass: a later triangle can join two groups that looked separate
    // earlier, so roots are final only after the loop above. The stored values are offsets of a
    // triangle's first index, not triangle numbers.
    std::map<int, std::vector<std::size_t>> groups;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3)
        groups[find(corner[mesh.indices[t]])].push_back(t);
    // The order of the solids follows the root numbers and has no further meaning.
    std::vector<std::vector<std::size_t>> out;
    for (auto& [root, triangles] : groups)
        out.push_back(std::move(triangles));
    return out;
}

// Everything a renderer and the rules of Props.h rely on: indices in range, unit normals, triangles wound
// the way their normals face, and every solid closed (each welded edge met once in each direction) with a
// positive volume, that is, facing out.
void ExpectClosedOutwardSolids(const std::string& name, const MeshData& mesh) {
    // The ASSERT macros return from this helper only, so a mesh that fails one skips its remaining
    // checks while the calling test goes on to its next mesh. The trace puts the mesh's name on
    // each failure.
    SCOPED_TRACE(name);
    ASSERT_FALSE(mesh.Empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // Must come before the geometry checks, which use the indices without a bounds check of their
    // own. The divisibility by three above matters for the same reason: the loops read t + 1 and t
    // + 2.
    for (std::uint32_t index : mesh.indices)
        ASSERT_LT(index, mesh.vertices.size());
    for (const engine::Vertex& v : mesh.vertices) {
        ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z));
        ASSERT_TRUE(std::isfinite(v.uv.x) && std::isfinite(v.uv.y));
        // Also rejects a normal that is zero or not a number, because neither comes within 1e-3 of
        // length 1.
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
    }
    // Counted over the whole mesh and reported once, so that a flipped mesh gives one message
    // instead of one for each corner.
    int against = 0;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vector3& a = mesh.vertices[mesh.indices[t]].position;
        // Points to the side from which the corners run counter-clockwise, and its length is twice
        // the triangle's area. A triangle collapsed to a line or a point gives zero here and would
        // have no direction to compare with the normals.
        const Vector3 n = glm::cross(mesh.vertices[mesh.indices[t + 1]].position - a,
                                     mesh.vertices[mesh.indices[t + 2]].position - a);
        ASSERT_GT(glm::length(n), 1e-14f) << "degenerate triangle " << t / 3;
        for (int k = 0; k < 3; ++k)
            against += glm::dot(n, mesh.vertices[mesh.indices[t + std::size_t(k)]].normal) <= 0.0f;
    }
    EXPECT_EQ(against, 0) << "corners whose normal faces away from their triangle";
    for (const auto& solid : Solids(mesh)) {
        // Counts directed edges. In a closed, evenly wound surface two neighbouring triangles run
        // along their shared edge in opposite directions, so A to B in one is met by B to A in the
        // other.
        std::map<std::pair<Key, Key>, int> edges;
        double volume = 0.0;
        for (std::size_t t : solid) {
            const Vector3 a = mesh.vertices[mesh.indices[t]].position, b = mesh.vertices[mesh.indices[t + 1]].position,
                          c = mesh.vertices[mesh.indices[t + 2]].position;
            // Signed volume of the tetrahedron from the origin to this triangle. Over a closed
            // surface the parts outside the solid cancel, so the sum is the enclosed volume
            // wherever the solid lies, and it is negative when the triangles are wound inwards.
            volume += double(glm::dot(a, glm::cross(b, c))) / 6.0;
            const Key k[3] = {Weld(a), Weld(b), Weld(c)};
            // An edge whose ends weld to one point is left out: it has no direction, and its
            // reverse would be itself.
            for (int e = 0; e < 3; ++e)
                if (k[e] != k[(e + 1) % 3]) ++edges[{k[e], k[(e + 1) % 3]}];
        }
        int open = 0;
        for (const auto& [edge, count] : edges) {
            auto reverse = edges.find({edge.second, edge.first});
            // Counts must match, not just exist: where solids touch, an edge may be walked twice
            // one way and then has to be walked twice the other way. A hole leaves an edge with no
            // reverse, and a flipped triangle makes counts uneven.
            open += reverse == edges.end() || reverse->second != count;
        }
        EXPECT_EQ(open, 0) << "edges of a solid of " << solid.size() << " triangles without a partner";
        EXPECT_GT(volume, 0.0) << "a solid of " << solid.size() << " triangles faces inwards";
    }
}

// Starts inside out, with lo above hi, so the first vertex replaces both corners. With no vertices
// it stays that way and Size is negative, which fails the minimum sizes below.
struct Bounds {
    Vector3 lo{1e9f}, hi{-1e9f};
    [[nodiscard]] Vector3 Size() const { return hi - lo; }
};
Bounds BoundsOf(const MeshData& mesh) {
    Bounds b;
    for (const engine::Vertex& v : mesh.vertices)
        b.lo = glm::min(b.lo, v.position), b.hi = glm::max(b.hi, v.position);
    return b;
}

// One mesh with the limits it must meet. The builder is stored rather than a finished mesh, so
// each test makes its own copy and a failing builder is reported under the test that called it.
struct Case {
    std::string name;
    std::function<MeshData()> make;
    Vector3 minSize; // the bounding box is at least this big...
    Vector3 maxSize; // ...and at most this big
    bool atlas;      // UVs in the prop atlas
    bool standsOnOrigin;
};

// Built on the first call and then shared by reference. The solidity, size and atlas tests all
// walk this table, so adding a row here puts a new mesh through the three of them. Sizes are in
// metres, in the order x, y, z.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"Knife", MakeKnife, {0.27f, 0.01f, 0.04f}, {0.31f, 0.03f, 0.07f}, true, true},
        {"LampShade", MakeLampShade, {0.27f, 0.11f, 0.27f}, {0.31f, 0.14f, 0.31f}, true, false},
        {"LampBulb", MakeLampBulb, {0.05f, 0.08f, 0.05f}, {0.07f, 0.1f, 0.07f}, false, false},
        {"StormLantern", MakeStormLantern, {0.14f, 0.28f, 0.12f}, {0.18f, 0.32f, 0.16f}, true, true},
        {"MedicamentPot", MakeMedicamentPot, {0.07f, 0.09f, 0.07f}, {0.1f, 0.12f, 0.1f}, true, true},
        {"Helmet", MakeHelmet, {0.28f, 0.13f, 0.28f}, {0.32f, 0.17f, 0.32f}, true, true},
        {"Mug", MakeMug, {0.09f, 0.08f, 0.07f}, {0.12f, 0.11f, 0.09f}, true, true},
        {"Tin", [] { return MakeTin(0.04f, 0.1f); }, {0.08f, 0.1f, 0.08f}, {0.09f, 0.11f, 0.09f}, true, true},
        {"Candle", MakeCandle, {0.06f, 0.06f, 0.06f}, {0.08f, 0.08f, 0.08f}, true, true},
        {"Bucket", MakeBucket, {0.24f, 0.24f, 0.24f}, {0.27f, 0.27f, 0.27f}, true, true},
        {"Haversack", MakeHaversack, {0.26f, 0.4f, 0.08f}, {0.3f, 0.45f, 0.1f}, false, false},
        {"Rifle", MakeRifle, {0.04f, 1.05f, 0.12f}, {0.1f, 1.15f, 0.16f}, true, true},
        {"TableTop",
         [] {
             // Minimum and maximum are the same, so the top must have exactly the size asked for,
             // apart from the small slack in the size test.
             return MakeTableTop({1.2f, 0.04f, 0.8f});
         },
         {1.2f, 0.04f, 0.8f},
         {1.2f, 0.04f, 0.8f},
         false,
         false},
        {"TableFrame",
         [] {
             // The frame must stay lower than the 0.76 passed here: its height may be 0.7 to 0.75,
             // and 0.76 less the 0.04 of the top is 0.72.
             return MakeTableFrame({1.2f, 0.04f, 0.8f}, 0.76f);
         },
         {1.0f, 0.7f, 0.6f},
         {1.2f, 0.75f, 0.8f},
         false,
         false},
        {"Stool", [] { return MakeStool(3); }, {0.3f, 0.44f, 0.25f}, {0.42f, 0.5f, 0.36f}, false, false},
        {"Bunk",
         [] {
             // The size passed is not the bounding box: 0.42 goes in as the height, but the mesh
             // has to be between 0.6 and 0.65 high.
             return MakeBunk({0.7f, 0.42f, 1.9f});
         },
         {0.7f, 0.6f, 1.9f},
         {0.8f, 0.65f, 2.0f},
         false,
         false},
        {"Shelf", [] { return MakeShelf(0.6f, 0.2f); }, {0.6f, 0.2f, 0.2f}, {0.6f, 0.25f, 0.22f}, false, false},
        {"AmmoCrate",
         [] {
             // The size passed is the least the crate may measure. Its length may exceed that by
             // 0.08, its height and depth by 0.02 each.
             return MakeAmmoCrate({0.62f, 0.3f, 0.32f});
         },
         {0.62f, 0.3f, 0.32f},
         {0.7f, 0.32f, 0.34f},
         false,
         true},
        {"Log", [] { return MakeLog(0.1f, 2.0f, 5); }, {2.0f, 0.18f, 0.18f}, {2.0f, 0.24f, 0.24f}, false, false},
        {"LogWall", [] { return MakeLogWall(3.0f, 2.2f, 5); }, {3.0f, 2.2f, 0.18f}, {3.4f, 2.6f, 0.3f}, false, false},
        {"BoardWall",
         [] { return MakeBoardWall(3.0f, 2.2f, 5); },
         {2.95f, 2.15f, 0.04f},
         {3.02f, 2.2f, 0.06f},
         false,
         false},
        {"RoofLogs",
         [] { return MakeRoofLogs(3.0f, 3.2f, 5); },
         {3.0f, 0.16f, 3.2f},
         {3.3f, 0.25f, 3.45f},
         false,
         false},
        {"Beam",
         [] {
             // The length must be met exactly, while the cross-section may come out up to 0.01
             // larger each way.
             return MakeBeam({3.0f, 0.18f, 0.16f}, 5);
         },
         {3.0f, 0.18f, 0.16f},
         {3.0f, 0.19f, 0.17f},
         false,
         false},
        {"Sandbag",
         [] {
             // Here the mesh may fall on either side of the size passed: a length of 0.46 may
             // become anything from 0.4 to 0.5.
             return MakeSandbag({0.46f, 0.15f, 0.28f}, 5);
         },
         {0.4f, 0.13f, 0.22f},
         {0.5f, 0.16f, 0.3f},
         false,
         true},
        {"SandbagWall",
         [] { return MakeSandbagWall(1.2f, 4, 5); },
         {1.1f, 0.5f, 0.25f},
         {1.25f, 0.7f, 0.4f},
         false,
         false},
        {"Duckboard",
         [] { return MakeDuckboard(0.7f, 0.66f, 5); },
         {0.7f, 0.06f, 0.6f},
         {0.75f, 0.07f, 0.7f},
         false,
         false},
        {"MapSheet",
         [] { return MakeMapSheet(0.44f, 0.33f); },
         {0.44f, 0.33f, 0.002f},
         {0.44f, 0.33f, 0.002f},
         false,
         false},
        {"Blanket",
         [] { return MakeBlanket(0.66f, 1.35f, 0.26f, 5); },
         {0.66f, 0.28f, 1.35f},
         {0.72f, 0.34f, 1.4f},
         false,
         false},
        {"Curtain",
         [] { return MakeCurtain(1.0f, 1.8f, 5); },
         {1.0f, 1.8f, 0.05f},
         {1.01f, 1.81f, 0.12f},
         false,
         false},
    };
    return cases;
}

TEST(PropMeshes, EveryMeshIsMadeOfClosedSolidsFacingOut) {
    for (const Case& c : Cases())
        ExpectClosedOutwardSolids(c.name, c.make());
}

TEST(PropMeshes, EveryMeshHasTheSizeOfWhatItShowsAndPropsStandOnTheirOrigin) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Bounds b = BoundsOf(c.make());
        for (int axis = 0; axis < 3; ++axis) {
            // The slack of 0.1 mm keeps float rounding from failing rows whose minimum and maximum
            // are equal.
            EXPECT_GE(b.Size()[axis], c.minSize[axis] - 1e-4f) << "axis " << axis;
            EXPECT_LE(b.Size()[axis], c.maxSize[axis] + 1e-4f) << "axis " << axis;
        }
        // A scene puts a prop at the height of what it stands on: its lowest point must be y = 0.
        if (c.standsOnOrigin) {
            EXPECT_NEAR(b.lo.y, 0.0f, 5e-4f);
        }
    }
    // The table top's upper face is its origin's height, where the playing surface is.
    EXPECT_NEAR(BoundsOf(MakeTableTop({1.2f, 0.04f, 0.8f})).hi.y, 0.0f, 1e-6f);
}

// A triangle whose corners fall in different cells of the atlas smears the picture between materials; one
// outside every cell samples the gutters.
TEST(PropMeshes, AtlasPropsSampleOneCellPerTriangle) {
    // Stored row by row, so cell (column, row) has index row * 4 + column. Only equality of these
    // indices matters below.
    std::vector<UvRect> cells;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            cells.push_back(PropAtlas::Cell(column, row));
    // The slack of 1e-6 accepts corners that lie on a cell's border and were rounded just past it.
    // An empty result means the point is in no cell, that is, in a gutter or off the picture.
    auto cellOf = [&](const Vector2& uv) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (uv.x >= cells[i].u0 - 1e-6f && uv.x <= cells[i].u1 + 1e-6f && uv.y >= cells[i].v0 - 1e-6f &&
                uv.y <= cells[i].v1 + 1e-6f)
                return i;
        return std::nullopt;
    };
    for (const Case& c : Cases()) {
        if (!c.atlas) continue;
        SCOPED_TRACE(c.name);
        const MeshData mesh = c.make();
        int outside = 0, straddling = 0;
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const auto a = cellOf(mesh.vertices[mesh.indices[t]].uv), b = cellOf(mesh.vertices[mesh.indices[t + 1]].uv),
                       d = cellOf(mesh.vertices[mesh.indices[t + 2]].uv);
            // The empty case has to be tested first, because the comparison below reads the values
            // of all three. Comparing the first corner with the other two is enough to show that
            // all three agree.
            if (!a || !b || !d)
                ++outside;
            else if (*a != *b || *a != *d)
                ++straddling;
        }
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(straddling, 0);
    }
    // The cells do not overlap and stay inside the picture.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_GE(cells[i].u0, 0.0f);
        EXPECT_LE(cells[i].u1, 1.0f);
        // Starting at i + 1 takes each pair once, 120 pairs for 16 cells. Two rectangles are apart
        // as soon as one ends before the other begins on either axis, and a shared border counts
        // as apart.
        for (std::size_t j = i + 1; j < cells.size(); ++j)
            EXPECT_TRUE(cells[i].u1 <= cells[j].u0 || cells[j].u1 <= cells[i].u0 || cells[i].v1 <= cells[j].v0 ||
                        cells[j].v1 <= cells[i].v0);
    }
}

TEST(PropMeshes, LatheProfilesMakeSolidsOfTheRightVolumeOrHollowsWhenTheyTurnBack) {
    constexpr int N = 24;
    // A lathe with N steps makes a prism, not a true cylinder. For N = 24 the area is 12 * sin(15
    // degrees) = 3.106 instead of 3.142, and that 1.1 percent would already fail the 0.1 percent
    // tolerance below.
    const float polygon =
        0.5f * float(N) * std::sin(2.0f * std::numbers::pi_v<float> / float(N)); // area of the N-gon of radius 1
    // A solid cylinder of radius 0.1 and height 0.2: over the top, down the side, under the bottom.
    const LathePoint solid[] = {{0.0f, 0.2f}, {0.1f, 0.2f, true}, {0.1f, 0.0f, true}, {0.0f, 0.0f}};
    // The same with a well 0.05 wide and 0.1 deep in its top.
    const LathePoint cup[] = {{0.0f, 0.1f},       {0.05f, 0.1f, true}, {0.05f, 0.2f, true},
                              {0.1f, 0.2f, true}, {0.1f, 0.0f, true},  {0.0f, 0.0f}};
    // The span only views the arrays above, which outlive the loop. Expected volumes are about
    // 0.00621 for the solid and 0.00621 - 0.00078 = 0.00544 for the cup.
    struct Expect {
        const char* name;
        std::span<const LathePoint> profile;
        float volume;
    };
    for (const Expect& e : {Expect{"solid", solid, polygon * 0.01f * 0.2f},
                            Expect{"cup", cup, polygon * (0.01f * 0.2f - 0.0025f * 0.1f)}}) {
        const MeshData mesh = MakeLathe(e.profile, N);
        ExpectClosedOutwardSolids(e.name, mesh);
        // The same signed sum as in ExpectClosedOutwardSolids, which has just shown the mesh to be
        // closed; without that the sum would not be a volume.
        double volume = 0.0;
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3)
            volume += double(glm::dot(mesh.vertices[mesh.indices[t]].position,
                                      glm::cross(mesh.vertices[mesh.indices[t + 1]].position,
                                                 mesh.vertices[mesh.indices[t + 2]].position))) /
                      6.0;
        EXPECT_NEAR(volume, e.volume, e.volume * 1e-3) << e.name;
    }
}

TEST(PropMeshes, SeededBuildersRepeatTheirSeedAndVaryWithIt) {
    const MeshData a = MakeLogWall(2.0f, 2.0f, 7), b = MakeLogWall(2.0f, 2.0f, 7), c = MakeLogWall(2.0f, 2.0f, 8);
    // Has to stop the test on a mismatch, since the loop below indexes b with a's count.
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    bool same = true;
    for (std::size_t i = 0; i < a.vertices.size(); ++i)
        same = same && a.vertices[i].position == b.vertices[i].position;
    EXPECT_TRUE(same);
    // A different vertex count is difference enough. The loop then does not run at all, so c is
    // never read past its end.
    bool differs = a.vertices.size() != c.vertices.size();
    for (std::size_t i = 0; !differs && i < a.vertices.size(); ++i)
        differs = a.vertices[i].position != c.vertices[i].position;
    EXPECT_TRUE(differs);
}

TEST(PropMeshes, AtlasPictureHasItsCellsLookingDifferent) {
    const engine::Image atlas = MakePropAtlas(128, 3);
    ASSERT_EQ(atlas.width, 128);
    ASSERT_EQ(atlas.height, 128);
    // The mean colour of each cell: white enamel is light, soot is dark, red paint is red.
    auto mean = [&](const int(&cell)[2]) {
        // A cell is 128 / 4 = 32 pixels wide. Leaving 4 pixels off each side samples the inner 24
        // x 24, so row 1 reads y from 36 to 59 and neighbouring cells cannot bleed into the mean.
        Vector3 sum(0.0f);
        for (int y = cell[1] * 32 + 4; y < cell[1] * 32 + 28; ++y)
            for (int x = cell[0] * 32 + 4; x < cell[0] * 32 + 28; ++x)
                sum += Vector3(atlas.Pixel(x, y)[0], atlas.Pixel(x, y)[1], atlas.Pixel(x, y)[2]);
        return sum / (24.0f * 24.0f);
    };
    EXPECT_GT(mean(PropAtlas::ENAMEL_WHITE).y, 170.0f);
    EXPECT_LT(mean(PropAtlas::SOOT).y, 40.0f);
    const Vector3 red = mean(PropAtlas::PAINT_RED);
    // A ratio tests the hue whatever the brightness: with a mean green of 50, red has to be above
    // 90.
    EXPECT_GT(red.x, 1.8f * red.y);
}

} // namespace
} // namespace content
