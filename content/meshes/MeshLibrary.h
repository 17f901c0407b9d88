#pragma once
// Procedural meshes: the primitives every prop is built from, and the helpers that place and join them.
//
// Conventions of every generator here:
// - centred on the origin, metres; a cylinder or capsule stands along +Y, a plane lies in XZ facing +Y;
// - for each triangle (a, b, c), cross(b - a, c - a) points out of the solid (right-hand rule). The world
//   is left-handed (+Z forward) and the camera's view matrix mirrors Z, so on screen these triangles turn
//   clockwise: the renderer's front face is GL_CW, not GL's default;
// - vertex normals are unit length and point outward; UVs lie in [0, 1], u along the first named axis of
//   a face, v along the second. Seams duplicate vertices so that UVs and hard edges stay exact.
// Counts below their minimum are raised to it, sizes are taken as absolute values.
#include "engine/core/Math.h"
#include "engine/gfx/MeshData.h"

#include <span>

namespace content {

// A box of the given full size; 24 vertices so each face has flat normals and its own 0..1 UVs.
[[nodiscard]] engine::MeshData MakeBox(const engine::Vector3& size);
// A box whose edges and corners are rounded with the given radius (clamped to half the smallest side).
// `segments` is the number of steps around each rounded edge's quarter circle (rounded up to even, >= 2).
[[nodiscard]] engine::MeshData MakeRoundedBox(const engine::Vector3& size, float radius, int segments);
// A cylinder along Y from -height/2 to +height/2; `segments` >= 3 around; caps optional (a pipe when not).
[[nodiscard]] engine::MeshData MakeCylinder(float radius, float height, int segments, bool capped = true);
// A UV sphere: `rings` >= 2 bands from pole to pole, `segments` >= 3 around.
[[nodiscard]] engine::MeshData MakeSphere(float radius, int rings, int segments);
// A capsule along Y whose total height (hemispheres included) is at least 2 * radius.
// `rings` >= 1 bands per hemisphere, `segments` >= 3 around.
[[nodiscard]] engine::MeshData MakeCapsule(float radius, float height, int rings, int segments);
// A plane in XZ facing +Y, `subdivisions` >= 1 quads along each side.
[[nodiscard]] engine::MeshData MakePlane(float width, float depth, int subdivisions);

// Applies an affine matrix to positions; normals go through the inverse transpose (correct under
// non-uniform scale) and are renormalised; a mirroring matrix also reverses the winding so triangles keep
// facing out.
[[nodiscard]] engine::MeshData Transformed(engine::MeshData mesh, const engine::Matrix4& matrix);
// Scale, then rotate, then translate: the order a Transform applies its pose.
[[nodiscard]] engine::MeshData Transformed(engine::MeshData mesh, const engine::Vector3& translation,
                                           const engine::Quaternion& rotation = engine::Quaternion(1, 0, 0, 0),
                                           const engine::Vector3& scale = engine::Vector3(1.0f));
[[nodiscard]] engine::MeshData Translated(engine::MeshData mesh, const engine::Vector3& offset);
[[nodiscard]] engine::MeshData Rotated(engine::MeshData mesh, const engine::Quaternion& rotation);
[[nodiscard]] engine::MeshData Scaled(engine::MeshData mesh, const engine::Vector3& scale);

// Appends `part` to `into`, offsetting its indices.
void Append(engine::MeshData& into, const engine::MeshData& part);
// One mesh holding every part, in order (a figure built from primitives draws in one call).
[[nodiscard]] engine::MeshData Merge(std::span<const engine::MeshData> parts);
[[nodiscard]] engine::MeshData Merge(std::initializer_list<engine::MeshData> parts);

// Replaces every vertex normal with the area-weighted average of the faces that use the vertex. Vertices
// split at seams stay split, so hard edges stay hard.
void RecomputeNormals(engine::MeshData& mesh);

} // namespace content
