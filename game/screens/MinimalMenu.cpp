/*
 * Moves the menu between shown, covered by the settings, and left for another scene. Start and
 * credits both go through Leave, which sets _leaving and starts LeaveIen; that task fades the
 * panel out and then hands the scene name to GameStart. The fade in, the settings click and Quit
 * read the same flag, and nothing here sets it back.
 */
#include "game/screens/MinimalMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/AudioManager.h"
#include "game/options/SettingsMenu.h"
#include "game/settings/UserSettings.h"
#include "game/shared/Scenes.h"
#include "game/shell/GameStart.h"

namespace Vorlo {

using Vorlo::Root::Scenes;

void MinimalMenu::Validate(engine::Validation& v) const {
    v.Require(panel, "panel");
    v.Require(startButton, "startButton");
    v.Require(creditsButton, "creditsButton");
    v.Require(quitButton, "quitButton");
}

void MinimalMenu::OnCreate() {
    panel->alpha = 0.0f;
    _startClick = startButton->onClick.Subscribe([this] { StartGame(); });
    _creditsClick = creditsButton->onClick.Subscribe([this] { ShowCredits(); });
    _quitClick = quitButton->onClick.Subscribe([this] { Quit(); });
    // Validate does not ask for these two, so a menu built without them still works; the click is
    // wired only when both are there.
    if (settingsButton && settings) {
        // The settings take the panel's place and give it back when closed.
        _settingsClick = settingsButton->onClick.Subscribe([this] {
            if (_leaving) return;
            panel->Object().SetActive(false);
            settings->Open();
        });
        _settingsClosed = settings->Closed.Subscribe([this] { panel->Object().SetActive(true); });
    }
}

void MinimalMenu::OnStart() {
    StartTask(FadeInIen());
}

engine::Task MinimalMenu::FadeInIen() {
    co_await engine::NextFrame();
    // Start may be clicked during the frame waited for above; a fade in begun then would pull the
    // alpha up against LeaveIen's fade out.
    if (!_leaving) engine::ui::DOFade(*panel, 1.0f, FADE_IN).SetEase(engine::Ease::OutQuint).SetUnscaled();
}

std::string MinimalMenu::StartScene() {
    const bool story = Vorlo::Assets::Game::Scripts::Localization::UserSettings::Current().StoryOn();
    // Story mode leads through the intro. The intro scene is not part of the game yet; while it is missing
    // a start goes straight to the match instead of into a scene change that would load nothing.
    if (story && engine::Engine::Current().Scenes().IsRegistered(Scenes::INTRO)) return Scenes::INTRO;
    return Scenes::GAMEPLAY;
}

void MinimalMenu::StartGame() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SoundEffects::CARD);
    Leave(StartScene());
}

void MinimalMenu::ShowCredits() {
    Leave(Scenes::TITLE);
}

void MinimalMenu::Quit() {
    if (_leaving) return;
    GetEngine().RequestQuit();
}

void MinimalMenu::Leave(const std::string& scene) {
    if (_leaving) return;
    _leaving = true;
    StartTask(LeaveIen(scene));
}

// The name is taken by value because the task outlives its caller: StartGame passes a temporary
// that is gone long before the fade ends.
engine::Task MinimalMenu::LeaveIen(std::string scene) {
    // A click 0.2 s into the 0.6 s fade in would otherwise leave two tweens writing the same
    // alpha.
    engine::KillTweensOf(panel);
    co_await engine::ui::DOFade(*panel, 0.0f, FADE_OUT).SetEase(engine::Ease::InQuad).SetUnscaled().Completion();
    Vorlo::Root::GameStart* game = Vorlo::Root::GameStart::GetInstance();
    if (!game) {
        engine::Log::Error("MinimalMenu: no GameStart to change the scene with (was AutostartGame run?)");
        co_return;
    }
    game->ChangeScene(scene);
}

} // namespace Vorlo
