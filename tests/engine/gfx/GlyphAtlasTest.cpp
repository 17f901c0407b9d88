/*
 * Checks how the atlas packs glyph bitmaps into pages, finds them again and reports what has to be
 * uploaded. Characters are resolved through a font chain to a glyph reference, which together with
 * a pixel size selects an atlas entry. Each test builds its own atlas with a chosen page side, so
 * page counts, glyph counts and dirty rectangles start from nothing, while the fonts are shared.
 */
#include "engine/gfx/GlyphAtlas.h"
#include "engine/core/Log.h"
#include "tests/engine/gfx/TextTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

// Copies the texels out, so the result stays comparable after the atlas has changed. The glyph
// must have a page: a blank one such as the space carries page -1.
std::vector<std::uint8_t> Texels(const GlyphAtlas& atlas, const AtlasGlyph& g) {
    std::vector<std::uint8_t> texels;
    for (int y = 0; y < g.rect.height; ++y)
        for (int x = 0; x < g.rect.width; ++x)
            texels.push_back(atlas.Page(g.page).At(g.rect.x + x, g.rect.y + y));
    return texels;
}

// Rectangles are half-open, so neighbours that share an edge do not overlap: with a covering x 0
// to 10 and b starting at 10, 10 < 10 is false.
bool Overlap(const AtlasRect& a, const AtlasRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A small page fills after a few glyphs; the atlas starts new pages, and every glyph packed earlier keeps
// its page, UVs and pixels, so text laid out before the growth still draws correctly.
TEST(GlyphAtlas, GrowingKeepsEarlierGlyphsValidAndPacksWithoutOverlap) {
    FontLibrary& fonts = test::SharedText().fonts;
    GlyphAtlas atlas(fonts, 96);
    const FontChainId chain = fonts.Chain("ru", FontWeight::Regular);

    std::vector<AtlasGlyph> first;
    std::vector<std::vector<std::uint8_t>> firstTexels;
    const std::u32string letters = U"ABCDEFGHIJKLMNOPQRSTUVWXYZабвгдежзийклмнопрстуфхцчшщъыьэюяЇЄҐ";
    for (char32_t cp : letters) {
        const AtlasGlyph g = atlas.Glyph(fonts.Resolve(chain, cp), 28);
        ASSERT_GE(g.page, 0);
        // Five early glyphs are enough: they are the ones with the most packing still to come
        // after them.
        if (first.size() < 5) {
            first.push_back(g);
            firstTexels.push_back(Texels(atlas, g));
        }
    }
    // Without several pages the checks below would prove nothing about growth.
    ASSERT_GT(atlas.PageCount(), 2);

    for (std::size_t i = 0; i < first.size(); ++i) {
        const AtlasGlyph again = atlas.Glyph(fonts.Resolve(chain, letters[i]), 28);
        EXPECT_EQ(again.page, first[i].page);
        EXPECT_EQ(again.rect, first[i].rect);
        EXPECT_FLOAT_EQ(again.u0, first[i].u0);
        EXPECT_FLOAT_EQ(again.v1, first[i].v1);
        EXPECT_EQ(Texels(atlas, again), firstTexels[i]) << "glyph " << i << " was overwritten";
        // Guards against a match between blank bitmaps: each glyph must hold more than ten clearly
        // lit texels.
        EXPECT_GT(std::count_if(firstTexels[i].begin(), firstTexels[i].end(), [](auto v) { return v > 128; }), 10);
    }

    std::vector<AtlasGlyph> all;
    for (char32_t cp : letters)
        all.push_back(atlas.Glyph(fonts.Resolve(chain, cp), 28));
    // Equality holds because the letters are all different and each is asked for at the same size;
    // a repeated letter in the string would break it.
    EXPECT_EQ(atlas.GlyphCount(), letters.size()); // asking again rasterises nothing new
    for (std::size_t i = 0; i < all.size(); ++i) {
        const AtlasRect& r = all[i].rect;
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= 96 && r.y + r.height <= 96);
        // UVs are fractions of the page side, so multiplying by 96 gives back the rectangle's left
        // and bottom edges in texels.
        EXPECT_FLOAT_EQ(all[i].u0 * 96.0f, float(r.x));
        EXPECT_FLOAT_EQ(all[i].v1 * 96.0f, float(r.y + r.height));
        // Starting at i + 1 checks each pair once and never a glyph against itself. Equal
        // coordinates on different pages are no clash.
        for (std::size_t j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(all[i].page == all[j].page && Overlap(r, all[j].rect)) << i << " and " << j;
    }
}

// The renderer uploads only what changed: a new glyph marks its rectangle, a glyph already there marks
// nothing, and taking the rectangle clears it.
TEST(GlyphAtlas, DirtyRectangleCoversOnlyNewGlyphs) {
    FontLibrary& fonts = test::SharedText().fonts;
    GlyphAtlas atlas(fonts, 256);
    const FontChainId chain = fonts.Chain("en", FontWeight::Regular);
    const AtlasGlyph a = atlas.Glyph(fonts.Resolve(chain, U'a'), 32);
    ASSERT_EQ(atlas.PageCount(), 1);
    EXPECT_TRUE(atlas.Dirty());
    EXPECT_EQ(atlas.TakeDirty(0), a.rect);
    EXPECT_FALSE(atlas.Dirty());

    (void)atlas.Glyph(fonts.Resolve(chain, U'a'), 32);
    // A space has an advance but nothing to draw, so it takes no room in a page and must leave the
    // atlas undirtied.
    const AtlasGlyph space = atlas.Glyph(fonts.Resolve(chain, U' '), 32);
    EXPECT_EQ(space.page, -1);
    EXPECT_GT(space.advance, 0.0f);
    EXPECT_FALSE(atlas.Dirty());

    const AtlasGlyph b = atlas.Glyph(fonts.Resolve(chain, U'b'), 32);
    const AtlasGlyph c = atlas.Glyph(fonts.Resolve(chain, U'c'), 32);
    // Two glyphs added between takes merge into one rectangle that encloses both.
    AtlasRect expected = b.rect;
    expected.Include(c.rect);
    EXPECT_EQ(atlas.TakeDirty(0), expected);
    EXPECT_FALSE(atlas.Dirty());
}

TEST(GlyphAtlas, SizesAreKeptApartAndOutOfRangeSizesAreClamped) {
    FontLibrary& fonts = test::SharedText().fonts;
    GlyphAtlas atlas(fonts, 1024);
    const GlyphRef w = fonts.Resolve(fonts.Chain("en", FontWeight::Regular), U'W');
    const AtlasGlyph small = atlas.Glyph(w, 12), large = atlas.Glyph(w, 48);
    // From 12 to 48 the size grows fourfold; asking for more than threefold width, and an advance
    // within 2, leaves room for rounding to whole pixels.
    EXPECT_GT(large.rect.width, 3 * small.rect.width);
    EXPECT_NEAR(large.advance, 4.0f * small.advance, 2.0f);

    LogCapture log;
    const AtlasGlyph huge = atlas.Glyph(w, 100000);
    const AtlasGlyph none = atlas.Glyph(w, 0);
    // The oversized request must give the same width as one at the limit itself.
    EXPECT_EQ(huge.rect.width, atlas.Glyph(w, GlyphAtlas::MAX_PIXEL_SIZE).rect.width);
    EXPECT_LE(none.rect.height, 2);
    // Two requests were out of range, yet one warning is expected in all.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

} // namespace
} // namespace engine
