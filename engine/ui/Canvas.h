#pragma once
// The root of a screen-space UI. Its elements are laid out in reference pixels of a 1920 x 1080 screen and
// scaled by the screen height (scale = screen height / 1080), so the UI covers the same share of the
// height at any resolution and widens with the aspect. Canvases draw (and take the pointer) by sort
// order, lowest first; equal orders in the order they were activated.
//
// A canvas drives its own Transform: positioned at the screen's centre and scaled by the scale factor, so
// that world positions of its elements are screen pixels (a tween of an element's world position moves it
// in pixels). A canvas below another canvas is laid out as a plain element of its parent and draws in its
// parent's order.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Canvas final : public Component {
public:
    static constexpr Vector2 REFERENCE_RESOLUTION{1920.0f, 1080.0f};

    int sortOrder{0};           // higher draws on top and takes the pointer first
    bool followsUiScale{false}; // its scale factor also takes the UI system's Scale()

    [[nodiscard]] Vector2 ScreenSize() const; // pixels
    [[nodiscard]] float
    ScaleFactor() const;                 // screen height / 1080 (1 for an empty screen), times Scale() if it follows
    [[nodiscard]] Vector2 Size() const;  // the screen in reference pixels: 1080 high
    [[nodiscard]] UiFrame Frame() const; // the canvas rect, centred on its pivot, mapped to the screen
    [[nodiscard]] bool IsRoot() const;   // no canvas above it
    void SyncTransform();                // write the screen pose into the Transform

protected:
    void OnActivate() override;
    void OnDeactivate() override;
};

} // namespace engine::ui
