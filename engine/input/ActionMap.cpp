/*
 * Turns the frame's raw input state into named actions that can be asked for by name or listened
 * to. ActionMap::Update works out one pixel conversion factor and hands it to each action, which
 * reads its bindings, keeps the strongest reading and compares it with the state left by the
 * previous update. Callbacks fire inside that pass, and the queries by name return what it stored.
 * Update has to run once per frame after Input::BeginFrame: a second run in the same frame would
 * clear the went-down and went-up flags.
 */
#include "engine/input/ActionMap.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

InputBinding InputBinding::OfKey(Key key) {
    return {Source::Key, std::uint16_t(key)};
}

InputBinding InputBinding::OfMouseButton(MouseButton button) {
    return {Source::MouseButton, std::uint16_t(button)};
}

InputBinding InputBinding::OfMouseMotionX(float scale, std::optional<MouseButton> whileHeld) {
    return {Source::MouseMotionX, 0, scale, 0.0f, whileHeld};
}

InputBinding InputBinding::OfMouseMotionY(float scale, std::optional<MouseButton> whileHeld) {
    return {Source::MouseMotionY, 0, scale, 0.0f, whileHeld};
}

InputBinding InputBinding::OfGamepadButton(GamepadButton button) {
    return {Source::GamepadButton, std::uint16_t(button)};
}

InputBinding InputBinding::OfGamepadAxis(GamepadAxis axis, float scale, float deadzone) {
    return {Source::GamepadAxis, std::uint16_t(axis), scale, deadzone};
}

// Buttons and keys give 0 or 1, axes their position and mouse motion a distance; scale comes last,
// so the dead zone is measured on the unscaled axis.
float InputBinding::Read(const Input& input, float referencePixels) const {
    if (whileHeld && !input.GetMouseButton(*whileHeld)) return 0.0f;
    float raw = 0.0f;
    switch (source) {
    case Source::Key:
        raw = input.GetKey(Key(code)) ? 1.0f : 0.0f;
        break;
    case Source::MouseButton:
        raw = input.GetMouseButton(MouseButton(code)) ? 1.0f : 0.0f;
        break;
    case Source::MouseMotionX:
        // On a 2160-pixel-high screen the factor is 0.5, so a 40-pixel move counts as 20 and, at a
        // scale of 0.1, reads 2.
        raw = input.PointerDelta().x * referencePixels;
        break;
    case Source::MouseMotionY:
        raw = input.PointerDelta().y * referencePixels;
        break;
    case Source::GamepadButton:
        raw = input.GetGamepadButton(GamepadButton(code)) ? 1.0f : 0.0f;
        break;
    case Source::GamepadAxis: {
        raw = input.GetGamepadAxis(GamepadAxis(code));
        // The magnitude is shaped apart from the sign, which copysign puts back. With a dead zone
        // of 0.15, a raw -0.575 gives (0.575 - 0.15) / 0.85 = 0.5 and so reads -0.5. A dead zone
        // of 1 or more reads 0, which also keeps the divisor above zero.
        const float magnitude = std::fabs(raw);
        if (deadzone > 0.0f) {
            // Rescale past the dead zone so that the reading still starts at 0 and reaches 1.
            if (magnitude < deadzone || deadzone >= 1.0f)
                raw = 0.0f;
            else
                raw = std::copysign(std::min(1.0f, (magnitude - deadzone) / (1.0f - deadzone)), raw);
        }
        break;
    }
    }
    return raw * scale;
}

InputAction& InputAction::AddBinding(const InputBinding& binding) {
    _bindings.push_back(binding);
    return *this;
}

void InputAction::Update(const Input& input, float referencePixels) {
    float value = 0.0f;
    // A disabled action keeps the value 0 and still runs the code below, which is how a pressed
    // one gets its release and its cancelled event.
    if (_enabled) {
        for (const InputBinding& b : _bindings) {
            const float v = b.Read(input, referencePixels);
            // The comparison ignores the sign but the winner keeps it. On a tie the binding added
            // first wins.
            if (std::fabs(v) > std::fabs(value)) value = v;
        }
    }
    const float magnitude = std::fabs(value);
    // With a pressPoint of 0.5, an action goes down at 0.5 and stays down until the magnitude
    // falls below 0.375.
    const bool was = _pressed;
    // A little hysteresis, so that a trigger resting near the press point does not chatter.
    const bool now = was ? magnitude >= pressPoint * 0.75f : magnitude >= pressPoint;
    const float before = _value;
    // The new state is stored before any event is raised, so a callback that queries the action
    // sees this frame's values.
    _value = value;
    _pressed = now;
    _wentDown = !was && now;
    _wentUp = was && !now;

    if (_type == ActionType::Button) {
        if (_wentDown) {
            started.Raise(*this);
            performed.Raise(*this);
        }
        if (_wentUp) cancelled.Raise(*this);
        return;
    }
    // A move from 0 to 0.4 raises started and then performed, and a steady 0.4 raises nothing. A
    // jump from -0.3 to 0.3 raises performed alone, since the value was never 0 at an update.
    if (before == 0.0f && value != 0.0f) started.Raise(*this);
    if (value != 0.0f && value != before) performed.Raise(*this);
    if (before != 0.0f && value == 0.0f) cancelled.Raise(*this);
}

