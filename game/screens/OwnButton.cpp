/*
 * Finds the Button on a component's own object and holds the click subscription; Wire uses that
 * Button directly, so the owner's Validate calls Require to report a missing one.
 */
#include "game/screens/OwnButton.h"

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

#include <string>

namespace Vorlo::Buttons {

void OwnButton::Wire(engine::Component& owner, std::function<void()> clicked) {
    _button = owner.GetComponent<engine::ui::Button>();
    _click = _button->onClick.Subscribe(std::move(clicked));
}

void OwnButton::Require(const engine::Component& owner, engine::Validation& v, const char* what) {
    if (!owner.GetComponent<engine::ui::Button>()) v.Fail(std::string(what) + " needs a Button on its object");
}

} // namespace Vorlo::Buttons
