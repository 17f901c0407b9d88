/*
 * Turns a glyph and a pixel size into a place on a coverage page, doing the costly work only on a
 * cache miss. Glyph normalises the request, looks it up in _glyphs, and otherwise calls Rasterise,
 * or MakeBox for a missing character; Rasterise also falls back to MakeBox when FreeType fails.
 * Bitmaps from either go to Pack, which picks a shelf, copies the texels, grows the page's dirty
 * rectangle and fills in the texture coordinates. _pages and _pageNextShelfY grow together and
 * share one index, and shelves name their page by that index, so reallocation does not upset them.
 */
#include "engine/gfx/GlyphAtlas.h"

#include "engine/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

constexpr int PADDING = 1; // empty texels between glyphs, so linear filtering never bleeds a neighbour in

// Glyph index in bits 0 to 31, pixel size in bits 32 to 41, face + 1 from bit 42. Ten bits hold
// sizes up to 1023, so the size must be clamped to MAX_PIXEL_SIZE (512) before this call or it
// would spill into the face.
std::uint64_t KeyOf(GlyphRef glyph, int pixelSize) {
    return (std::uint64_t(std::uint32_t(glyph.face + 1)) << 42) | (std::uint64_t(pixelSize) << 32) | glyph.glyph;
}

} // namespace

void AtlasRect::Include(const AtlasRect& other) {
    if (other.Empty()) return;
    // An empty rectangle still has a position, usually 0,0, which would stretch the union to the
    // page corner.
    if (Empty()) {
        *this = other;
        return;
    }
    // The far edges are taken before x and y move, since they depend on the old values. {2,2,3,3}
    // with {10,1,4,2} gives right 14 and bottom 5, hence {2,1,12,4}.
    const int right = std::max(x + width, other.x + other.width);
    const int bottom = std::max(y + height, other.y + other.height);
    x = std::min(x, other.x);
    y = std::min(y, other.y);
    width = right - x;
    height = bottom - y;
}

GlyphAtlas::GlyphAtlas(FontLibrary& fonts, int pageSize) : _fonts(fonts), _pageSize(pageSize) {
    if (_pageSize < MIN_PAGE_SIZE) {
        Log::Warning("GlyphAtlas: page size {} is below {}; using {}", pageSize, MIN_PAGE_SIZE, MIN_PAGE_SIZE);
        _pageSize = MIN_PAGE_SIZE;
    }
}

// The reference holds until a Glyph call starts a new page, which may reallocate _pages.
const AtlasPage& GlyphAtlas::Page(int page) const {
    assert(page >= 0 && page < PageCount());
    return _pages[std::size_t(page)];
}

bool GlyphAtlas::Dirty() const {
    return std::any_of(_pages.begin(), _pages.end(), [](const AtlasPage& p) { return !p.dirty.Empty(); });
}

// Reading clears the rectangle, so the caller must upload what it gets: a second call returns an
// empty one.
AtlasRect GlyphAtlas::TakeDirty(int page) {
    assert(page >= 0 && page < PageCount());
    const AtlasRect rect = _pages[std::size_t(page)].dirty;
    _pages[std::size_t(page)].dirty = AtlasRect{};
    return rect;
}

AtlasGlyph GlyphAtlas::Glyph(GlyphRef glyph, int pixelSize) {
    if (pixelSize < MIN_PIXEL_SIZE || pixelSize > MAX_PIXEL_SIZE) {
        if (!_warnedSize)
            Log::Warning("GlyphAtlas: pixel size {} is outside {}..{}; clamped", pixelSize, MIN_PIXEL_SIZE,
                         MAX_PIXEL_SIZE);
        _warnedSize = true;
        pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    }
    if (glyph.Missing()) glyph = GlyphRef{}; // every missing character shares one box
    const std::uint64_t key = KeyOf(glyph, pixelSize);
    if (const auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    const AtlasGlyph made = glyph.Missing() ? MakeBox(pixelSize) : Rasterise(glyph, pixelSize);
    // Failures are cached too: a glyph that became a box, or that fits no page, is not tried again
    // at this size.
    _glyphs.emplace(key, made);
    return made;
}

AtlasGlyph GlyphAtlas::Rasterise(GlyphRef ref, int pixelSize) {
    FontFace& face = _fonts.Face(ref.face);
    FT_Face ft = face.Handle();
    const bool loaded =
        face.SetPixelSize(pixelSize) && FT_Load_Glyph(ft, ref.glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) == 0;
    // Emboldening works on the loaded outline, so it comes after the load and before the render;
    // the advance and bearings read below include it.
    if (loaded && face.SyntheticBold()) FT_GlyphSlot_Embolden(ft->glyph);
    if (!loaded || FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_LIGHT) != 0) {
        if (!_warnedRaster)
            Log::Warning("GlyphAtlas: glyph {} of {} did not rasterise at {} px; drawn as a box", ref.glyph,
                         face.Family(), pixelSize);
        _warnedRaster = true;
        return MakeBox(pixelSize);
    }

    const FT_GlyphSlot slot = ft->glyph;
    AtlasGlyph glyph;
    // FreeType advances are in 1/64 pixel: 640 becomes 10.0.
    glyph.advance = float(slot->advance.x) / 64.0f;
    glyph.bearingX = slot->bitmap_left;
    glyph.bearingY = slot->bitmap_top;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int width = int(bitmap.width), rows = int(bitmap.rows);
    // A glyph without ink, such as a space, keeps page -1 but still has its advance.
    if (width == 0 || rows == 0) return glyph;

    // Normalise to one byte a texel, top row first, whatever FreeType handed back.
    std::vector<std::uint8_t> gray(std::size_t(width) * std::size_t(rows));
    const int pitch = bitmap.pitch;
    for (int r = 0; r < rows; ++r) {
        // With a negative pitch the bottom row is stored first, so for 3 rows r = 0 reads stored
        // row 2.
        const unsigned char* row = pitch >= 0 ? bitmap.buffer + std::ptrdiff_t(r) * pitch
                                              : bitmap.buffer + std::ptrdiff_t(rows - 1 - r) * -pitch;
        for (int c = 0; c < width; ++c) {
            std::uint8_t v = 0;
            // Mono packs 8 texels a byte, leftmost in the highest bit: c = 10 tests 0x20 of byte
            // 1. Gray with fewer levels is stretched to 0..255, so level 8 of 17 gives 127.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                v = (row[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
            else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                v = bitmap.num_grays == 256 ? row[c] : std::uint8_t(row[c] * 255 / std::max(1, bitmap.num_grays - 1));
            gray[std::size_t(r) * std::size_t(width) + std::size_t(c)] = v;
        }
    }
    // On failure the glyph keeps page -1 and its advance, so the text around it is spaced as
    // usual.
    if (!Pack(width, rows, gray.data(), width, glyph)) {
        if (!_warnedRaster)
            Log::Warning("GlyphAtlas: a {}x{} glyph does not fit a {} px page; not drawn", width, rows, _pageSize);
        _warnedRaster = true;
    }
    return glyph;
}

