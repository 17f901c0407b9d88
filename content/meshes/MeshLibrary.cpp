/*
 * Builds indexed triangle meshes for simple solids and then moves, joins or relights them.
 * Flat-sided shapes go through one grid emitter that lays out a face at a time, and round ones go
 * through a lathe emitter that turns rows of radius and height about Y, with discs added for caps.
 * Each emitter appends to the mesh it is given and numbers its triangles from the vertex count it
 * finds, so several calls can fill one mesh. The transform helpers take a mesh by value and return
 * the changed one. Nothing is shared between calls.
 */
#include "content/meshes/MeshLibrary.h"

#include "engine/core/Log.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace content {
namespace {

using engine::MeshData;
using engine::Vector2;
using engine::Vector3;
using engine::Vertex;

constexpr float PI = std::numbers::pi_v<float>;

// One face of a box, seen from outside: u and v span it and cross(u, v) = normal.
struct Face {
    Vector3 normal, u, v;
};

// The order matters in one place: MakePlane takes entry 2, the +Y face, by its index. The sign of
// u and v also sets which way a picture reads on each face.
constexpr Face BOX_FACES[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Half the extent of a box along a signed coordinate axis. With u = (0, 0, -1) and half sizes (1,
// 2, 3) it gives 3, so the signs in BOX_FACES never make a length negative.
float AbsDot(const Vector3& axis, const Vector3& halfSize) {
    return std::abs(axis.x) * halfSize.x + std::abs(axis.y) * halfSize.y + std::abs(axis.z) * halfSize.z;
}

// Emits a grid of quads over one face. `cu` and `cv` are increasing coordinates along u and v from -half
// to +half; `shape` maps a point of the flat face to its final position and normal.
template <class Shape>
void EmitFaceGrid(MeshData& mesh, const Face& face, float halfN, float halfU, float halfV, const std::vector<float>& cu,
                  const std::vector<float>& cv, Shape shape) {
    // Taken before any vertex is added, so that the indices below point at this face and not at
    // the faces emitted earlier.
    const auto base = std::uint32_t(mesh.vertices.size());
    const auto columns = std::uint32_t(cu.size());
    for (float b : cv) {
        for (float a : cu) {
            Vertex vertex;
            const Vector3 flat = face.normal * halfN + face.u * a + face.v * b;
            shape(flat, face.normal, vertex.position, vertex.normal);
            // UVs come from the flat coordinates, not from the shaped position, so rounding an
            // edge does not shift the picture. With halfU = 2, a = -2 gives u = 0 and a = 1 gives
            // u = 0.75.
            vertex.uv = {(a + halfU) / (2.0f * halfU), (b + halfV) / (2.0f * halfV)};
            mesh.vertices.push_back(vertex);
        }
    }
    for (std::uint32_t j = 0; j + 1 < cv.size(); ++j) {
        for (std::uint32_t i = 0; i + 1 < columns; ++i) {
            // Corners are numbered along u first, then v. Both triangles run i00, then along u,
            // then along v, and since cross(u, v) is the face normal they wind outward on all six
            // faces.
            const std::uint32_t i00 = base + j * columns + i, i10 = i00 + 1, i01 = i00 + columns, i11 = i01 + 1;
            mesh.indices.insert(mesh.indices.end(), {i00, i10, i11, i00, i11, i01});
        }
    }
}

// One ring of a surface of revolution about Y: radius and height of the ring, the outward normal in the
// (radial, up) plane, and the v coordinate.
struct LatheRow {
    float radius, y, normalRadial, normalUp, v;
};

// A surface of revolution from the top row down. Triangles that collapse at a pole (radius 0) are left
// out rather than emitted with zero area.
void EmitLathe(MeshData& mesh, const std::vector<LatheRow>& rows, int segments) {
    const auto base = std::uint32_t(mesh.vertices.size());
    // One column more than there are segments: the first and last lie at the same place but carry
    // u = 0 and u = 1, so the texture closes without running backwards over the last segment.
    const auto columns = std::uint32_t(segments + 1);
    for (const LatheRow& row : rows) {
        for (int i = 0; i <= segments; ++i) {
            // Around from +Z towards +X: with rows going down, this keeps the winding outward.
            const float angle = 2.0f * PI * float(i) / float(segments);
            // The closing column uses exact values because the sine of a float 2 * PI is not quite
            // zero; otherwise the seam would open by a rounding error.
            const float s = i == segments ? 0.0f : std::sin(angle), c = i == segments ? 1.0f : std::cos(angle);
            Vertex vertex;
            vertex.position = {row.radius * s, row.y, row.radius * c};
            vertex.normal = glm::normalize(Vector3(row.normalRadial * s, row.normalUp, row.normalRadial * c));
            vertex.uv = {float(i) / float(segments), row.v};
            mesh.vertices.push_back(vertex);
        }
    }
    for (std::uint32_t j = 0; j + 1 < rows.size(); ++j) {
        // At a pole all the points of a row coincide. The triangle (b0, b1, t1) has an edge on the
        // lower row and collapses at a bottom pole; (b0, t1, t0) has one on the upper row and
        // collapses at a top pole.
        const bool topPole = rows[j].radius <= 0.0f, bottomPole = rows[j + 1].radius <= 0.0f;
        // This happens in MakeCapsule when the height leaves no straight part: both hemispheres
        // then contribute the same equator row.
        if (rows[j].y == rows[j + 1].y && rows[j].radius == rows[j + 1].radius) continue; // a band of no height
        for (std::uint32_t i = 0; i < std::uint32_t(segments); ++i) {
            const std::uint32_t t0 = base + j * columns + i, t1 = t0 + 1, b0 = t0 + columns, b1 = b0 + 1;
            if (!bottomPole) mesh.indices.insert(mesh.indices.end(), {b0, b1, t1});
            if (!topPole) mesh.indices.insert(mesh.indices.end(), {b0, t1, t0});
        }
    }
}

// A flat disc facing +Y or -Y at height y, with UVs mapping the disc into the unit square.
void EmitCap(MeshData& mesh, float radius, float y, bool up, int segments) {
    // The cap has its own centre and rim vertices instead of sharing those of the side, so its
    // flat normal meets the side's radial one in a hard edge.
    const auto centre = std::uint32_t(mesh.vertices.size());
    const Vector3 normal = up ? Vector3(0, 1, 0) : Vector3(0, -1, 0);
    mesh.vertices.push_back({{0, y, 0}, normal, {0.5f, 0.5f}});
    for (int i = 0; i <= segments; ++i) {
        const float angle = 2.0f * PI * float(i) / float(segments);
        const float s = i == segments ? 0.0f : std::sin(angle), c = i == segments ? 1.0f : std::cos(angle);
        mesh.vertices.push_back({{radius * s, y, radius * c}, normal, {0.5f + 0.5f * s, 0.5f + 0.5f * c}});
    }
    for (std::uint32_t i = 0; i < std::uint32_t(segments); ++i) {
        const std::uint32_t a = centre + 1 + i, b = a + 1;
        // The rim runs from +Z towards +X, so centre, a, b turns to face +Y. The lower cap swaps
        // the last two to face -Y.
        if (up)
            mesh.indices.insert(mesh.indices.end(), {centre, a, b});
        else
            mesh.indices.insert(mesh.indices.end(), {centre, b, a});
    }
}

// Coordinates across one axis of a rounded box face: flat in the middle, then steps whose projection onto
// the rounding radius are equal angles up to 45 degrees (the other half of the edge's arc belongs to the
// neighbouring face).
std::vector<float> RoundedAxis(float half, float radius, int halfSteps) {
    // Example: half = 1, radius = 0.2 and halfSteps = 2 give inner = 0.8 and one middle step at
    // 0.8 + 0.2 * tan(22.5 degrees) = 0.883, so the result is -1, -0.883, -0.8, 0.8, 0.883, 1.
    const float inner = half - radius;
    std::vector<float> positive;
    if (inner > 0.0f) positive.push_back(inner);
    // The last step is set to `half` itself rather than computed, so that neighbouring faces end
    // on the same edge without a crack.
    for (int k = 1; k <= halfSteps; ++k)
        positive.push_back(k == halfSteps ? half : inner + radius * std::tan(0.25f * PI * float(k) / float(halfSteps)));
    std::vector<float> coords;
    for (auto it = positive.rbegin(); it != positive.rend(); ++it)
        coords.push_back(-*it);
    // When the radius takes up the whole half side there is no flat middle, and a single 0 stands
    // in for the pair at -inner and +inner, which would coincide.
    if (inner <= 0.0f) coords.push_back(0.0f);
    coords.insert(coords.end(), positive.begin(), positive.end());
    return coords;
}

} // namespace

MeshData MakeBox(const Vector3& size) {
    const Vector3 half = glm::abs(size) * 0.5f;
    MeshData mesh;
    for (const Face& face : BOX_FACES) {
        const float hu = AbsDot(face.u, half), hv = AbsDot(face.v, half);
        EmitFaceGrid(mesh, face, AbsDot(face.normal, half), hu, hv, {-hu, hu}, {-hv, hv},
                     [](const Vector3& flat, const Vector3& n, Vector3& position, Vector3& normal) {
                         position = flat;
                         normal = n;
                     });
    }
    return mesh;
}

MeshData MakeRoundedBox(const Vector3& size, float radius, int segments) {
    const Vector3 half = glm::abs(size) * 0.5f;
    radius = std::clamp(std::abs(radius), 0.0f, std::min({half.x, half.y, half.z}));
    // With almost no radius the rounding below would normalise a vector of nearly zero length, so
    // the plain box is returned instead.
    if (radius <= 1e-6f) return MakeBox(size);
    // Each face carries half of an edge's arc, so an odd count rounds up: segments = 3 gives 2
    // steps per face and 4 around the edge.
    const int halfSteps = std::max(1, (segments + 1) / 2);
    const Vector3 inner = half - Vector3(radius);
    MeshData mesh;
    for (const Face& face : BOX_FACES) {
        const float hu = AbsDot(face.u, half), hv = AbsDot(face.v, half);
        EmitFaceGrid(mesh, face, AbsDot(face.normal, half), hu, hv, RoundedAxis(hu, radius, halfSteps),
                     RoundedAxis(hv, radius, halfSteps),
                     [&](const Vector3& flat, const Vector3&, Vector3& position, Vector3& normal) {
                         // Push the point out from the nearest point of the inner box: flat middles stay
                         // flat, edges become quarter cylinders and corners sphere octants.
                         const Vector3 core = glm::clamp(flat, -inner, inner);
                         // `flat` lies on the outer face, which is `radius` beyond the inner box,
                         // so the difference is at least that long and can be normalised. A corner
                         // at (1, 1, 1) with radius 0.2 has its core at 0.8 on each axis and ends
                         // at about 0.915.
                         normal = glm::normalize(flat - core);
                         position = core + normal * radius;
                     });
    }
    return mesh;
}

MeshData MakeCylinder(float radius, float height, int segments, bool capped) {
    radius = std::abs(radius);
    const float half = std::abs(height) * 0.5f;
    segments = std::max(segments, 3);
    MeshData mesh;
    // Two rows with the same purely radial normal make the side smooth around and straight up. v
    // is 1 at the top and 0 at the bottom.
    EmitLathe(mesh, {{radius, half, 1, 0, 1}, {radius, -half, 1, 0, 0}}, segments);
    if (capped) {
        EmitCap(mesh, radius, half, true, segments);
        EmitCap(mesh, radius, -half, false, segments);
    }
    return mesh;
}

MeshData MakeSphere(float radius, int rings, int segments) {
    radius = std::abs(radius);
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    std::vector<LatheRow> rows;
    for (int j = 0; j <= rings; ++j) {
        const float theta = PI * float(j) / float(rings);
        // The sine of a float PI is not exactly zero. Forcing it at both ends puts the poles on
        // the axis and lets EmitLathe recognise them by radius <= 0.
        const float s = (j == 0 || j == rings) ? 0.0f : std::sin(theta), c = std::cos(theta);
        rows.push_back({radius * s, radius * c, s, c, 1.0f - float(j) / float(rings)});
    }
    MeshData mesh;
    EmitLathe(mesh, rows, segments);
    return mesh;
}

MeshData MakeCapsule(float radius, float height, int rings, int segments) {
    radius = std::abs(radius);
    rings = std::max(rings, 1);
    segments = std::max(segments, 3);
    // A height below the diameter is raised to it: radius 0.3 with height 0.5 gives total 0.6 and
    // offset 0, a sphere. Radius 0.5 with height 2 gives offset 0.5.
    const float total = std::max(std::abs(height), 2.0f * radius);
    const float offset = total * 0.5f - radius; // centre height of the top hemisphere
    std::vector<LatheRow> rows;
    auto addRow = [&](float theta, float centreY, bool pole) {
        const float s = pole ? 0.0f : std::sin(theta), c = std::cos(theta);
        const float y = centreY + radius * c;
        // v is the share of the total height, so the picture is not squeezed into the hemispheres.
        // A capsule of no size takes 0.5 instead of dividing by zero.
        rows.push_back({radius * s, y, s, c, total > 0.0f ? (y + total * 0.5f) / total : 0.5f});
    };
    for (int j = 0; j <= rings; ++j)
        addRow(0.5f * PI * float(j) / float(rings), offset, j == 0);
    // This hemisphere starts with an equator row of its own. The band between the two equators is
    // the capsule's straight side.
    for (int j = 0; j <= rings; ++j)
        addRow(0.5f * PI * (1.0f + float(j) / float(rings)), -offset, j == rings);
    MeshData mesh;
    EmitLathe(mesh, rows, segments);
    return mesh;
}

MeshData MakePlane(float width, float depth, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    const float hu = std::abs(width) * 0.5f, hv = std::abs(depth) * 0.5f;
    std::vector<float> cu, cv;
    for (int i = 0; i <= subdivisions; ++i) {
        const float t = float(i) / float(subdivisions);
        cu.push_back(-hu + 2.0f * hu * t);
        cv.push_back(-hv + 2.0f * hv * t);
    }
    MeshData mesh;
    // The +Y face at distance 0 from the origin. Its v axis points to -Z, so v = 0 lies along the
    // +Z edge of the plane.
    EmitFaceGrid(mesh, BOX_FACES[2], 0.0f, hu, hv, cu, cv,
                 [](const Vector3& flat, const Vector3& n, Vector3& position, Vector3& normal) {
                     position = flat;
                     normal = n;
                 });
    return mesh;
}

MeshData Transformed(MeshData mesh, const engine::Matrix4& matrix) {
    const glm::mat3 linear(matrix);
    const float determinant = glm::determinant(linear);
    // The determinant is the product of the scales, so a uniform scale below about 0.0001 already
    // counts as flat. The mesh then comes back without the translation or rotation as well.
    if (std::abs(determinant) < 1e-12f) {
        engine::Log::Warning("mesh transform flattens the mesh (determinant {}); mesh left unchanged", determinant);
        return mesh;
    }
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    for (Vertex& vertex : mesh.vertices) {
        vertex.position = Vector3(matrix * engine::Vector4(vertex.position, 1.0f));
        const Vector3 n = normalMatrix * vertex.normal;
        const float length = std::sqrt(Dot(n, n));
        // A zero normal has no direction to keep and stays as it is instead of becoming NaN.
        if (length > 0.0f) vertex.normal = n / length;
    }
    if (determinant < 0.0f) // a mirror turns every triangle inside out unless its winding is reversed
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
            std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
    return mesh;
}

MeshData Transformed(MeshData mesh, const Vector3& translation, const engine::Quaternion& rotation,
                     const Vector3& scale) {
    const engine::Matrix4 matrix = glm::translate(engine::Matrix4(1.0f), translation) * glm::mat4_cast(rotation) *
                                   glm::scale(engine::Matrix4(1.0f), scale);
    return Transformed(std::move(mesh), matrix);
}

MeshData Translated(MeshData mesh, const Vector3& offset) {
    // A shift changes neither normals nor winding, so this skips the matrix work of Transformed.
    for (Vertex& vertex : mesh.vertices)
        vertex.position += offset;
    return mesh;
}

MeshData Rotated(MeshData mesh, const engine::Quaternion& rotation) {
    return Transformed(std::move(mesh), glm::mat4_cast(rotation));
}

MeshData Scaled(MeshData mesh, const Vector3& scale) {
    return Transformed(std::move(mesh), glm::scale(engine::Matrix4(1.0f), scale));
}

void Append(MeshData& into, const MeshData& part) {
    // Read before the insert below: with 24 vertices already in `into`, index 3 of `part` becomes
    // 27. `part` must be a different mesh, because it is read while `into` grows.
    const auto base = std::uint32_t(into.vertices.size());
    into.vertices.insert(into.vertices.end(), part.vertices.begin(), part.vertices.end());
    into.indices.reserve(into.indices.size() + part.indices.size());
    for (std::uint32_t index : part.indices)
        into.indices.push_back(base + index);
}

MeshData Merge(std::span<const MeshData> parts) {
    MeshData mesh;
    std::size_t vertices = 0, indices = 0;
    // Counting first lets both arrays be allocated once, however many parts there are. No parts
    // give an empty mesh.
    for (const MeshData& part : parts)
        vertices += part.vertices.size(), indices += part.indices.size();
    mesh.vertices.reserve(vertices);
    mesh.indices.reserve(indices);
    for (const MeshData& part : parts)
        Append(mesh, part);
    return mesh;
}

MeshData Merge(std::initializer_list<MeshData> parts) {
    return Merge(std::span<const MeshData>(parts.begin(), parts.size()));
}

void RecomputeNormals(MeshData& mesh) {
    std::vector<Vector3> sums(mesh.vertices.size(), Vector3(0.0f));
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        // A triangle that names a vertex the mesh does not have is left out of the sums instead of
        // reading past the end.
        if (a >= sums.size() || b >= sums.size() || c >= sums.size()) continue;
        // The cross product's length is twice the triangle's area, which weights big faces more.
        const Vector3 n = glm::cross(mesh.vertices[b].position - mesh.vertices[a].position,
                                     mesh.vertices[c].position - mesh.vertices[a].position);
        sums[a] += n, sums[b] += n, sums[c] += n;
    }
    for (std::size_t i = 0; i < sums.size(); ++i) {
        const float length = std::sqrt(Dot(sums[i], sums[i]));
        // A vertex that no triangle uses, or whose faces cancel out, keeps the normal it had.
        if (length > 0.0f) mesh.vertices[i].normal = sums[i] / length;
    }
}

} // namespace content
