/*
 * Builds meshes with the content library's generators and checks their geometry numerically,
 * without drawing anything. Most tests hand a finished mesh to one shared checker, which looks at
 * indices, normals, texture coordinates, extents, winding and, for solids, that the surface
 * closes. The remaining tests cover what that checker cannot see: exact surface distance, normals
 * under uneven scale, transform order, index offsets after a merge and recomputed normals. The
 * outward check measures from the origin, so meshes given to it with that flag must be centred
 * there.
 */
#include "content/meshes/MeshLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace content {
namespace {

using engine::MeshData;
using engine::Vector3;

struct Primitive {
    std::string name;
    // Deferred, so that the mesh is generated inside the test loop, where a failure is already
    // tagged with the primitive's name.
    std::function<MeshData()> make;
    Vector3 extent; // expected full size of the bounding box
    bool closed;    // a watertight solid (every edge shared by exactly two triangles)
};

// Here t is the position of the triangle's first index, not the triangle's number. The result is
// not normalised: its length is twice the triangle's area, and its direction follows the winding,
// so corners (0,0,0), (0,0,1), (1,0,0) give +Y.
Vector3 TriangleNormal(const MeshData& mesh, std::size_t t) {
    const Vector3& a = mesh.vertices[mesh.indices[t]].position;
    const Vector3& b = mesh.vertices[mesh.indices[t + 1]].position;
    const Vector3& c = mesh.vertices[mesh.indices[t + 2]].position;
    return glm::cross(b - a, c - a);
}

Vector3 Centroid(const MeshData& mesh, std::size_t t) {
    return (mesh.vertices[mesh.indices[t]].position + mesh.vertices[mesh.indices[t + 1]].position +
            mesh.vertices[mesh.indices[t + 2]].position) /
           3.0f;
}

// Positions welded on a fine grid, so that seam duplicates count as one point.
std::tuple<long, long, long> Key(const Vector3& p) {
    // Rounds to steps of 0.0001, so 0.5 becomes 5000, and a seam coordinate that comes out as
    // -0.0000002 instead of 0 still gets the key 0.
    return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
}

// Checks every property a renderer and a ray caster rely on. For closed solids, each directed edge must
// appear once and its reverse once: that is what consistent winding over a watertight surface means.
void ExpectWellFormed(const MeshData& mesh, const Vector3& extent, bool closed, bool outwardFromCentre) {
    // A failed ASSERT leaves only this helper, which must therefore return void. These checks come
    // first because the code below reads vertices through the indices unchecked.
    ASSERT_FALSE(mesh.Empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (std::uint32_t index : mesh.indices)
        ASSERT_LT(index, mesh.vertices.size());

    Vector3 lo(1e9f), hi(-1e9f);
    for (const engine::Vertex& v : mesh.vertices) {
        lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        EXPECT_GE(v.uv.x, 0.0f);
        EXPECT_LE(v.uv.x, 1.0f);
        EXPECT_GE(v.uv.y, 0.0f);
        EXPECT_LE(v.uv.y, 1.0f);
        // A vertex at the origin has no outward direction, so it is passed over.
        if (outwardFromCentre && glm::length(v.position) > 1e-5f) {
            EXPECT_GT(glm::dot(v.normal, v.position), 0.0f);
        }
    }
    EXPECT_NEAR(hi.x - lo.x, extent.x, 1e-4f);
    EXPECT_NEAR(hi.y - lo.y, extent.y, 1e-4f);
    EXPECT_NEAR(hi.z - lo.z, extent.z, 1e-4f);
    const Vector3 centre = (lo + hi) * 0.5f;

    std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vector3 n = TriangleNormal(mesh, t);
        // Must precede the winding checks: a triangle with no area has no direction to compare.
        ASSERT_GT(glm::length(n), 1e-10f) << "degenerate triangle " << t / 3;
        // The winding agrees with the vertex normals...
        for (int k = 0; k < 3; ++k)
            EXPECT_GT(glm::dot(n, mesh.vertices[mesh.indices[t + k]].normal), 0.0f);
        // ...and both face out of the solid.
        if (outwardFromCentre) {
            EXPECT_GT(glm::dot(n, Centroid(mesh, t) - centre), 0.0f) << "triangle " << t / 3;
        }
        for (int k = 0; k < 3; ++k) {
            // The modulo closes the triangle: corners 0 to 1, 1 to 2, 2 to 0. Neighbours (a,b,c)
            // and (c,b,d) cross their shared edge as b to c and c to b, so consistent winding
            // gives each direction once.
            const auto a = Key(mesh.vertices[mesh.indices[t + k]].position);
            const auto b = Key(mesh.vertices[mesh.indices[t + (k + 1) % 3]].position);
            ++edges[{a, b}];
        }
    }
    if (closed) {
        for (const auto& [edge, count] : edges) {
            // A flipped triangle repeats a direction its neighbour already used, while a hole
            // leaves an edge with no reverse.
            ASSERT_EQ(count, 1) << "an edge is used twice in the same direction";
            const auto reverse = edges.find({edge.second, edge.first});
            ASSERT_NE(reverse, edges.end()) << "an open edge";
        }
    }
}

TEST(MeshLibrary, EveryPrimitiveIsWellFormedAndFacesOutward) {
    // Extents follow from the arguments. The three-sided pipe is a triangle in a circle of radius
    // 0.5: its side is 0.5 * sqrt(3), about 0.866, and its height 0.75. A capsule's height
    // includes its caps, so 0.2 with radius 0.5 grows to a sphere 1.0 tall. The oversized radius
    // of 5 must leave the slab's extents alone.
    const std::vector<Primitive> primitives = {
        {"box",
         [] {
             return MakeBox({1.0f, 2.0f, 0.5f});
         },
         {1.0f, 2.0f, 0.5f},
         true},
        {"rounded box",
         [] {
             return MakeRoundedBox({1.0f, 0.4f, 0.6f}, 0.1f, 4);
         },
         {1.0f, 0.4f, 0.6f},
         true},
        {"rounded box, odd segments",
         [] {
             return MakeRoundedBox({1.0f, 1.0f, 1.0f}, 0.2f, 3);
         },
         {1, 1, 1},
         true},
        {"rounded box, radius clamped to a slab",
         [] {
             return MakeRoundedBox({1.0f, 0.2f, 1.0f}, 5.0f, 6);
         },
         {1.0f, 0.2f, 1.0f},
         true},
        {"rounded box, no radius",
         [] {
             return MakeRoundedBox({1, 1, 1}, 0.0f, 4);
         },
         {1, 1, 1},
         true},
        {"cylinder", [] { return MakeCylinder(0.5f, 2.0f, 12, true); }, {1.0f, 2.0f, 1.0f}, true},
        {"pipe", [] { return MakeCylinder(0.5f, 2.0f, 3, false); }, {0.5f * std::sqrt(3.0f), 2.0f, 0.75f}, false},
        {"sphere", [] { return MakeSphere(0.5f, 8, 16); }, {1.0f, 1.0f, 1.0f}, true},
        {"coarse sphere", [] { return MakeSphere(1.0f, 2, 4); }, {2.0f, 2.0f, 2.0f}, true},
        {"capsule", [] { return MakeCapsule(0.25f, 1.5f, 4, 12); }, {0.5f, 1.5f, 0.5f}, true},
        {"capsule of a sphere's height", [] { return MakeCapsule(0.5f, 0.2f, 3, 8); }, {1.0f, 1.0f, 1.0f}, true},
    };
    for (const Primitive& p : primitives) {
        SCOPED_TRACE(p.name);
        ExpectWellFormed(p.make(), p.extent, p.closed, true);
    }
}

TEST(MeshLibrary, PlaneFacesUpWithOneQuadPerSubdivision) {
    const MeshData plane = MakePlane(2.0f, 1.0f, 4);
    // Both flags are off: the rim edges have no reverse, and in a flat mesh the line from centre
    // to centroid is at right angles to the normal, giving a dot product of 0.
    ExpectWellFormed(plane, {2.0f, 0.0f, 1.0f}, false, false);
    EXPECT_EQ(plane.indices.size(), 4u * 4u * 6u);
    for (std::size_t t = 0; t < plane.indices.size(); t += 3)
        EXPECT_GT(TriangleNormal(plane, t).y, 0.0f);
}

TEST(MeshLibrary, SphereAndRoundedBoxLieOnTheirSurfaces) {
    for (const engine::Vertex& v : MakeSphere(0.7f, 6, 9).vertices) {
        EXPECT_NEAR(glm::length(v.position), 0.7f, 1e-5f);
        EXPECT_NEAR(glm::dot(v.normal, glm::normalize(v.position)), 1.0f, 1e-5f);
    }
    // Every point of a rounded box sits at the radius from the inner box it rounds.
    const Vector3 half(0.5f, 0.3f, 0.4f), inner = half - Vector3(0.1f);
    // Clamping finds the nearest point of the inner box, whose half size is (0.4, 0.2, 0.3). The
    // face point (0.5, 0, 0) clamps to (0.4, 0, 0), which is 0.1 away, and the same distance must
    // hold on edges and corners.
    for (const engine::Vertex& v : MakeRoundedBox(half * 2.0f, 0.1f, 6).vertices)
        EXPECT_NEAR(glm::length(v.position - glm::clamp(v.position, -inner, inner)), 0.1f, 1e-5f);
}

TEST(MeshLibrary, NonUniformScaleKeepsNormalsPerpendicularToTheSurface) {
    // On an ellipsoid with semi-axes (a, b, c) the true normal is along (x/a^2, y/b^2, z/c^2); scaling the
    // sphere's normals like positions would get this wrong.
    const Vector3 scale(2.0f, 1.0f, 0.5f);
    const MeshData ellipsoid = Scaled(MakeSphere(1.0f, 8, 12), scale);
    for (const engine::Vertex& v : ellipsoid.vertices) {
        // The sphere point (0.6, 0.8, 0) moves to (1.2, 0.8, 0), and dividing by the squared scale
        // gives the direction (0.3, 0.8, 0).
        const Vector3 expected = glm::normalize(v.position / (scale * scale));
        EXPECT_NEAR(glm::dot(v.normal, expected), 1.0f, 1e-4f);
    }
    ExpectWellFormed(ellipsoid, {4.0f, 2.0f, 1.0f}, true, true);
}

TEST(MeshLibrary, MirroringKeepsTrianglesFacingOutward) {
    // A negative scale on one axis reverses the winding, so the triangles' corner order has to be
    // swapped as well, or their normals would point inward.
    const MeshData mirrored = Scaled(MakeCapsule(0.3f, 1.0f, 3, 8), {-1.0f, 1.0f, 1.0f});
    ExpectWellFormed(mirrored, {0.6f, 1.0f, 0.6f}, true, true);
}

TEST(MeshLibrary, TransformAppliesScaleThenRotationThenTranslation) {
    const engine::Quaternion quarterTurnAboutY = glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0));
    // Turning before scaling would give 1 x 1 x 6 instead of 3 x 1 x 2, so the extents reveal the
    // order.
    const MeshData box =
        Transformed(MakeBox({2.0f, 1.0f, 1.0f}), {0.0f, 5.0f, 0.0f}, quarterTurnAboutY, {1.0f, 1.0f, 3.0f});
    Vector3 lo(1e9f), hi(-1e9f);
    for (const engine::Vertex& v : box.vertices)
        lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    // Scaled to 2 x 1 x 3, turned so X and Z swap extents, lifted by 5.
    EXPECT_NEAR(hi.x - lo.x, 3.0f, 1e-4f);
    EXPECT_NEAR(hi.z - lo.z, 2.0f, 1e-4f);
    EXPECT_NEAR((hi.y + lo.y) * 0.5f, 5.0f, 1e-4f);
    // Brought back to the origin, from which the outward check measures.
    const MeshData atOrigin = Translated(box, {0.0f, -5.0f, 0.0f});
    ExpectWellFormed(atOrigin, {3.0f, 1.0f, 2.0f}, true, true);
}

