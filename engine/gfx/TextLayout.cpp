/*
 * Turns UTF-8 text into positioned glyph quads. BuildItems decodes the text into items with their
 * advance, kerning and break marks, BreakParagraph cuts each stretch between line breaks into item
 * ranges, and Layout aligns those lines and places the quads. The steps share _items, _lines and
 * _splitWords, and the ranges index _items, so they must run in that order. Positions are in
 * pixels with y upwards, from the bottom-left corner of the box.
 */
#include "engine/gfx/TextLayout.h"

#include "engine/core/Log.h"
#include "engine/gfx/Utf8.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Draws nothing, yet a line may wrap after it, unlike after the other zero-width characters.
constexpr char32_t ZERO_WIDTH_SPACE = 0x200B;
constexpr float FIT_TOLERANCE = 0.01f; // pixels; absorbs float noise when a line fits exactly

bool IsLineBreak(char32_t cp) {
    // Besides the newline these are Unicode's next line, line separator and paragraph separator.
    return cp == U'\n' || cp == 0x85 || cp == 0x2028 || cp == 0x2029;
}

// Spaces a line may wrap after. No-break spaces (U+00A0, U+2007, U+202F) are drawn as glyphs instead.
bool IsBreakingSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x2006) ||
           (cp >= 0x2008 && cp <= 0x200A) || cp == 0x205F || cp == 0x3000;
}

// Characters that take no room and draw nothing: controls, joiners, the byte order mark, variation
// selectors, the soft hyphen.
bool IsZeroWidth(char32_t cp) {
    // Newline and tab are below 0x20 as well, so BuildItems must test for breaks and spaces before
    // this.
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0xAD || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x2064) || cp == 0xFEFF ||
           (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0100 && cp <= 0xE01EF);
}

// Scripts written without spaces between words, where a line may break between any two characters:
// Han, kana, bopomofo, CJK punctuation and full-width forms. Hangul is not among them: Korean separates
// words with spaces and breaks there.
bool IsCjkBreakable(char32_t cp) {
    // The gap from 0x3130 to 0x318F is Hangul compatibility jamo, and the stop at 0xFF9F leaves
    // out half-width Hangul.
    return (cp >= 0x2E80 && cp <= 0x2FFF) || (cp >= 0x3000 && cp <= 0x30FF) || (cp >= 0x3100 && cp <= 0x312F) ||
           (cp >= 0x3190 && cp <= 0x33FF) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF9F) ||
           (cp >= 0x20000 && cp <= 0x3FFFF);
}

// A line never starts with closing punctuation, small kana or iteration marks ...
constexpr std::u32string_view NO_BREAK_BEFORE =
    U"!%),.:;?]}"
    U"¢°’”‰′″℃…‥、。〉》」』】〕〗〙〛〞〟〻々ゝゞ゛゜ーヽヾ・ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
    U"ㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ！％），．：；？］｝｡｣､･ｧｨｩｪｫｬｭｮｯｰ";
// ... and never ends with opening punctuation.
constexpr std::u32string_view NO_BREAK_AFTER = U"([{‘“〈《「『【〔〖〘〚〝（［｛｢";

bool CjkBreakBetween(char32_t before, char32_t after) {
    // One CJK neighbour is enough, so a line may break between a Latin letter and a Han character.
    // Two Latin letters never part here.
    if (!IsCjkBreakable(before) && !IsCjkBreakable(after)) return false;
    return NO_BREAK_BEFORE.find(after) == std::u32string_view::npos &&
           NO_BREAK_AFTER.find(before) == std::u32string_view::npos;
}

bool FiniteNonNegative(float v) {
    // The isfinite test refuses NaN and infinity.
    return std::isfinite(v) && v >= 0.0f;
}

} // namespace

