#include "game/input/PadMenuFocus.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Vorlo::Pad {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Vector2;

int PadMenuFocus::Step() {
    const engine::Input& input = GetEngine().GetInput();
    int direction = 0;
    if (horizontal) {
        const float stick = input.GetGamepadAxis(GamepadAxis::LeftX);
        if (input.GetGamepadButton(GamepadButton::DpadRight) || stick > STICK_PUSH) direction = 1;
        if (input.GetGamepadButton(GamepadButton::DpadLeft) || stick < -STICK_PUSH) direction = -1;
    } else {
        const float stick = input.GetGamepadAxis(GamepadAxis::LeftY); // up is positive
        if (input.GetGamepadButton(GamepadButton::DpadDown) || stick < -STICK_PUSH) direction = 1;
        if (input.GetGamepadButton(GamepadButton::DpadUp) || stick > STICK_PUSH) direction = -1;
    }
    const double now = GetEngine().GetTime().UnscaledTime();
    if (direction == 0) {
        _heldDirection = 0;
        return 0;
    }
    if (direction == _heldDirection && now < _nextStepAt) return 0;
    _heldDirection = direction;
    _nextStepAt = now + REPEAT_TIME;
    return direction;
}

void PadMenuFocus::OnDeactivate() {
    if (_pressed) GetEngine().GetInput().FeedMouseButton(engine::MouseButton::Left, false);
    _pressed = false;
    _clickWaits = false;
    _active = false;
}

void PadMenuFocus::Take() {
    _active = true;
    _clickWaits = false;
    _focus = buttons.empty() ? 0 : std::clamp(startFocus, 0, int(buttons.size()) - 1);
    _fed = Vector2(-1.0f, -1.0f); // pointed at in the next update
}

void PadMenuFocus::OnUpdate() {
    engine::Input& input = GetEngine().GetInput();
    if (_pressed) { // a click is a press and, a frame later, the release
        input.FeedMouseButton(engine::MouseButton::Left, false);
        _pressed = false;
        return;
    }
    // The mouse moved: the pointer is neither where the focus put it nor where it is still to be put.
    if (_active && _fed.x >= 0.0f && input.PointerPosition() != _fed) {
        _active = false;
        _clickWaits = false;
    }
    const int step = Step();
    const bool a = input.GetGamepadButtonDown(GamepadButton::South);
    if (!_active && !step && !a) return;
    if (buttons.empty()) return;
    _focus = _active ? std::clamp(_focus + step, 0, int(buttons.size()) - 1)
                     : std::clamp(startFocus, 0, int(buttons.size()) - 1);
    _active = true;
    if (step) _clickWaits = false;
    engine::ui::Button* button = buttons[std::size_t(_focus)];
    const auto* rect = button ? button->Object().GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect) return;
    // Followed every frame: a panel that sways or slides carries its buttons along.
    _fed = rect->WorldRect().Center();
    input.FeedPointer(_fed);
    // A clicks once the pointer is on the button (the press must find it under the pointer).
    if (!a && !_clickWaits) return;
    _clickWaits = !rect->ContainsScreenPoint(input.PointerPosition());
    if (_clickWaits) return;
    input.FeedMouseButton(engine::MouseButton::Left, true);
    _pressed = true;
}

} // namespace Vorlo::Pad
