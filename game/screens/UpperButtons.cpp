/*
 * Forwards the clicks and hovers of the menu's buttons to one MenuManager. The base class does the
 * wiring and the hover calls, and each derived class supplies only Clicked.
 */
#include "game/screens/UpperButtons.h"

#include "engine/core/Engine.h"
#include "engine/platform/Publisher.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"
#include "game/screens/MenuManager.h"

namespace Vorlo::Buttons::Upper {

void UpperButton::Validate(engine::Validation& v) const {
    v.Require(menuManager, "menuManager");
    OwnButton::Require(*this, v, "an upper button");
}

void UpperButton::OnCreate() {
    // The call is virtual, so this one subscription reaches the derived button's Clicked.
    _button.Wire(*this, [this] { Clicked(); });
}

void UpperButton::OnPointerEnter(const engine::ui::PointerEventData&) {
    // Get is null until OnCreate has wired the button, so the hover hooks count on creation having
    // run.
    menuManager->OnMouseEnterUpper(*_button.Get());
}

void UpperButton::OnPointerExit(const engine::ui::PointerEventData&) {
    menuManager->OnMouseExitCustom(*_button.Get());
}

void StartButton::Clicked() {
    menuManager->StartGame();
    // The sound and the publisher's two requests come with every click, taken or not.
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SoundEffects::CARD);
    engine::CurrentPublisher().ShowInterstitial(engine::AdPlacement::First);
    engine::CurrentPublisher().RequestBoxOffer();
}

void SettingsButton::Clicked() {
    menuManager->SettingsButtonPressed();
}

void StatisticsButton::Clicked() {
    menuManager->StatisticsButtonPressed();
}

void ScoreButton::Clicked() {
    menuManager->ScorebuttonPressed();
}

void CreditsButton::Clicked() {
    menuManager->CreditsButtonPressed();
}

void ExitButton::Clicked() {
    // The other buttons leave it to the manager to decide whether a click counts; quitting goes
    // straight to the engine, so the check stands here.
    if (!menuManager->BlockMenu) GetEngine().RequestQuit();
}

} // namespace Vorlo::Buttons::Upper
