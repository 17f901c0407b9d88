/*
 * Composites glyph quads into an RGBA image on the CPU, using the atlas page as a coverage mask.
 * Each quad is placed in whole pixels, flipped from y up to rows counted from the top, then
 * clipped and blended pixel by pixel. Quads are drawn in list order, so later ones blend over
 * earlier ones.
 */
#include "engine/gfx/TextRaster.h"

#include <algorithm>
#include <cmath>

namespace engine {

void DrawText(Image& image, const LaidOutText& text, const GlyphAtlas& atlas, float x, float y, const Color& color) {
    const auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    const float cr = unit(color.r), cg = unit(color.g), cb = unit(color.b), ca = unit(color.a);
    const int originX = int(std::lround(x)), originY = int(std::lround(y));

    for (const GlyphQuad& q : text.quads) {
        if (q.page < 0 || q.page >= atlas.PageCount()) continue;
        const AtlasPage& page = atlas.Page(q.page);
        // Quads sit on whole pixels and are the glyph's own size, so texels map one to one.
        const int texX = int(std::lround(q.u0 * float(page.width)));
        const int texY = int(std::lround(q.v0 * float(page.height)));
        const int width = int(std::lround(q.x1 - q.x0));
        const int height = int(std::lround(q.y1 - q.y0));
        const int left = originX + int(std::lround(q.x0));
        // With an image 100 high, originY 10 and y1 20, the top row is 70; rows then run downwards
        // in step with the atlas rows from v0.
        const int top = image.height - (originY + int(std::lround(q.y1))); // image row of the quad's top
        for (int r = 0; r < height; ++r) {
            const int row = top + r;
            if (row < 0 || row >= image.height) continue;
            for (int c = 0; c < width; ++c) {
                const int column = left + c;
                if (column < 0 || column >= image.width) continue;
                const float coverage = float(page.At(texX + c, texY + r)) / 255.0f * ca;
                if (coverage <= 0.0f) continue;
                std::uint8_t* p = image.Pixel(column, row);
                const auto blend = [&](std::uint8_t dst, float src) {
                    return std::uint8_t(std::lround(src * 255.0f * coverage + float(dst) * (1.0f - coverage)));
                };
                p[0] = blend(p[0], cr);
                p[1] = blend(p[1], cg);
                p[2] = blend(p[2], cb);
                // Alpha blends towards 1, not towards the colour's alpha, which coverage already
                // includes: at coverage 0.5 an alpha of 0 becomes 128, and 255 stays 255.
                p[3] = blend(p[3], 1.0f);
            }
        }
    }
}

} // namespace engine
