#pragma once
// The Button on a menu component's own object, its click wired to the component: the main menu's column of
// buttons and its two toggles take theirs when they are created and answer every click until they are
// destroyed (the subscription goes with this holder).
#include "engine/core/Event.h"

#include <functional>

namespace engine {
class Component;
class Validation;
} // namespace engine

namespace engine::ui {
class Button;
}

namespace Vorlo::Buttons {

class OwnButton final {
public:
    [[nodiscard]] engine::ui::Button* Get() const { return _button; } // null until wired

    void Wire(engine::Component& owner, std::function<void()> clicked); // from the owner's OnCreate
    // The owner's Validate: its object must carry a Button; `what` names the owner in the message.
    static void Require(const engine::Component& owner, engine::Validation& v, const char* what);

private:
    engine::ui::Button* _button{nullptr};
    engine::Subscription _click;
};

} // namespace Vorlo::Buttons
