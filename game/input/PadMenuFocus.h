#pragma once
// A menu's buttons with a game controller: the d-pad (or the left stick) moves a focus through them in
// the order given, which the pointer follows so that the focused button lights as under the mouse, and A
// clicks it as the left button would. It takes the pointer at the first pad press (or when its menu, opened
// from the pad, calls Take) and gives it back when the mouse moves. An A that wakes it clicks the focused
// button as soon as the pointer has reached it. Put on the menu's panel: a hidden panel's focus does nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine::ui {
class Button;
}

namespace Vorlo::Pad {

class PadMenuFocus final : public engine::Component {
public:
    static constexpr float STICK_PUSH = 0.6f;
    static constexpr float REPEAT_TIME = 0.28f; // real seconds between steps while a direction is held

    // Set by the scene builder.
    std::vector<engine::ui::Button*> buttons; // in focus order; the first has the focus first
    bool horizontal{false};                   // left / right step it (a row of buttons), else up / down
    int startFocus{0};                        // the button focused first

    [[nodiscard]] bool HasPointer() const { return _active; }
    [[nodiscard]] int FocusIndex() const { return _focus; }

    void Take(); // the focus takes the pointer now, on startFocus (a menu the pad has just opened)

protected:
    void OnUpdate() override;
    void OnDeactivate() override;

private:
    [[nodiscard]] int Step();

    int _focus{0};
    bool _active{false};
    bool _pressed{false};    // the left button is down for A: up in the next frame
    bool _clickWaits{false}; // A came before the pointer was on the button: it clicks once it is
    engine::Vector2 _fed{-1.0f, -1.0f};
    int _heldDirection{0};
    double _nextStepAt{0.0};
};

} // namespace Vorlo::Pad