AtlasGlyph GlyphAtlas::MakeBox(int pixelSize) {
    // An outlined rectangle a little narrower than an ideograph: clearly "a character is missing here".
    const int width = std::max(3, int(std::lround(0.5 * pixelSize)));
    // At 32 px the box is 16 by 22 with a stroke of 2, a bearing of 2 each side and an advance of
    // 20. The minimums keep a hollow centre at tiny sizes.
    const int height = std::max(4, int(std::lround(0.7 * pixelSize)));
    const int stroke = std::max(1, pixelSize / 12);
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x < stroke || y < stroke || x >= width - stroke || y >= height - stroke)
                pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = 255;

    AtlasGlyph glyph;
    glyph.bearingX = std::max(1, int(std::lround(0.05 * pixelSize)));
    glyph.bearingY = height;
    glyph.advance = float(width + 2 * glyph.bearingX);
    Pack(width, height, pixels.data(), width, glyph);
    return glyph;
}

bool GlyphAtlas::Pack(int width, int height, const std::uint8_t* pixels, int pitch, AtlasGlyph& glyph) {
    const int limit = _pageSize - PADDING; // last usable row / column + 1
    // Measured against an empty page, whose first glyph starts at PADDING. Whatever passes is sure
    // to fit once a new page is started: on 1024 texels, up to 1022 a side.
    if (width + PADDING > limit || height + PADDING > limit) return false;

    // Best fit among shelves tall enough but not much taller, so small glyphs do not waste tall rows;
    // when nothing else has room, any shelf that is tall enough will do before a new page is started.
    Shelf* best = nullptr;
    Shelf* anyFit = nullptr;
    // A glyph 20 high accepts shelves of 20 to 25 rows; the minimum of 2 gives small glyphs some
    // choice.
    const int slack = std::max(2, height / 4);
    for (Shelf& shelf : _shelves) {
        if (shelf.height < height || shelf.nextX + width > limit) continue;
        if (!anyFit || shelf.height < anyFit->height) anyFit = &shelf;
        if (shelf.height <= height + slack && (!best || shelf.height < best->height)) best = &shelf;
    }
    if (!best) {
        for (int page = 0; page < PageCount() && !best; ++page) {
            if (_pageNextShelfY[std::size_t(page)] + height > limit) continue;
            // push_back may move the shelves and leave anyFit dangling, but best is then set, so
            // anyFit is not used.
            _shelves.push_back(Shelf{page, _pageNextShelfY[std::size_t(page)], height, PADDING});
            _pageNextShelfY[std::size_t(page)] += height + PADDING;
            best = &_shelves.back();
        }
    }
    if (!best) best = anyFit;
    if (!best) {
        AtlasPage page;
        page.width = page.height = _pageSize;
        page.coverage.assign(std::size_t(_pageSize) * std::size_t(_pageSize), 0);
        _pages.push_back(std::move(page));
        _pageNextShelfY.push_back(PADDING + height + PADDING);
        // PageCount() already counts the page pushed above, so the new index is one less.
        _shelves.push_back(Shelf{PageCount() - 1, PADDING, height, PADDING});
        best = &_shelves.back();
    }

    // Taken only now, because adding a page could have moved the others.
    AtlasPage& page = _pages[std::size_t(best->page)];
    const AtlasRect rect{best->nextX, best->y, width, height};
    best->nextX += width + PADDING;
    for (int r = 0; r < height; ++r)
        std::copy_n(pixels + std::ptrdiff_t(r) * pitch, width,
                    page.coverage.begin() + std::ptrdiff_t(rect.y + r) * page.width + rect.x);
    page.dirty.Include(rect);

    glyph.page = best->page;
    glyph.rect = rect;
    // Coordinates lie on texel edges: x = 1 and width 16 on a 1024 page give 1/1024 and 17/1024.
    glyph.u0 = float(rect.x) / float(page.width);
    glyph.v0 = float(rect.y) / float(page.height);
    glyph.u1 = float(rect.x + rect.width) / float(page.width);
    glyph.v1 = float(rect.y + rect.height) / float(page.height);
    return true;
}

} // namespace engine