TEST(MeshLibrary, MergeOffsetsIndicesOfEachPart) {
    // The parts lie wholly on opposite sides of x = 0, so a vertex's sign tells which part it came
    // from.
    const MeshData a = Translated(MakeBox({1, 1, 1}), {-3, 0, 0});
    const MeshData b = Translated(MakeSphere(0.5f, 4, 6), {3, 0, 0});
    const MeshData merged = Merge({a, b});
    ASSERT_EQ(merged.vertices.size(), a.vertices.size() + b.vertices.size());
    ASSERT_EQ(merged.indices.size(), a.indices.size() + b.indices.size());
    // Each triangle stays within its own part: all its corners on the same side of x = 0.
    for (std::size_t t = 0; t < merged.indices.size(); t += 3) {
        const bool left = merged.vertices[merged.indices[t]].position.x < 0.0f;
        for (int k = 1; k < 3; ++k)
            EXPECT_EQ(merged.vertices[merged.indices[t + k]].position.x < 0.0f, left);
        // The first part's triangles come first. Without the offset, the second part's indices
        // would point into the first part's vertices and land on the left.
        EXPECT_EQ(t < a.indices.size(), left);
    }
}

TEST(MeshLibrary, RecomputedNormalsMatchTheGeneratedOnes) {
    MeshData sphere = MakeSphere(1.0f, 12, 16);
    RecomputeNormals(sphere);
    // A dot product of 0.97 allows about 14 degrees, since normals rebuilt from flat triangles
    // only approximate the sphere's.
    for (const engine::Vertex& v : sphere.vertices)
        EXPECT_GT(glm::dot(v.normal, glm::normalize(v.position)), 0.97f);
    MeshData box = MakeBox({1, 2, 3});
    // Copied first because the recomputation changes the mesh in place.
    const MeshData original = box;
    RecomputeNormals(box);
    // The tight tolerance demands hard edges: a corner normal averaged equally over three faces
    // would give only about 0.58.
    for (std::size_t i = 0; i < box.vertices.size(); ++i)
        EXPECT_NEAR(glm::dot(box.vertices[i].normal, original.vertices[i].normal), 1.0f, 1e-5f);
}

} // namespace
} // namespace content
