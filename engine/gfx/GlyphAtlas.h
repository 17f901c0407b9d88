#pragma once
// Rasterised glyphs packed into CPU-side coverage pages that the renderer uploads as textures.
//
// A glyph is rasterised once per (face, glyph index, pixel size) with FreeType and packed on shelves (rows
// of glyphs of similar height). A full page is never resized: a new page is started instead, so a glyph's
// page and UV rectangle stay valid for as long as the atlas lives and text laid out earlier never needs
// to be laid out again. Each page keeps the rectangle that changed since the renderer last took it, so
// only that part is uploaded. Needs no GL: text is measured and drawn on the CPU in tests.
#include "engine/gfx/FontLibrary.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

// Texels of a page, rows from the top.
struct AtlasRect {
    int x{0};
    int y{0};
    int width{0};
    int height{0};

    [[nodiscard]] bool Empty() const { return width <= 0 || height <= 0; }
    void Include(const AtlasRect& other); // grow to the union
    bool operator==(const AtlasRect&) const = default;
};

// Where a glyph is and how it sits on the baseline, in pixels at its size.
struct AtlasGlyph {
    int page{-1};       // atlas page of the bitmap; -1 when there is nothing to draw (a space)
    AtlasRect rect;     // the bitmap's texels on that page
    float u0{0}, v0{0}; // texture coordinates of the bitmap's top-left corner
    float u1{0}, v1{0}; // and of its bottom-right corner
    int bearingX{0};    // pen position to the bitmap's left edge
    int bearingY{0};    // baseline up to the bitmap's top edge
    float advance{0};   // pen movement to the next glyph
};

// One single-channel page: 0 is empty, 255 fully covered.
struct AtlasPage {
    int width{0};
    int height{0};
    std::vector<std::uint8_t> coverage; // width * height bytes, row 0 at the top (v = 0)
    AtlasRect dirty;                    // changed since TakeDirty; empty when the upload is current

    [[nodiscard]] std::uint8_t At(int x, int y) const {
        return coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
};

class GlyphAtlas final {
public:
    static constexpr int DEFAULT_PAGE_SIZE = 1024; // texels a side: about a thousand CJK glyphs at 32 px
    static constexpr int MIN_PAGE_SIZE = 16;
    static constexpr int MIN_PIXEL_SIZE = 1;
    static constexpr int MAX_PIXEL_SIZE = 512;

    explicit GlyphAtlas(FontLibrary& fonts, int pageSize = DEFAULT_PAGE_SIZE);

    // The glyph at a pixel size, rasterised and packed on first use. A missing glyph gives the box drawn
    // for characters no font has. A size outside [MIN_PIXEL_SIZE, MAX_PIXEL_SIZE] is clamped (and logged).
    [[nodiscard]] AtlasGlyph Glyph(GlyphRef glyph, int pixelSize);

    [[nodiscard]] int PageSize() const { return _pageSize; }
    [[nodiscard]] int PageCount() const { return int(_pages.size()); }
    [[nodiscard]] const AtlasPage& Page(int page) const;
    [[nodiscard]] std::size_t GlyphCount() const { return _glyphs.size(); }
    [[nodiscard]] bool Dirty() const; // some page changed since the renderer last took it
    // The rectangle to upload since the last call, then cleared. Texels outside it have not changed; on a
    // page the renderer has not seen yet they are all 0, so it creates the texture zeroed and uploads this.
    AtlasRect TakeDirty(int page);

private:
    struct Shelf {
        int page{0};
        int y{0}; // top row
        int height{0};
        int nextX{0}; // first free column
    };

    AtlasGlyph Rasterise(GlyphRef glyph, int pixelSize);
    AtlasGlyph MakeBox(int pixelSize);
    // Copies a bitmap (rows from the top, `pitch` bytes apart) into the atlas; false when it can never fit.
    bool Pack(int width, int height, const std::uint8_t* pixels, int pitch, AtlasGlyph& glyph);

    FontLibrary& _fonts;
    int _pageSize{DEFAULT_PAGE_SIZE};
    std::vector<AtlasPage> _pages;
    std::vector<Shelf> _shelves;
    std::vector<int> _pageNextShelfY;                      // per page: first row no shelf uses yet
    std::unordered_map<std::uint64_t, AtlasGlyph> _glyphs; // by (face, glyph index, pixel size)
    bool _warnedSize{false};                               // a clamped pixel size was reported
    bool _warnedRaster{false};                             // a glyph that would not rasterise was reported
};

} // namespace engine
