#include "engine/ui/Text.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.language == b.language && a.weight == b.weight && a.pixelSize == b.pixelSize &&
           a.boxWidth == b.boxWidth && a.boxHeight == b.boxHeight && a.wrap == b.wrap &&
           a.horizontal == b.horizontal && a.vertical == b.vertical && a.lineSpacing == b.lineSpacing &&
           a.kerning == b.kerning;
}

} // namespace

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    _layoutValid = false;
}

// The style setters need not clear the layout: CurrentStyle differs from the one laid out.
void Text::SetFontSize(int size) { _fontSize = std::max(1, size); }
void Text::SetBold(bool bold) { _bold = bold; }
void Text::SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
    _horizontal = horizontal;
    _vertical = vertical;
}
void Text::SetWrap(bool wrap) { _wrap = wrap; }
void Text::SetLineSpacing(float spacing) { _lineSpacing = spacing; }
void Text::SetLanguage(std::string language) { _language = std::move(language); }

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

const LaidOutText& Text::Layout() {
    const TextStyle style = CurrentStyle();
    if (_layoutValid && SameStyle(style, _layoutStyle)) return _layout;
    _layout = GetEngine().Ui().LayoutText(_text, style);
    _layoutStyle = style;
    _layoutValid = true;
    return _layout;
}

} // namespace engine::ui
