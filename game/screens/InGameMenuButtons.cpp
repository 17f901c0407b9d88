/*
 * Connects the pause menu's buttons to their effects: a manager call, a sound, an ad request or a
 * turn of the pointer graphic. MenuAction fixes the order of a click and leaves the manager call
 * and the ad choice to its subclasses. RotatedButton listens only between activation and
 * deactivation.
 */
#include "game/screens/InGameMenuButtons.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Publisher.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"
#include "game/camera/MakeRotateCore.h"
#include "game/screens/GameMenuManager.h"

namespace Vorlo::InGameMenu {

void MenuAction::Validate(engine::Validation& v) const {
    v.Require(gameMenuManager, "gameMenuManager");
    if (!GetComponent<engine::ui::Button>()) v.Fail("a pause menu action needs a Button on its object");
}

void MenuAction::OnCreate() {
    // The Button is used without a null check, so what Validate demands must hold by the time this
    // runs.
    _click = GetComponent<engine::ui::Button>()->onClick.Subscribe([this] { Clicked(); });
}

void MenuAction::Clicked() {
    Act();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SoundEffects::CARD);
    if (AsksForInterstitial()) engine::CurrentPublisher().ShowInterstitial(engine::AdPlacement::Second);
}

void ExitButton::Act() {
    gameMenuManager->OnExitButton();
}

void SettingsButton::Act() {
    gameMenuManager->OnSettingsButton();
}

void ResumeButton::Act() {
    gameMenuManager->OnResumeButton();
}

void RotatedButton::Validate(engine::Validation& v) const {
    v.Require(_rotatedButton, "_rotatedButton");
    v.Require(_buttons, "_buttons");
}

void RotatedButton::OnCreate() {
    // Taken once, before any hover, so Left returns to this rotation even when a turn was cut
    // short.
    _oldRotation = _rotatedButton->GetTransform().Rotation();
}

void RotatedButton::OnActivate() {
    // Starting from an empty list keeps a repeated activation from holding two pairs of
    // subscriptions per button.
    _subscriptions.clear();
    for (Button* button : _buttons) {
        _subscriptions.push_back(button->MouseEnterAction.Subscribe([this](Button& b) { Entered(b); }));
        _subscriptions.push_back(button->MouseLeaveAction.Subscribe([this](Button&) { Left(); }));
    }
}

void RotatedButton::OnDeactivate() {
    _subscriptions.clear();
}

void RotatedButton::Entered(Button& btn) {
    _currentButton = &btn;
    // Entering the button already aimed at starts no second tween. Left clears the target, so
    // coming back to the same button turns the pointer again.
    if (_toRotateButton == _currentButton) return;
    _toRotateButton = _currentButton;
    engine::Transform& pointer = _rotatedButton->GetTransform();
    const engine::Quaternion target =
        Root::Durak::MakeRotateCore::GetLookAtTarget_X(pointer, btn.GetTransform(), TURN_FACTOR);
    engine::DORotateQuaternion(pointer, target, TURN_TIME).SetUnscaled();
}

void RotatedButton::Left() {
    _currentButton = nullptr;
    _toRotateButton = nullptr;
    engine::DORotateQuaternion(_rotatedButton->GetTransform(), _oldRotation, TURN_TIME).SetUnscaled();
}

} // namespace Vorlo::InGameMenu