// Refills _items from the text. Each item keeps the byte range it came from, which later gives the
// lines theirs.
void TextLayout::BuildItems(std::string_view utf8, FontChainId chain, const TextStyle& style, int pixelSize) {
    _items.clear();
    const float em = float(pixelSize);
    // Spaces a font lacks (an ideographic space in a Latin face) take the width of a plain space.
    const GlyphRef plainSpace = _fonts.Resolve(chain, U' ');
    // A font chain without even a plain space gets 0.3 of the pixel size, 6 pixels at size 20.
    const float spaceAdvance = plainSpace.Missing() ? 0.3f * em : _atlas.Glyph(plainSpace, pixelSize).advance;

    // DecodeUtf8 moves offset past the character it reads, so the loop has no step of its own.
    for (std::size_t offset = 0; offset < utf8.size();) {
        Item item;
        item.byteBegin = offset;
        item.cp = DecodeUtf8(utf8, offset);
        item.byteEnd = offset;
        if (item.cp == U'\r') {
            if (offset < utf8.size() && utf8[offset] == '\n') continue; // "\r\n" is one break
            item.cp = U'\n';                                            // a lone CR ends a line too
        }

        if (IsLineBreak(item.cp)) {
            item.kind = Kind::NewLine;
        } else if (IsBreakingSpace(item.cp)) {
            item.kind = Kind::Space;
            const GlyphRef ref = item.cp == U'\t' ? plainSpace : _fonts.Resolve(chain, item.cp);
            // A missing ideographic space takes a full em, the width of the characters around it;
            // other missing spaces take that of a plain one.
            item.glyph.advance =
                ref.Missing() ? (item.cp == 0x3000 ? em : spaceAdvance) : _atlas.Glyph(ref, pixelSize).advance;
            // A tab is a fixed four spaces wide, wherever on the line it stands; it does not jump
            // to a stop.
            if (item.cp == U'\t') item.glyph.advance = 4.0f * spaceAdvance;
        } else if (IsZeroWidth(item.cp)) {
            item.kind = Kind::ZeroWidth;
        } else {
            item.kind = Kind::Glyph;
            item.ref = _fonts.Resolve(chain, item.cp);
            item.glyph = _atlas.Glyph(item.ref, pixelSize);
            // Looks only at the item directly before. A joiner or other zero-width character
            // between two glyphs therefore prevents both a CJK break and kerning there.
            if (!_items.empty()) {
                const Item& before = _items.back();
                if (before.kind == Kind::Space || (before.kind == Kind::ZeroWidth && before.cp == ZERO_WIDTH_SPACE))
                    item.breakBefore = true;
                else if (before.kind == Kind::Glyph)
                    item.breakBefore = CjkBreakBetween(before.cp, item.cp);
                // A kerning value belongs to one face's own glyph numbers, so a pair taken from
                // two fonts of the chain gets none.
                const bool sameFace = !item.ref.Missing() && before.ref.face == item.ref.face;
                if (style.kerning && before.kind == Kind::Glyph && sameFace)
                    item.kernBefore = _fonts.Face(item.ref.face).Kerning(before.ref.glyph, item.ref.glyph, pixelSize);
            }
        }
        _items.push_back(item);
    }
}

// Fills lines greedily from the items in [begin, end), one line per turn of the outer loop. An
// empty range still adds one empty line, which is how blank lines keep their height.
void TextLayout::BreakParagraph(std::size_t begin, std::size_t end, float maxWidth) {
    constexpr std::size_t NONE = std::numeric_limits<std::size_t>::max();
    std::size_t lineStart = begin;
    for (;;) {
        float pen = 0.0f;
        bool ink = false; // the line holds a glyph, so a break can leave something behind
        std::size_t lastBreak = NONE;
        std::size_t breakAt = NONE;
        for (std::size_t k = lineStart; k < end; ++k) {
            const Item& item = _items[k];
            if (item.kind == Kind::Space) {
                pen += item.glyph.advance; // spaces hang past the edge: they never push a word down
                continue;
            }
            if (item.kind != Kind::Glyph) continue;
            // Noted before the width test, so the glyph that overflows can itself be the one to
            // start the next line.
            if (ink && item.breakBefore) lastBreak = k;
            // Kerning is relative to the glyph before, so the first item of a line has none.
            // Layout measures by the same rule, and the two must stay in step.
            const float add = (k > lineStart ? item.kernBefore : 0.0f) + item.glyph.advance;
            // With 100 pixels of room, a pen at 95 and a glyph of 8, 103 is too wide and the line
            // breaks. The ink test lets a line keep its first glyph however narrow the box is, so
            // each turn moves forward and the loop ends.
            if (ink && pen + add > maxWidth + FIT_TOLERANCE) {
                // Break at the last opportunity; a word wider than the whole line is split where it overflows.
                breakAt = lastBreak != NONE ? lastBreak : k;
                // Counted once per cut, so a word spread over three lines adds 2.
                if (lastBreak == NONE) ++_splitWords;
                break;
            }
            pen += add;
            ink = true;
        }
        if (breakAt == NONE) {
            _lines.push_back({lineStart, end});
            return;
        }
        _lines.push_back({lineStart, breakAt});
        // The next line starts at a glyph, so the spaces before the break stay with the line just
        // ended.
        lineStart = breakAt;
    }
}

