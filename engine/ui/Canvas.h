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
//
// A canvas that follows the player's UI scale grows with it, but not past the point where its layout would
// leave the screen: the builder names the regions its layout fills (fitBoxes), and above 1 the canvas takes
// only as much of the scale as keeps every box on the screen and clear of the others. Below 1 it takes the
// scale as it is; it never ends smaller than at 1.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine::ui {

// A region of a canvas's layout, placed on the canvas as a RectTransform with equal anchors would be
// (reference pixels).
struct FitBox {
    Vector2 anchor{0.5f, 0.5f}; // fraction of the canvas
    Vector2 pivot{0.5f, 0.5f};  // fraction of the box
    Vector2 position{0, 0};     // the pivot's offset from the anchor
    Vector2 size{0, 0};

    [[nodiscard]] Rect On(Vector2 canvasSize) const; // the box on a canvas of this size, origin at its centre
    friend bool operator==(const FitBox&, const FitBox&) = default;
};

class Canvas final : public Component {
public:
    static constexpr Vector2 REFERENCE_RESOLUTION{1920.0f, 1080.0f};

    static constexpr float FIT_MARGIN = 8.0f; // reference pixels a fit box keeps from the screen's edges

    int sortOrder{0};             // higher draws on top and takes the pointer first
    bool followsUiScale{false};   // its scale factor also takes the UI system's Scale()
    std::vector<FitBox> fitBoxes; // what must stay on screen, apart, when it follows a scale above 1

    [[nodiscard]] Vector2 ScreenSize() const; // pixels
    [[nodiscard]] float UiScale() const;      // the share of the UI system's Scale() it takes (1 unless it follows)
    [[nodiscard]] float ScaleFactor() const;  // screen height / 1080 (1 for an empty screen), times UiScale()
    [[nodiscard]] Vector2 Size() const;       // the screen in reference pixels: 1080 high
    [[nodiscard]] UiFrame Frame() const;      // the canvas rect, centred on its pivot, mapped to the screen
    [[nodiscard]] bool IsRoot() const;        // no canvas above it
    void SyncTransform();                     // write the screen pose into the Transform

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    [[nodiscard]] bool Fits(float uiScale) const; // every box on screen and apart at this scale
    [[nodiscard]] float FittedScale(float wanted) const;

    // The last fit, kept while the screen, the wanted scale and the boxes stay as they were.
    mutable Vector2 _fitScreen{0, 0};
    mutable float _fitWanted{0.0f};
    mutable std::vector<FitBox> _fitFor;
    mutable float _fitted{1.0f};
};

} // namespace engine::ui
