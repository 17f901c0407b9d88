#pragma once
// Procedural pictures for the dugout: the materials (wood, cloth, canvas, metal, plain noise, trodden earth),
// which tile (the right edge continues into the left and the bottom into the top), and the room's single
// pictures (the map on the wall, the lantern's glass, the soft shadow under things). Every generator is a
// pure function of its arguments: the same ones give the same bytes on every run and machine. The asset
// generator writes them all under Resources/Textures (AssetCatalog.h); the helpers they are drawn with
// (noise, hashes, colours) are in Procedural.h.
#include "engine/gfx/Image.h"

#include <cstdint>

namespace content {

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
// Trodden earth: dark and mottled, with pebbles, wet patches and bits of straw.
[[nodiscard]] engine::Image MakeEarthTexture(int size, std::uint32_t seed);

// A field map of nowhere in particular: contour lines, a river, woods, a road, a grid, pencil marks for a
// front line and an attack, fold creases and a pin in each corner. No names, no emblems.
[[nodiscard]] engine::Image MakeMapTexture(int width, int height, std::uint32_t seed);
// The storm lantern's glass globe seen side on, transparent around it: clear in the middle, brighter towards
// its edges, a highlight down one side and soot at the top.
[[nodiscard]] engine::Image MakeLanternGlassTexture(int width, int height);
// The same globe lit from inside: warm, strongest round the flame low in the middle.
[[nodiscard]] engine::Image MakeLanternGlowTexture(int width, int height);
// A soft dark disc in the alpha channel: the shadow a thing casts where it stands (the renderer casts none).
[[nodiscard]] engine::Image MakeShadowTexture(int size);

} // namespace content
