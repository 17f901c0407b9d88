#pragma once
// Lays out UTF-8 text in a box: line breaks, word wrapping, alignment, kerning, and the glyph quads to draw.
//
// Coordinates are UI pixels relative to the box's bottom-left corner, y up. Lines break at '\n' (a "\r"
// before it is ignored); wrapping breaks after spaces, and between two ideographs or kana (Chinese and
// Japanese have no spaces between words), never before closing punctuation such as "。" or after opening
// punctuation such as "「". Korean breaks at its spaces like alphabetic scripts. A word is split only when
// it alone is wider than the box (the layout counts such splits, so a caller can shrink the text instead). Spaces at a
// wrap and at the end of a line take no width, so centred and right-aligned lines line up on their letters. Needs no
// GL: the UI measures text headless.
#include "engine/gfx/FontLibrary.h"
#include "engine/gfx/GlyphAtlas.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class HorizontalAlignment { Left, Centre, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

struct TextStyle {
    std::string language{"en"}; // language tag: picks the faces (see FontLibrary)
    FontWeight weight{FontWeight::Regular};
    int pixelSize{16};  // em size in pixels
    float boxWidth{0};  // the box aligned in; 0 places text around x = 0
    float boxHeight{0}; // 0 places text around y = 0
    bool wrap{false};   // break lines to fit boxWidth (when it is above 0)
    HorizontalAlignment horizontal{HorizontalAlignment::Left};
    VerticalAlignment vertical{VerticalAlignment::Top};
    float lineSpacing{1.0f}; // times the face's line height between baselines
    bool kerning{true};      // apply the face's kerning pairs
};

// One glyph to draw. (x0, y0) is the bottom-left corner and (x1, y1) the top-right, whole pixels;
// (u0, v0) samples the top-left corner and (u1, v1) the bottom-right one. Colour is the caller's.
struct GlyphQuad {
    float x0{0}, y0{0}, x1{0}, y1{0};
    int page{0}; // GlyphAtlas page
    float u0{0}, v0{0}, u1{0}, v1{0};
    char32_t codePoint{0};
    int line{0};         // index into LaidOutText::lines
    bool missing{false}; // no font has the character: this is the box
};

struct TextLine {
    std::size_t byteBegin{0}; // the line's visible text in the input, trailing spaces excluded
    std::size_t byteEnd{0};
    float x{0}; // left edge after alignment
    float baseline{0};
    float width{0}; // advance width of the visible text
};

struct LaidOutText {
    std::vector<GlyphQuad> quads;
    std::vector<TextLine> lines; // empty for an empty string
    float width{0};              // the widest line
    float height{0};             // first line's ascender to last line's descender
    float ascender{0};           // of the face that sets the line metrics
    float lineAdvance{0};        // baseline to baseline
    int missingGlyphs{0};        // characters no installed font has, drawn as boxes
    int splitWords{0};           // lines broken inside a word that alone was wider than the box
};

class TextLayout final {
public:
    TextLayout(FontLibrary& fonts, GlyphAtlas& atlas) : _fonts(fonts), _atlas(atlas) {}

    [[nodiscard]] LaidOutText Layout(std::string_view utf8, const TextStyle& style);

private:
    enum class Kind : std::uint8_t { Glyph, Space, ZeroWidth, NewLine };
    struct Item {
        char32_t cp{0};
        Kind kind{Kind::Glyph};
        bool breakBefore{false}; // a wrapped line may start here
        std::size_t byteBegin{0}, byteEnd{0};
        GlyphRef ref;
        float kernBefore{0}; // kerning with the glyph just before, same face only
        AtlasGlyph glyph;    // for spaces only the advance is used
    };
    struct LineRange {
        std::size_t begin{0}, end{0}; // items
    };

    void BuildItems(std::string_view utf8, FontChainId chain, const TextStyle& style, int pixelSize);
    void BreakParagraph(std::size_t begin, std::size_t end, float maxWidth); // appends to _lines

    FontLibrary& _fonts;
    GlyphAtlas& _atlas;
    std::vector<Item> _items;      // scratch, reused between calls
    std::vector<LineRange> _lines; // scratch, reused between calls
    int _splitWords{0};            // forced breaks of the paragraphs broken so far
    bool _warnedStyle{false};      // an out-of-range style was reported
};

} // namespace engine
