#pragma once
// Pointer, mouse buttons, keys and game-controller state for the current frame. A backend (or a test)
// feeds events between frames; BeginFrame applies them, so "went down" and "went up" hold for exactly the
// frame that follows the event. A key or button pressed and released between the same two frames (a quick
// click, or a tool's synthetic one) goes down and is held for that frame, and goes up in the next: every
// reader of "held" sees the press. Screen positions are pixels with the origin at the bottom left, y up.
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class Key : std::uint16_t {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Escape,
    Enter,
    Space,
    Tab,
    Backspace,
    Delete,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

enum class MouseButton : std::uint8_t { Left = 0, Right = 1, Middle = 2, Count = 3 };

enum class GamepadButton : std::uint8_t {
    South,
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// The family of the game controller in use, for the button names the screen shows: the south button is
// "A" on an Xbox pad and a cross on a PlayStation one. None: no controller is connected.
enum class GamepadKind : std::uint8_t { None, Xbox, PlayStation, Generic };

// A controller as the platform reports it.
struct GamepadInfo {
    GamepadKind kind{GamepadKind::None};
    std::string name; // as the controller names itself, e.g. "Xbox One Controller"
};

// One thing that happened to the input, as fed: what a recording keeps and a replay feeds again.
struct InputEvent {
    enum class Kind : std::uint8_t { Key, Mouse, Pad, Axis, Pointer, Scroll, FocusLost };
    Kind kind{Kind::Key};
    std::uint16_t code{0}; // the Key, MouseButton, GamepadButton or GamepadAxis
    bool down{false};      // keys and buttons
    Vector2 value{0, 0};   // the pointer's position; an axis's value or the scroll amount in x
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

class Input final {
public:
    // Fed by a backend or a test; takes effect at the next BeginFrame.
    void FeedKey(Key key, bool down);
    void FeedMouseButton(MouseButton button, bool down);
    void FeedPointer(const Vector2& position); // absolute, pixels, origin bottom left
    void FeedScroll(float amount);
    void FeedGamepadButton(GamepadButton button, bool down);
    void FeedGamepadAxis(GamepadAxis axis, float value); // sticks -1..1, triggers 0..1
    void FeedFocusLost();                                // everything held is released
    void Feed(const InputEvent& event);                  // any of the above; a code out of range is ignored

    // What was fed since the last BeginFrame, in order (a recording reads it), and a way to drop it (a
    // replay's recorded events take the place of the platform's).
    [[nodiscard]] const std::vector<InputEvent>& Pending() const { return _queue; }
    void DropPending() { _queue.clear(); }

    void BeginFrame(); // called by the frame loop first thing in a frame

    // The controller in use: the one connected last that is still there. Set by the backend as controllers
    // come and go (not part of a recording: it changes what the screen names, not what the game does);
    // gamepadConnected is raised for each newly connected one, gamepadDisconnected when the last one goes.
    void SetGamepad(const GamepadInfo& pad, bool newlyConnected);
    [[nodiscard]] const GamepadInfo& Gamepad() const { return _gamepad; }
    Event<const GamepadInfo&> gamepadConnected;
    Event<> gamepadDisconnected;

    [[nodiscard]] bool GetKey(Key key) const { return _keys[Index(key)].held; }
    [[nodiscard]] bool GetKeyDown(Key key) const { return _keys[Index(key)].down; }
    [[nodiscard]] bool GetKeyUp(Key key) const { return _keys[Index(key)].up; }
    [[nodiscard]] bool GetMouseButton(MouseButton b) const { return _mouse[Index(b)].held; }
    [[nodiscard]] bool GetMouseButtonDown(MouseButton b) const { return _mouse[Index(b)].down; }
    [[nodiscard]] bool GetMouseButtonUp(MouseButton b) const { return _mouse[Index(b)].up; }
    [[nodiscard]] bool GetGamepadButton(GamepadButton b) const { return _pad[Index(b)].held; }
    [[nodiscard]] bool GetGamepadButtonDown(GamepadButton b) const { return _pad[Index(b)].down; }
    [[nodiscard]] float GetGamepadAxis(GamepadAxis a) const { return _axes[Index(a)]; }
    [[nodiscard]] bool AnyKey() const;     // any key, mouse button or pad button held
    [[nodiscard]] bool AnyKeyDown() const; // any of them went down this frame
    [[nodiscard]] const Vector2& PointerPosition() const { return _pointer; }
    [[nodiscard]] Vector2 PointerDelta() const { return _pointerDelta; }
    [[nodiscard]] float ScrollDelta() const { return _scroll; }

private:
    struct ButtonState {
        bool held{false}, down{false}, up{false};
        bool releasePending{false}; // released in the frame it went down: goes up next frame
    };
    template <class E> static constexpr std::size_t Index(E e) { return std::size_t(e); }
    static void Apply(ButtonState& s, bool down);

    std::array<ButtonState, std::size_t(Key::Count)> _keys{};
    std::array<ButtonState, std::size_t(MouseButton::Count)> _mouse{};
    std::array<ButtonState, std::size_t(GamepadButton::Count)> _pad{};
    std::array<float, std::size_t(GamepadAxis::Count)> _axes{};
    Vector2 _pointer{0, 0};
    Vector2 _pointerDelta{0, 0};
    Vector2 _pointerAtFrameStart{0, 0};
    float _scroll{0};
    std::vector<InputEvent> _queue;
    GamepadInfo _gamepad;
};

} // namespace engine