LaidOutText TextLayout::Layout(std::string_view utf8, const TextStyle& style) {
    LaidOutText out;

    int pixelSize = style.pixelSize;
    float spacing = style.lineSpacing;
    float boxWidth = style.boxWidth, boxHeight = style.boxHeight;
    const bool badSize = pixelSize < GlyphAtlas::MIN_PIXEL_SIZE || pixelSize > GlyphAtlas::MAX_PIXEL_SIZE;
    const bool badSpacing = !(std::isfinite(spacing) && spacing > 0.0f);
    const bool badBox = !FiniteNonNegative(boxWidth) || !FiniteNonNegative(boxHeight);
    // Warns once per TextLayout, as the same bad style may be laid out again and again.
    if ((badSize || badSpacing || badBox) && !_warnedStyle) {
        _warnedStyle = true;
        Log::Warning("TextLayout: style out of range (pixel size {}, line spacing {}, box {} x {}); using the "
                     "nearest valid values",
                     style.pixelSize, style.lineSpacing, style.boxWidth, style.boxHeight);
    }
    pixelSize = std::clamp(pixelSize, GlyphAtlas::MIN_PIXEL_SIZE, GlyphAtlas::MAX_PIXEL_SIZE);
    if (badSpacing) spacing = 1.0f;
    if (!FiniteNonNegative(boxWidth)) boxWidth = 0.0f;
    if (!FiniteNonNegative(boxHeight)) boxHeight = 0.0f;

    const FontChainId chain = _fonts.Chain(style.language, style.weight);
    const LineMetrics metrics = _fonts.Metrics(chain, pixelSize);
    out.ascender = metrics.ascender;
    out.lineAdvance = metrics.lineHeight * spacing;
    // Empty text still reports the ascender and line advance, but has no lines.
    if (utf8.empty()) return out;

    BuildItems(utf8, chain, style, pixelSize);

    _lines.clear();
    _splitWords = 0;
    // Without wrapping, or with a box of no width, nothing overflows and each paragraph stays one
    // line.
    const float maxWidth = style.wrap && boxWidth > 0.0f ? boxWidth : std::numeric_limits<float>::infinity();
    std::size_t paragraph = 0;
    // Runs one past the last item to close the final paragraph, so "a" followed by a newline gives
    // two lines, the second empty.
    for (std::size_t k = 0; k <= _items.size(); ++k) {
        if (k < _items.size() && _items[k].kind != Kind::NewLine) continue;
        BreakParagraph(paragraph, k, maxWidth);
        paragraph = k + 1;
    }

    const std::size_t lineCount = _lines.size();
    // At least one line exists by now, so lineCount - 1 cannot wrap around. With ascender 12,
    // descender -4, an advance of 20 and three lines the height is 16 + 40 = 56.
    out.height = (metrics.ascender - metrics.descender) + float(lineCount - 1) * out.lineAdvance;
    // The y of the text's upper edge. For text 56 high in a box of 100, Middle gives 78, leaving
    // 22 above and 22 below. Text taller than the box sticks out of it.
    float top = boxHeight;
    if (style.vertical == VerticalAlignment::Middle) top = (boxHeight + out.height) / 2.0f;
    if (style.vertical == VerticalAlignment::Bottom) top = out.height;

    out.splitWords = _splitWords;
    out.lines.reserve(lineCount);
    for (std::size_t i = 0; i < lineCount; ++i) {
        const auto [begin, end] = _lines[i];
        // Trailing spaces take no width: alignment lines up the letters.
        std::size_t visibleEnd = begin;
        float width = 0.0f, pen = 0.0f;
        for (std::size_t k = begin; k < end; ++k) {
            const Item& item = _items[k];
            if (item.kind == Kind::Space) pen += item.glyph.advance;
            if (item.kind != Kind::Glyph) continue;
            // The width is taken over only at a glyph, so spaces count once another glyph follows
            // them; leading spaces do count.
            pen += (k > begin ? item.kernBefore : 0.0f) + item.glyph.advance;
            width = pen;
            visibleEnd = k + 1;
        }

        TextLine line;
        line.width = width;
        // Whole pixels keep the glyph pictures on the pixel grid, unblurred.
        line.baseline = std::round(top - metrics.ascender - float(i) * out.lineAdvance);
        if (style.horizontal == HorizontalAlignment::Centre) line.x = std::round((boxWidth - width) / 2.0f);
        if (style.horizontal == HorizontalAlignment::Right) line.x = std::round(boxWidth - width);
        // An empty line after a final newline has no item to point at and gets the end of the
        // text.
        line.byteBegin = begin < _items.size() ? _items[begin].byteBegin : utf8.size();
        // Leaves out trailing spaces, and zero-width characters after the last glyph.
        line.byteEnd = visibleEnd > begin ? _items[visibleEnd - 1].byteEnd : line.byteBegin;
        out.width = std::max(out.width, width);

        pen = 0.0f;
        for (std::size_t k = begin; k < visibleEnd; ++k) {
            const Item& item = _items[k];
            if (item.kind == Kind::Space) pen += item.glyph.advance;
            if (item.kind != Kind::Glyph) continue;
            pen += k > begin ? item.kernBefore : 0.0f;
            // Counted ahead of the page test, so a missing glyph counts even when it yields no
            // quad.
            if (item.ref.Missing()) ++out.missingGlyphs;
            const AtlasGlyph& g = item.glyph;
            // A negative page marks a glyph without a picture; it only moves the pen.
            if (g.page >= 0) {
                GlyphQuad q;
                // Only the drawn position is rounded. The pen keeps its fractions, so rounding
                // errors do not add up along the line.
                q.x0 = line.x + std::round(pen) + float(g.bearingX);
                q.x1 = q.x0 + float(g.rect.width);
                // The bearing leads from the baseline up to the picture's top edge, and the height
                // goes down from there.
                q.y1 = line.baseline + float(g.bearingY);
                q.y0 = q.y1 - float(g.rect.height);
                q.page = g.page;
                q.u0 = g.u0, q.v0 = g.v0, q.u1 = g.u1, q.v1 = g.v1;
                q.codePoint = item.cp;
                q.line = int(i);
                q.missing = item.ref.Missing();
                out.quads.push_back(q);
            }
            pen += g.advance;
        }
        out.lines.push_back(line);
    }
    return out;
}

} // namespace engine
