#pragma once
// Meshes of the dugout and of everything in it: the log and plank walls, the roof, the table, the seats,
// the props the player clicks (knife, electric lamp, storm lantern, medicament pot) and the clutter that
// makes the place lived in. Low-poly, for a picture that ends up 144 rows high: a shape must read by its
// silhouette and its shading, not by small detail.
//
// The conventions of MeshLibrary.h hold here too (metres, outward winding, unit outward normals), and:
// - a prop stands on its origin: y = 0 is the surface it rests on, x and z are centred on its footprint;
// - every prop is one mesh drawn with one material. Props whose parts look different (a steel blade on a
//   leather handle) take their UVs inside the cells of the prop atlas (MakePropAtlas), so one renderer, one
//   collider and one outline cover the whole prop;
// - wall, floor and furniture meshes may take UVs beyond 1 where their texture repeats along them (those
//   textures are set to wrap);
// - every prop is built of closed solids, so that it has an inside and an outside everywhere.
// Every builder is a pure function of its arguments: the same seed gives the same mesh.
#include "engine/core/Math.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/MeshData.h"

#include <cstdint>
#include <span>

namespace content {

// ---- building blocks ----

// A point of the outline that a lathe turns about Y. Profiles run with the solid on their left as seen in
// the (radius, y) plane: down the outside, and back up the inside of anything hollow; a point at radius 0
// closes the surface on the axis.
struct LathePoint {
    float radius{0};
    float y{0};
    bool crease{false}; // a hard edge here instead of a smooth bend
};
// The solid of revolution of a profile of at least two points, `segments` (>= 3) around. u runs around,
// v along the profile.
[[nodiscard]] engine::MeshData MakeLathe(std::span<const LathePoint> profile, int segments);

// An upright prism: a convex outline in the XZ plane (x, z pairs, either turning direction) extruded from
// y = 0 to y = height, with hard edges.
[[nodiscard]] engine::MeshData MakePrism(std::span<const engine::Vector2> outline, float height);

// A rectangle of texture coordinates; v = 0 is the picture's top row.
struct UvRect {
    float u0{0}, v0{0}, u1{1}, v1{1};
};
// Maps every UV from [0, 1] into the rectangle.
void MapUv(engine::MeshData& mesh, const UvRect& rect);
// uv * scale + offset, for textures that repeat.
void ScaleUv(engine::MeshData& mesh, const engine::Vector2& scale, const engine::Vector2& offset = {0, 0});

// ---- the prop atlas ----

// The cells of the prop atlas: a 4 x 4 grid of materials, each a little uneven, so that the small props
// need one texture and one material between them.
namespace PropAtlas {
[[nodiscard]] UvRect Cell(int column, int row); // inset by a few texels so that filtering stays inside
inline constexpr int STEEL[2] = {0, 0};         // bright worn steel: a blade, wire
inline constexpr int DARK_STEEL[2] = {1, 0};    // blackened steel: gun barrel, lamp fittings
inline constexpr int BRASS[2] = {2, 0};
inline constexpr int LEATHER[2] = {3, 0};      // stacked leather washers of a knife handle
inline constexpr int DARK_WOOD[2] = {0, 1};    // rifle stock
inline constexpr int ENAMEL_WHITE[2] = {1, 1}; // chipped white enamel
inline constexpr int ENAMEL_GREEN[2] = {2, 1}; // the lamp shade's outside
inline constexpr int ENAMEL_DARK[2] = {3, 1};  // rims and lids
inline constexpr int CLAY[2] = {0, 2};
inline constexpr int PAINT_RED[2] = {1, 2};   // the storm lantern, worn to rust at the edges
inline constexpr int PAINT_OLIVE[2] = {2, 2}; // helmet, mug, tins
inline constexpr int BAKELITE[2] = {3, 2};    // lamp socket
inline constexpr int CABLE[2] = {0, 3};       // cloth-covered flex, rope
inline constexpr int PAPER[2] = {1, 3};
inline constexpr int WAX[2] = {2, 3};
inline constexpr int SOOT[2] = {3, 3}; // the burnt wick, the inside of a chimney
} // namespace PropAtlas
// The atlas picture, `size` texels square (at least 64; a multiple of 4 keeps the cells exact).
[[nodiscard]] engine::Image MakePropAtlas(int size, std::uint32_t seed);

// ---- the room ----

// One log along X, `length` long, centred on the origin, slightly uneven and tapering. Wood texture UVs: u
// along the log (one repeat a metre), v around it.
[[nodiscard]] engine::MeshData MakeLog(float radius, float length, std::uint32_t seed);
// A wall of logs stacked along X from y = 0 to about `height`, its room side in the plane z = 0 facing +Z.
[[nodiscard]] engine::MeshData MakeLogWall(float length, float height, std::uint32_t seed);
// Vertical boards side by side from x = -width/2 to width/2 and y = 0 to height, their faces at z = 0
// facing +Z (the boards lie behind, in z < 0), with small gaps between them and two battens across in front.
// Wood texture UVs, one plank of the texture on each board.
[[nodiscard]] engine::MeshData MakeBoardWall(float width, float height, std::uint32_t seed);
// A roof of logs running along Z, side by side across x in [-width/2, width/2], their undersides at y = 0,
// `length` long centred on z = 0.
[[nodiscard]] engine::MeshData MakeRoofLogs(float width, float length, std::uint32_t seed);
// A squared beam along X, hewn unevenly: size.x long, centred on the origin.
[[nodiscard]] engine::MeshData MakeBeam(const engine::Vector3& size, std::uint32_t seed);
// A filled sack of `size`, pillow-shaped and sagging, lying on y = 0.
[[nodiscard]] engine::MeshData MakeSandbag(const engine::Vector3& size, std::uint32_t seed);
// Bags laid in courses like bricks along X, from x = -length/2 to length/2 and y = 0 upward, `courses`
// high, their room side about z = 0 and their depth in z < 0.
[[nodiscard]] engine::MeshData MakeSandbagWall(float length, int courses, std::uint32_t seed);
// Boards laid side by side along Z on two runners, a walkway over the mud: width across X, length along Z.
[[nodiscard]] engine::MeshData MakeDuckboard(float width, float length, std::uint32_t seed);

// ---- furniture ----

// The table's top: one slab of planks (the wood texture's planks run along X), its upper face at y = 0.
[[nodiscard]] engine::MeshData MakeTableTop(const engine::Vector3& size);
// Legs, apron and stretchers of a table whose top (of topSize) lies with its upper face at `height`.
[[nodiscard]] engine::MeshData MakeTableFrame(const engine::Vector3& topSize, float height);
// A plank stool with splayed legs, seat at about 0.46 m.
[[nodiscard]] engine::MeshData MakeStool(std::uint32_t seed);
// A plank bunk against a wall: size across X, length along Z, top of its boards at size.y.
[[nodiscard]] engine::MeshData MakeBunk(const engine::Vector3& size);
// A wall shelf: a board on two brackets, its back at z = 0 and the board's top at y = 0.
[[nodiscard]] engine::MeshData MakeShelf(float length, float depth);
// A plank ammunition crate with end cleats and rope handles (wood texture), size about 0.6 x 0.3 x 0.32.
[[nodiscard]] engine::MeshData MakeAmmoCrate(const engine::Vector3& size);

// ---- props (atlas UVs) ----

// A combat knife lying flat, blade towards +X: steel blade with a fuller, brass guard, leather handle,
// steel pommel. About 0.29 m long.
[[nodiscard]] engine::MeshData MakeKnife();
// The electric lamp's enamel shade (green outside, white inside) with its socket and cable grip. The origin
// is where the cable holds it, on top; the shade hangs below, its rim about 0.12 m down.
[[nodiscard]] engine::MeshData MakeLampShade();
// The bulb that hangs in the shade, its origin at the socket (it reaches down to about -0.1 m); drawn with
// its own, glowing material (plain UVs).
[[nodiscard]] engine::MeshData MakeLampBulb();
// A storm lantern: fuel tank, burner and wick, side air tubes, wire guard, chimney cap and bail handle. The
// glass globe is not part of it (it is seen through; see LANTERN_GLOBE_*). About 0.3 m tall.
[[nodiscard]] engine::MeshData MakeStormLantern();
inline constexpr float LANTERN_GLOBE_CENTRE_Y = 0.125f; // where the glass globe sits in the lantern
inline constexpr float LANTERN_GLOBE_HEIGHT = 0.12f;
inline constexpr float LANTERN_GLOBE_RADIUS = 0.048f;
inline constexpr float LANTERN_WICK_Y = 0.085f; // the top of the wick, where the flame sits
// A small white enamel jar with a dark rim and a lid with a knob: the medicaments. About 0.11 m tall.
[[nodiscard]] engine::MeshData MakeMedicamentPot();
// A steel helmet lying on its rim, of no particular army: painted dome with a short flared brim.
[[nodiscard]] engine::MeshData MakeHelmet();
// A tin mug with a handle towards +X.
[[nodiscard]] engine::MeshData MakeMug();
// A tin can, paint worn.
[[nodiscard]] engine::MeshData MakeTin(float radius, float height);
// A stub of candle in a tin lid. The flame sits at CANDLE_WICK_Y.
[[nodiscard]] engine::MeshData MakeCandle();
inline constexpr float CANDLE_WICK_Y = 0.072f;
// A galvanised bucket, its bail handle dropped over one side.
[[nodiscard]] engine::MeshData MakeBucket();
// A bolt-action rifle lying along +Y (muzzle up, butt plate on y = 0), about 1.1 m long: wooden stock,
// blackened barrel and receiver, no markings.
[[nodiscard]] engine::MeshData MakeRifle();

// ---- cloth and paper (their own textures, plain UVs) ----

// A sheet of map pinned flat: front at z = 0 facing +Z, its picture upright on that face.
[[nodiscard]] engine::MeshData MakeMapSheet(float width, float height);
// A woollen blanket thrown over a bunk top of width x length (x, z): lies on y = 0 with folds and hangs
// down over the +X edge by `overhang`.
[[nodiscard]] engine::MeshData MakeBlanket(float width, float length, float overhang, std::uint32_t seed);
// A canvas haversack hanging by its strap from a peg at the origin, the bag about 0.3 m below it (canvas
// texture, plain UVs).
[[nodiscard]] engine::MeshData MakeHaversack();
// A canvas curtain hanging from y = height down to the floor across x in [-width/2, width/2], in folds about
// the plane z = 0.
[[nodiscard]] engine::MeshData MakeCurtain(float width, float height, std::uint32_t seed);

} // namespace content
