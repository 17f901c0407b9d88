#pragma once
// A coloured, optionally textured rectangle filling its element's rect. The picture is an opaque reference
// the renderer resolves: a texture pointer it handed out, or a sprite name. With no picture the rect is
// drawn in plain colour. A filled image draws only the left fillAmount share of its rect (a bar filling from
// the left). A button's colour tint multiplies the image's own colour, so a fade of the colour and the
// button's highlight combine.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace engine::ui {

enum class ImageType : std::uint8_t { Simple, Filled };

class Image final : public Component {
public:
    Color color{Color::White()};
    const void* texture{nullptr}; // the renderer's texture, if it gave one
    std::string spriteName;       // or a picture by name; empty for none
    ImageType type{ImageType::Simple};
    float fillAmount{1.0f};   // Filled: the share of the width drawn, from the left (0..1)
    bool raycastTarget{true}; // takes the pointer (blocks what is behind it)

    [[nodiscard]] Color Tint() const { return _tint; } // set by a button's colour tint
    void SetTint(const Color& tint) { _tint = tint; }
    [[nodiscard]] Color DrawColor() const;                     // colour times tint (before group alpha)
    [[nodiscard]] Rect DrawnRect(const Rect& localRect) const; // the part of a local rect drawn
    [[nodiscard]] Rect DrawnLocalRect() const { return DrawnRect(RectTransform::LocalRectOf(Object())); }

private:
    Color _tint{Color::White()};
};

} // namespace engine::ui
