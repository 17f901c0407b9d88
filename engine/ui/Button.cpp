/*
 * Turns pointer events and the interactable flags into a button state, and that state into a tint
 * on the target image. The enter, exit, down and up handlers record two flags and call ApplyState,
 * which either sets the tint at once or prepares a fade. OnUpdate repeats that check and then
 * moves a running fade on.
 */
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine::ui {

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::StateOf(Object()).interactable;
}

ButtonState Button::State() const {
    // The order decides: disabled hides a press, and a press outranks hovering, so a held button
    // stays pressed when the pointer slides off it.
    if (!IsInteractable()) return ButtonState::Disabled;
    if (_pointerDown) return ButtonState::Pressed;
    if (_pointerInside) return ButtonState::Highlighted;
    return ButtonState::Normal;
}

Color Button::TintFor(ButtonState state) const {
    switch (state) {
    case ButtonState::Normal:
        return colors.normal;
    case ButtonState::Highlighted:
        return colors.highlighted;
    case ButtonState::Pressed:
        return colors.pressed;
    case ButtonState::Disabled:
        return colors.disabled;
    }
    return colors.normal;
}

void Button::OnPointerEnter(const PointerEventData&) {
    _pointerInside = true;
    ApplyState(false);
}

void Button::OnPointerExit(const PointerEventData&) {
    _pointerInside = false;
    ApplyState(false);
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    _pointerDown = true;
    ApplyState(false);
}

void Button::OnPointerUp(const PointerEventData&) {
    _pointerDown = false;
    ApplyState(false);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Raise();
}

void Button::OnCreate() {
    if (!targetGraphic) targetGraphic = GetComponent<Image>();
    ApplyState(true);
}

void Button::OnUpdate() {
    // The flags and groups can change at any time; the tint follows on the next frame.
    ApplyState(false);
    if (!_fading || !targetGraphic) return;
    _fadeElapsed += GetEngine().GetTime().UnscaledDeltaTime();
    // With a fadeDuration of 0.1, 0.025 seconds give t = 0.25. A duration set to 0 during a fade
    // ends it here without dividing by zero.
    const float t = colors.fadeDuration > 0.0f ? _fadeElapsed / colors.fadeDuration : 1.0f;
    if (t >= 1.0f) {
        targetGraphic->SetTint(_fadeTo);
        _fading = false;
    } else {
        targetGraphic->SetTint(Lerp(_fadeFrom, _fadeTo, t));
    }
}

void Button::OnDeactivate() {
    _pointerInside = false;
    _pointerDown = false;
    ApplyState(true);
}

void Button::ApplyState(bool instant) {
    if (!targetGraphic) return;
    const ButtonState state = State();
    if (transition == ButtonTransition::None) {
        // White leaves the image's own colour unchanged when multiplied in. It is written only on
        // the switch to None, so a tint set elsewhere afterwards stays.
        if (_shownTransition != ButtonTransition::None) targetGraphic->SetTint(Color::White());
        _shownTransition = ButtonTransition::None;
        _fading = false;
        return;
    }
    const bool switched = _shownTransition != transition;
    // OnUpdate comes through here each frame; without this return the fade would restart every
    // time and never finish.
    if (!switched && !instant && state == _shownState) return;
    _shownTransition = transition;
    _shownState = state;
    _fadeTo = TintFor(state);
    if (instant || switched || colors.fadeDuration <= 0.0f) {
        targetGraphic->SetTint(_fadeTo);
        _fading = false;
        return;
    }
    // Starting from the tint now on the image lets a fade interrupted halfway turn without a jump.
    _fadeFrom = targetGraphic->Tint();
    _fadeElapsed = 0.0f;
    _fading = true;
}

} // namespace engine::ui
