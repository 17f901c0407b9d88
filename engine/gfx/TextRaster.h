#pragma once
// Draws laid-out text into an Image on the CPU: render tests, screenshots of UI text, and checks that
// glyphs really put pixels down without a GL context.
#include "engine/core/Math.h"
#include "engine/gfx/GlyphAtlas.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/TextLayout.h"

namespace engine {

// Blends every quad of `text` over `image` in `color` (source over, coverage times alpha). (x, y) is
// where the text's box has its bottom-left corner, in pixels from the image's bottom-left with y up, the
// UI's convention; the image itself stores rows from the top. Parts outside the image are clipped.
void DrawText(Image& image, const LaidOutText& text, const GlyphAtlas& atlas, float x, float y,
              const Color& color = Color::White());

} // namespace engine
