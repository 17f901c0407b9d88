#pragma once
// Named actions read from the raw input state. An action is bound to any number of keys, mouse buttons,
// mouse motion and game-controller inputs; every frame, right after the raw input is applied, the map reads
// each binding and updates each action. The binding that moves the furthest wins, so a stick and a mouse
// bound to one axis do not add up.
//
// Every action has a value and a pressed state, whatever its type: the value is the winning binding's
// reading, and the action counts as pressed while that value's magnitude reaches pressPoint (a key reads 1,
// a trigger 0 to 1). The type only decides when the callbacks fire:
//   Button: started and performed when it goes down, cancelled when it goes up.
//   Value:  started (and performed) when the value leaves zero, performed whenever it changes while
//           non-zero, cancelled when it returns to zero.
// A key pressed and released between two frames is held for one frame by Input, so the action goes down
// (and is pressed) in that frame and goes up in the next.
//
// The engine owns one map (Engine::Actions()) with the default actions below; a game may rebind them.
#include "engine/core/Event.h"
#include "engine/input/Input.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The names of the default actions.
namespace ActionName {
inline constexpr std::string_view CANCEL = "Cancel";
inline constexpr std::string_view PAUSE = "Pause";
inline constexpr std::string_view EN_LARGE = "EnLarge";
inline constexpr std::string_view ROTATE_HORIZONTAL = "RotateHorizontal";
inline constexpr std::string_view ROTATE_VERTICAL = "RotateVertical";
inline constexpr std::string_view PRIVACY = "Privacy";
} // namespace ActionName

enum class ActionType : std::uint8_t { Button, Value };

// One input an action listens to, and how its reading is shaped.
struct InputBinding {
    enum class Source : std::uint8_t { Key, MouseButton, MouseMotionX, MouseMotionY, GamepadButton, GamepadAxis };

    // Mouse motion is measured in pixels of a 1080-pixel-high screen, so a hand movement turns as far at any
    // resolution; this many units per such pixel makes a brisk flick a few units per frame.
    static constexpr float MOUSE_MOTION_SCALE = 0.1f;
    static constexpr float STICK_DEADZONE = 0.15f; // a resting stick's drift stays below this

    Source source{Source::Key};
    std::uint16_t code{0};                // the Key, MouseButton, GamepadButton or GamepadAxis
    float scale{1.0f};                    // times the reading; negative inverts
    float deadzone{0.0f};                 // axes: magnitudes below read 0, the rest is rescaled to 0..1
    std::optional<MouseButton> whileHeld; // reads 0 unless this mouse button is held

    [[nodiscard]] static InputBinding OfKey(Key key);
    [[nodiscard]] static InputBinding OfMouseButton(MouseButton button);
    [[nodiscard]] static InputBinding OfMouseMotionX(float scale = MOUSE_MOTION_SCALE,
                                                     std::optional<MouseButton> whileHeld = {});
    [[nodiscard]] static InputBinding OfMouseMotionY(float scale = MOUSE_MOTION_SCALE,
                                                     std::optional<MouseButton> whileHeld = {});
    [[nodiscard]] static InputBinding OfGamepadButton(GamepadButton button);
    [[nodiscard]] static InputBinding OfGamepadAxis(GamepadAxis axis, float scale = 1.0f, float deadzone = 0.0f);

    // The reading this frame. referencePixels converts screen pixels to 1080-line pixels (1080 / height).
    [[nodiscard]] float Read(const Input& input, float referencePixels) const;
};

class InputAction final {
public:
    InputAction(std::string name, ActionType type) : _name(std::move(name)), _type(type) {}
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] ActionType Type() const { return _type; }

    InputAction& AddBinding(const InputBinding& binding); // returns the action, so calls chain
    void ClearBindings() { _bindings.clear(); }
    [[nodiscard]] const std::vector<InputBinding>& Bindings() const { return _bindings; }

    // A disabled action reads 0 and not pressed; disabling a pressed action cancels it.
    [[nodiscard]] bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    [[nodiscard]] bool IsPressed() const { return _pressed; }            // held this frame
    [[nodiscard]] bool WasPressedThisFrame() const { return _wentDown; } // went down this frame
    [[nodiscard]] bool WasReleasedThisFrame() const { return _wentUp; }  // went up this frame
    [[nodiscard]] float ReadValue() const { return _value; }             // the winning binding's reading

    float pressPoint{0.5f}; // magnitude at which the action counts as pressed; released below 3/4 of it

    Event<const InputAction&> started; // see the header comment for when each fires
    Event<const InputAction&> performed;
    Event<const InputAction&> cancelled;

    void Update(const Input& input, float referencePixels); // by the map, once per frame

private:
    std::string _name;
    ActionType _type;
    std::vector<InputBinding> _bindings;
    float _value{0.0f};
    bool _pressed{false};
    bool _wentDown{false};
    bool _wentUp{false};
    bool _enabled{true};
};

class ActionMap final {
public:
    ActionMap() = default;
    ActionMap(const ActionMap&) = delete;
    ActionMap& operator=(const ActionMap&) = delete;

    // A new action; a name already taken logs an error and returns the existing action unchanged.
    InputAction& Add(std::string_view name, ActionType type);
    [[nodiscard]] InputAction* Find(std::string_view name) const; // null when there is none
    [[nodiscard]] const std::vector<std::unique_ptr<InputAction>>& Actions() const { return _actions; }

    // Shorthands by name. An unknown name reads as not pressed and 0, and logs one error per name.
    [[nodiscard]] bool IsPressed(std::string_view name) const;
    [[nodiscard]] bool WasPressedThisFrame(std::string_view name) const;
    [[nodiscard]] bool WasReleasedThisFrame(std::string_view name) const;
    [[nodiscard]] float ReadValue(std::string_view name) const;

    // The six default actions and their bindings (README.md, "Controls"); existing ones are rebound.
    void AddDefaultActions();

    void Update(const Input& input, float screenHeight); // the frame loop, right after input is applied

private:
    [[nodiscard]] const InputAction* Lookup(std::string_view name) const;

    std::vector<std::unique_ptr<InputAction>> _actions;
    mutable std::vector<std::string> _reportedUnknown; // names already logged as unknown
};

} // namespace engine
