#pragma once
// A UTF-8 text drawn in its element's rect: font size in reference pixels, colour, alignment, bold, and
// wrapping at the rect's width. The text is laid out through the engine's TextLayout (engine/gfx) at the
// screen's pixel size, so glyphs are rasterised sharp at any resolution. Layout runs on demand and again
// only when the text, its style, its rect or the screen changed.
//
// The language tag picks the fonts (Chinese, Japanese and Korean need their own forms of shared
// characters); an empty tag follows the UI system's language, which the game sets once for all texts.
//
// Best fit makes a text that is too big for its rect smaller, down to a least font size: the largest size
// at which it fits (wrapped when wrapping is on, without splitting a word) is taken, so a caption that
// runs long in one language still stays inside its button. A text that is typed out letter by letter can
// be sized for the whole of what it will show (SetSizingText), so it does not shrink while it grows.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gfx/TextLayout.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::ui {

class Text final : public Component {
public:
    static constexpr int DEFAULT_FONT_SIZE = 14;
    static constexpr int DEFAULT_MIN_FONT_SIZE = 10;

    Color color{Color::White()};
    bool raycastTarget{true}; // takes the pointer (blocks what is behind it)

    [[nodiscard]] const std::string& GetText() const { return _text; }
    void SetText(std::string_view text);                     // the same text again changes nothing and takes no memory
    [[nodiscard]] int FontSize() const { return _fontSize; } // reference pixels
    void SetFontSize(int size);
    [[nodiscard]] bool Bold() const { return _bold; }
    void SetBold(bool bold);
    [[nodiscard]] HorizontalAlignment Horizontal() const { return _horizontal; }
    [[nodiscard]] VerticalAlignment Vertical() const { return _vertical; }
    void SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical);
    [[nodiscard]] bool Wrap() const { return _wrap; } // break lines at the rect's width
    void SetWrap(bool wrap);
    [[nodiscard]] float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    [[nodiscard]] const std::string& Language() const { return _language; } // empty: the UI's language
    void SetLanguage(std::string language);
    [[nodiscard]] bool BestFit() const { return _bestFit; }
    [[nodiscard]] int MinFontSize() const { return _minFontSize; }          // reference pixels
    void SetBestFit(bool bestFit, int minFontSize = DEFAULT_MIN_FONT_SIZE); // the font size is the largest
    // With best fit: the size is chosen for this text instead of the one shown (empty: the one shown).
    void SetSizingText(std::string text);

    // The laid-out text in screen pixels, relative to the rect's bottom-left corner (y up). Divide by
    // PixelScale for reference pixels.
    [[nodiscard]] const LaidOutText& Layout();
    [[nodiscard]] float PixelScale() const;       // screen pixels per reference pixel at this element
    [[nodiscard]] TextStyle CurrentStyle() const; // the style Layout uses now (best fit may lay out smaller)
    [[nodiscard]] int LaidOutPixelSize();         // the pixel size Layout chose (CurrentStyle's unless fitted)

private:
    std::string _text;
    int _fontSize{DEFAULT_FONT_SIZE};
    bool _bold{false};
    HorizontalAlignment _horizontal{HorizontalAlignment::Left};
    VerticalAlignment _vertical{VerticalAlignment::Top};
    bool _wrap{true};
    float _lineSpacing{1.0f};
    std::string _language;
    bool _bestFit{false};
    int _minFontSize{DEFAULT_MIN_FONT_SIZE};
    std::string _sizingText;

    [[nodiscard]] int FittedPixelSize(const TextStyle& style); // the largest size at which the text fits

    LaidOutText _layout;      // the last layout
    TextStyle _layoutStyle;   // the style it was made with
    int _layoutPixelSize{0};  // the size it was laid out at
    bool _layoutValid{false}; // cleared when the text changes
    TextStyle _fitStyle;      // the style, sizing text and minimum the last fit was found for
    std::string _fitText;
    int _fitMinimum{0};
    int _fitPixelSize{0}; // what that fit found; 0: none yet
};

} // namespace engine::ui
