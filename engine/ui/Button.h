#pragma once
// A clickable element. A click raises onClick while the button is interactable: its own flag and every
// canvas group above it. With the colour tint transition the target image is tinted by the button's state
// (normal, highlighted under the pointer, pressed while the button is held after a press on it, disabled
// when not interactable), cross-fading over fadeDuration seconds of real time; with no transition the
// image keeps its own colour (switching to none clears the tint).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

#include <cstdint>

namespace engine::ui {

class Image;

enum class ButtonTransition : std::uint8_t { None, ColorTint };
enum class ButtonState : std::uint8_t { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
    Color normal{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration{0.1f}; // seconds of real time from one tint to the next; 0 for at once
};

class Button final : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    bool interactable{true};
    ButtonTransition transition{ButtonTransition::ColorTint};
    ColorBlock colors;
    Image* targetGraphic{nullptr}; // the tinted image; the image on its own object when left unset
    Event<> onClick;

    [[nodiscard]] bool IsInteractable() const; // its flag and the groups above it
    [[nodiscard]] ButtonState State() const;   // what the tint shows (or would show)
    [[nodiscard]] bool PointerInside() const { return _pointerInside; }

    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDeactivate() override;

private:
    [[nodiscard]] Color TintFor(ButtonState state) const;
    void ApplyState(bool instant); // start the tint towards the current state when it changed

    bool _pointerInside{false};
    bool _pointerDown{false};
    ButtonState _shownState{ButtonState::Normal};
    ButtonTransition _shownTransition{ButtonTransition::None}; // what the tint was last set for
    Color _fadeFrom{Color::White()};
    Color _fadeTo{Color::White()};
    float _fadeElapsed{0.0f};
    bool _fading{false};
};

} // namespace engine::ui
