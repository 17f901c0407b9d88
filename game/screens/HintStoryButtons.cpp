/*
 * Passes each click to the menu manager, which flips and stores the setting and then calls
 * AnimateClick back with the new value. The toggle keeps no on/off state of its own, so the
 * manager can use the same call to show a setting it has loaded.
 */
#include "game/screens/HintStoryButtons.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/screens/MenuManager.h"

namespace Vorlo::Buttons::HintStory {

void ToggleButton::Validate(engine::Validation& v) const {
    v.Require(_menuManager, "_menuManager");
    v.Require(_textOn, "_textOn");
    v.Require(_textOff, "_textOff");
    OwnButton::Require(*this, v, "a toggle");
}

void ToggleButton::OnCreate() {
    _button.Wire(*this, [this] { Clicked(); });
}

void ToggleButton::AnimateClick(bool isOn) {
    engine::DORotate(GetTransform(), {0.0f, 0.0f, isOn ? ON_ANGLE : -ON_ANGLE}, SWING_TIME)
        .SetEase(engine::Ease::OutQuint);
    // The labels fade in opposite directions: on takes _textOn to 1 and _textOff to 0.5.
    engine::ui::DOFade(*_textOn, isOn ? 1.0f : DIM_ALPHA, SWING_TIME).SetEase(engine::Ease::InQuint);
    engine::ui::DOFade(*_textOff, isOn ? DIM_ALPHA : 1.0f, SWING_TIME).SetEase(engine::Ease::InQuint);
}

void HintButton::Clicked() {
    _menuManager->HintButtonPressed(*this);
}

void StoryButton::Clicked() {
    _menuManager->StoryButtonPressed(*this);
}

} // namespace Vorlo::Buttons::HintStory
