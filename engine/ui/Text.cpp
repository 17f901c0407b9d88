#include "engine/ui/Text.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.language == b.language && a.weight == b.weight && a.pixelSize == b.pixelSize && a.boxWidth == b.boxWidth &&
           a.boxHeight == b.boxHeight && a.wrap == b.wrap && a.horizontal == b.horizontal && a.vertical == b.vertical &&
           a.lineSpacing == b.lineSpacing && a.kerning == b.kerning;
}

} // namespace

void Text::SetText(std::string_view text) {
    if (text == _text) return;
    _text.assign(text);
    _layoutValid = false;
}

// The style setters need not clear the layout: CurrentStyle differs from the one laid out.
void Text::SetFontSize(int size) {
    _fontSize = std::max(1, size);
}
void Text::SetBold(bool bold) {
    _bold = bold;
}
void Text::SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
    _horizontal = horizontal;
    _vertical = vertical;
}
void Text::SetWrap(bool wrap) {
    _wrap = wrap;
}
void Text::SetLineSpacing(float spacing) {
    _lineSpacing = spacing;
}
void Text::SetLanguage(std::string language) {
    _language = std::move(language);
}

void Text::SetBestFit(bool bestFit, int minFontSize) {
    if (bestFit == _bestFit && minFontSize == _minFontSize) return;
    _bestFit = bestFit;
    _minFontSize = std::max(1, minFontSize);
    _layoutValid = false;
}

void Text::SetSizingText(std::string text) {
    if (text == _sizingText) return;
    _sizingText = std::move(text);
    _layoutValid = false;
}

float Text::PixelScale() const {
    const float scale = RectTransform::FrameOf(Object()).Scale();
    return scale > 0.0f ? scale : 1.0f;
}

TextStyle Text::CurrentStyle() const {
    const float scale = PixelScale();
    const Vector2 box = RectTransform::LocalRectOf(Object()).Size() * scale;
    TextStyle style;
    style.language = _language.empty() ? GetEngine().Ui().Language() : _language;
    style.weight = _bold ? FontWeight::Bold : FontWeight::Regular;
    style.pixelSize = std::max(1, int(std::lround(float(_fontSize) * scale)));
    style.boxWidth = std::max(0.0f, box.x);
    style.boxHeight = std::max(0.0f, box.y);
    style.wrap = _wrap;
    style.horizontal = _horizontal;
    style.vertical = _vertical;
    style.lineSpacing = _lineSpacing;
    return style;
}

namespace {

// The text fits its box: no wider and no taller than the box, and no word split for want of room.
bool Fits(const LaidOutText& text, const TextStyle& style) {
    constexpr float SLACK = 0.5f; // pixels: the layout rounds line positions to whole pixels
    return text.width <= style.boxWidth + SLACK && text.height <= style.boxHeight + SLACK && text.splitWords == 0;
}

} // namespace

int Text::FittedPixelSize(const TextStyle& style) {
    const std::string& sizing = _sizingText.empty() ? _text : _sizingText;
    const int least = std::min(style.pixelSize, std::max(1, int(std::lround(float(_minFontSize) * PixelScale()))));
    if (_fitPixelSize > 0 && SameStyle(style, _fitStyle) && sizing == _fitText && least == _fitMinimum)
        return _fitPixelSize;
    UiSystem& ui = GetEngine().Ui();
    TextStyle trial = style;
    int size = style.pixelSize;
    if (!sizing.empty() && !Fits(ui.LayoutText(sizing, trial), trial)) {
        // The largest size that fits, by bisection between the least size and the one that did not fit;
        // at the least size the text is shown as it comes out, fitting or not.
        int low = least, high = style.pixelSize - 1;
        size = least;
        while (low <= high) {
            const int middle = (low + high) / 2;
            trial.pixelSize = middle;
            if (Fits(ui.LayoutText(sizing, trial), trial)) {
                size = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
    }
    _fitStyle = style;
    _fitText = sizing;
    _fitMinimum = least;
    _fitPixelSize = size;
    return size;
}

const LaidOutText& Text::Layout() {
    const TextStyle style = CurrentStyle();
    if (_layoutValid && SameStyle(style, _layoutStyle)) return _layout;
    TextStyle used = style;
    if (_bestFit && style.boxWidth > 0.0f && style.boxHeight > 0.0f) used.pixelSize = FittedPixelSize(style);
    _layout = GetEngine().Ui().LayoutText(_text, used);
    _layoutStyle = style;
    _layoutPixelSize = used.pixelSize;
    _layoutValid = true;
    return _layout;
}

int Text::LaidOutPixelSize() {
    (void)Layout();
    return _layoutPixelSize;
}

} // namespace engine::ui
