/*
 * Computes the colour and the rect an image is drawn with.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine::ui {

Color Image::DrawColor() const {
    return {color.r * _tint.r, color.g * _tint.g, color.b * _tint.b, color.a * _tint.a};
}

Rect Image::DrawnRect(const Rect& localRect) const {
    Rect r = localRect;
    // At fillAmount 0.25, a rect from x 100 to 300 ends at 150.
    if (type == ImageType::Filled) r.max.x = r.min.x + r.Width() * std::clamp(fillAmount, 0.0f, 1.0f);
    return r;
}

} // namespace engine::ui
