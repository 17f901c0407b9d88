/*
 * Collects input events between frames and turns them into per-frame state. The Feed methods check
 * an event's code and queue it; BeginFrame clears the last frame's edges, applies the queue in
 * order and empties it. The getters therefore stay constant from one BeginFrame to the next. The
 * controller's identity bypasses the queue and changes at once.
 */
#include "engine/input/Input.h"

namespace engine {

// The range checks in the Feed methods are what allow BeginFrame to index its arrays by code
// without checking again.
void Input::FeedKey(Key key, bool down) {
    if (key != Key::None && key < Key::Count) _queue.push_back({InputEvent::Kind::Key, std::uint16_t(key), down, {}});
}
void Input::FeedMouseButton(MouseButton b, bool down) {
    if (b < MouseButton::Count) _queue.push_back({InputEvent::Kind::Mouse, std::uint16_t(b), down, {}});
}
void Input::FeedPointer(const Vector2& p) {
    _queue.push_back({InputEvent::Kind::Pointer, 0, false, p});
}
void Input::FeedScroll(float amount) {
    _queue.push_back({InputEvent::Kind::Scroll, 0, false, {amount, 0}});
}
void Input::FeedGamepadButton(GamepadButton b, bool down) {
    if (b < GamepadButton::Count) _queue.push_back({InputEvent::Kind::Pad, std::uint16_t(b), down, {}});
}
void Input::FeedGamepadAxis(GamepadAxis a, float v) {
    if (a < GamepadAxis::Count) _queue.push_back({InputEvent::Kind::Axis, std::uint16_t(a), false, {v, 0}});
}
void Input::SetGamepad(const GamepadInfo& pad, bool newlyConnected) {
    // Read before _gamepad is overwritten, so that a disconnect is reported only if a controller
    // was there.
    const bool hadOne = _gamepad.kind != GamepadKind::None;
    _gamepad = pad;
    if (pad.kind != GamepadKind::None && newlyConnected) gamepadConnected.Raise(_gamepad);
    if (pad.kind == GamepadKind::None && hadOne) gamepadDisconnected.Raise();
}

void Input::FeedFocusLost() {
    _queue.push_back({InputEvent::Kind::FocusLost, 0, false, {}});
}

// Goes through the typed methods so that an event from a tape meets the same range checks.
void Input::Feed(const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::Kind::Key:
        FeedKey(Key(e.code), e.down);
        break;
    case InputEvent::Kind::Mouse:
        FeedMouseButton(MouseButton(e.code), e.down);
        break;
    case InputEvent::Kind::Pad:
        FeedGamepadButton(GamepadButton(e.code), e.down);
        break;
    case InputEvent::Kind::Axis:
        FeedGamepadAxis(GamepadAxis(e.code), e.value.x);
        break;
    case InputEvent::Kind::Pointer:
        FeedPointer(e.value);
        break;
    case InputEvent::Kind::Scroll:
        FeedScroll(e.value.x);
        break;
    case InputEvent::Kind::FocusLost:
        FeedFocusLost();
        break;
    }
}

void Input::Apply(ButtonState& s, bool down) {
    if (down) {
        // A repeated down for a held button, such as key repeat, makes no new press.
        if (!s.held) s.down = true;
        s.held = true;
        // Down, up, down within one batch ends held, so the release put off by the up is dropped.
        s.releasePending = false;
        return;
    }
    if (!s.held) return;
    if (s.down) { // pressed in this very batch: held for the frame, let go at the next
        s.releasePending = true;
        return;
    }
    s.up = true;
    s.held = false;
}

void Input::BeginFrame() {
    // Runs before the queue is applied: a release put off last frame must show as up now, and a
    // new press in this batch must then count as a fresh one.
    const auto startFrame = [](ButtonState& s) {
        s.down = s.up = false;
        if (!s.releasePending) return;
        s.releasePending = false;
        s.held = false;
        s.up = true;
    };
    for (auto& s : _keys)
        startFrame(s);
    for (auto& s : _mouse)
        startFrame(s);
    for (auto& s : _pad)
        startFrame(s);
    _pointerAtFrameStart = _pointer;
    _scroll = 0;
    for (const InputEvent& e : _queue) {
        switch (e.kind) {
        case InputEvent::Kind::Key:
            Apply(_keys[e.code], e.down);
            break;
        case InputEvent::Kind::Mouse:
            Apply(_mouse[e.code], e.down);
            break;
        case InputEvent::Kind::Pad:
            Apply(_pad[e.code], e.down);
            break;
        case InputEvent::Kind::Axis:
            _axes[e.code] = e.value.x;
            break;
        case InputEvent::Kind::Pointer:
            _pointer = e.value;
            break;
        case InputEvent::Kind::Scroll:
            // Scroll amounts add up over the batch, while for the pointer and the axes the last
            // value wins.
            _scroll += e.value.x;
            break;
        case InputEvent::Kind::FocusLost:
            // Releasing through Apply gives held buttons their up edge, and one pressed in this
            // same batch still lasts the frame.
            for (auto& s : _keys)
                Apply(s, false);
            for (auto& s : _mouse)
                Apply(s, false);
            for (auto& s : _pad)
                Apply(s, false);
            _axes.fill(0);
            break;
        }
    }
    _queue.clear();
    // Measured from the frame's start, so several pointer events give one net movement.
    _pointerDelta = _pointer - _pointerAtFrameStart;
}

bool Input::AnyKey() const {
    for (const auto& s : _keys)
        if (s.held) return true;
    for (const auto& s : _mouse)
        if (s.held) return true;
    for (const auto& s : _pad)
        if (s.held) return true;
    return false;
}

bool Input::AnyKeyDown() const {
    for (const auto& s : _keys)
        if (s.down) return true;
    for (const auto& s : _mouse)
        if (s.down) return true;
    for (const auto& s : _pad)
        if (s.down) return true;
    return false;
}

} // namespace engine