InputAction& ActionMap::Add(std::string_view name, ActionType type) {
    if (InputAction* existing = Find(name)) {
        Log::Error("input action '{}' already exists; keeping the existing one", name);
        return *existing;
    }
    // Each action has its own allocation, so references handed out earlier stay valid when the
    // vector grows.
    _actions.push_back(std::make_unique<InputAction>(std::string(name), type));
    return *_actions.back();
}

InputAction* ActionMap::Find(std::string_view name) const {
    for (const auto& a : _actions)
        if (a->Name() == name) return a.get();
    return nullptr;
}

// Queries tend to run every frame, so a name is remembered once reported and a misspelt one does
// not fill the log. An action added later under that name is found first and works normally.
const InputAction* ActionMap::Lookup(std::string_view name) const {
    if (const InputAction* a = Find(name)) return a;
    if (std::find(_reportedUnknown.begin(), _reportedUnknown.end(), name) == _reportedUnknown.end()) {
        _reportedUnknown.emplace_back(name);
        Log::Error("no input action is named '{}'; it reads as released", name);
    }
    return nullptr;
}

bool ActionMap::IsPressed(std::string_view name) const {
    const InputAction* a = Lookup(name);
    return a && a->IsPressed();
}

bool ActionMap::WasPressedThisFrame(std::string_view name) const {
    const InputAction* a = Lookup(name);
    return a && a->WasPressedThisFrame();
}

bool ActionMap::WasReleasedThisFrame(std::string_view name) const {
    const InputAction* a = Lookup(name);
    return a && a->WasReleasedThisFrame();
}

float ActionMap::ReadValue(std::string_view name) const {
    const InputAction* a = Lookup(name);
    return a ? a->ReadValue() : 0.0f;
}

void ActionMap::AddDefaultActions() {
    // Clearing the bindings first lets this run again without piling up duplicates. An action that
    // already exists keeps its type, callbacks and press point.
    auto bind = [this](std::string_view name, ActionType type) -> InputAction& {
        InputAction* a = Find(name);
        if (!a) a = &Add(name, type);
        a->ClearBindings();
        return *a;
    };
    using B = InputBinding;
    bind(ActionName::CANCEL, ActionType::Button)
        .AddBinding(B::OfMouseButton(MouseButton::Right))
        .AddBinding(B::OfGamepadButton(GamepadButton::East));
    bind(ActionName::PAUSE, ActionType::Button).AddBinding(B::OfGamepadButton(GamepadButton::Start));
    bind(ActionName::EN_LARGE, ActionType::Button)
        .AddBinding(B::OfKey(Key::Space))
        .AddBinding(B::OfGamepadAxis(GamepadAxis::LeftTrigger));
    bind(ActionName::ROTATE_HORIZONTAL, ActionType::Value)
        .AddBinding(B::OfMouseMotionX(B::MOUSE_MOTION_SCALE, MouseButton::Middle))
        .AddBinding(B::OfGamepadAxis(GamepadAxis::RightX, 1.0f, B::STICK_DEADZONE));
    bind(ActionName::ROTATE_VERTICAL, ActionType::Value)
        .AddBinding(B::OfMouseMotionY(B::MOUSE_MOTION_SCALE, MouseButton::Middle))
        .AddBinding(B::OfGamepadAxis(GamepadAxis::RightY, 1.0f, B::STICK_DEADZONE));
    bind(ActionName::PRIVACY, ActionType::Button).AddBinding(B::OfGamepadButton(GamepadButton::Back));
}

void ActionMap::Update(const Input& input, float screenHeight) {
    // A zero height (a minimised window) must not blow mouse motion up; read it as raw pixels then.
    const float referencePixels = screenHeight > 0.0f ? 1080.0f / screenHeight : 1.0f;
    // By index: a callback may add actions (those first update next frame).
    const std::size_t count = _actions.size();
    for (std::size_t i = 0; i < count; ++i)
        _actions[i]->Update(input, referencePixels);
}

} // namespace engine
