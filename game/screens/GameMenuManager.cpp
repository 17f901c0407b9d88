#include "game/screens/GameMenuManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Publisher.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTweens.h"
#include "game/input/PadMenuFocus.h"
#include "game/options/SettingsMenu.h"
#include "game/settings/UserSettings.h"
#include "game/shared/MainEventBus.h"
#include "game/shared/PlayerConfig.h"
#include "game/shared/Scenes.h"
#include "game/shell/AnimationEntity.h"
#include "game/shell/GameStart.h"
#include "game/table/GamepadInput.h"
#include "game/tutorial/HintManager.h"

namespace Vorlo {

using Assets::Game::Scripts::Localization::UserSettings;
using Root::Durak::PlayerConfig;

void GameMenuManager::Validate(engine::Validation& v) const {
    v.Require(_menuObject, "_menuObject");
    v.Require(_group, "_group");
    v.Require(_backgroundAnimate, "_backgroundAnimate");
    v.Require(_backgroundImage, "_backgroundImage");
    v.Require(_hintManager, "_hintManager");
    v.Require(_soundSlider, "_soundSlider");
    v.Require(_hintBtn, "_hintBtn");
    v.Require(_storyBtn, "_storyBtn");
    v.Require(_toFadePosition, "_toFadePosition");
    v.Require(_fadeInGroup, "_fadeInGroup");
}

void GameMenuManager::OnCreate() {
    BlockMenu = false;
    _volumeChanged = _soundSlider->onValueChanged.Subscribe([this](float value) { SetSoundVolume(value); });
    if (settings) _settingsClosed = settings->Closed.Subscribe([this] { SettingsClosed(); });
}

void GameMenuManager::OnActivate() {
    _gameEnded = Root::MainEventBus::GameEnded.Subscribe([this] { DisableMenu(); });
    _focusLost = Root::MainEventBus::FocusLost.Subscribe([this] { FocusLost(); });
}

void GameMenuManager::OnDeactivate() {
    _gameEnded.Reset();
    _focusLost.Reset();
}

void GameMenuManager::OnStart() {
    _group->Object().SetActive(false);
    _group->alpha = 0.0f;
    const UserSettings& settings = UserSettings::Current();
    _soundSlider->SetValueWithoutNotify(settings.SoundVolume());
    _hintEnabled = settings.HintOn();
    _storyEnabled = settings.StoryOn();
    _group->alpha = 1.0f; // it stays hidden until opened
    RotateHintAndStoryButtons();
    _menuDisabled = false;
}

bool GameMenuManager::Animating() const {
    return GetEngine().Tasks().IsRunning(_menuTask);
}

void GameMenuManager::OnUpdate() {
    const GamepadInput* pad = GamepadInput::Instance();
    // While the settings stand in the panel's place the pad's Start leaves them be: the match is paused.
    if (pad && pad->PausePressed() && !SettingsOpen()) {
        engine::CurrentPublisher().ShowInterstitial(engine::AdPlacement::First);
        OpenMenu();
        _openedByPad = true;
    }
    if (BlockMenu) return;
    if (_isOpen) {
        PlayerConfig::CameraControl = false;
        Sway();
    } else if (!PlayerConfig::ArtilleryShock && !PlayerConfig::HintShows) {
        PlayerConfig::CameraControl = true;
    }
    if (Animating()) return;
    if (SettingsOpen()) {
        if (_menuDisabled) settings->Close(); // the match has ended: the settings go, and the menu after them
        return;                               // the settings read their own Escape
    }
    if (_settingsClosedFrame == GetEngine().GetTime().FrameCount()) return;
    if (!_menuDisabled) {
        const engine::Input& input = GetEngine().GetInput();
        if (input.GetKeyDown(engine::Key::Escape)) {
            if (_isOpen)
                CloseMenu();
            else
                OpenMenu();
        } else if (_isOpen && input.GetGamepadButtonDown(engine::GamepadButton::East)) {
            CloseMenu(); // B backs out of the pause as Escape does
        }
    } else if (_isOpen) {
        CloseMenu();
    }
}

void GameMenuManager::Sway() {
    // The game clock stands while the menu is open, and with it the physics steps that would drive the
    // sway: the steps are counted off the real time instead.
    _swayTime += GetEngine().GetTime().UnscaledDeltaTime();
    while (_swayTime >= engine::Time::FIXED_DELTA_TIME) {
        _swayTime -= engine::Time::FIXED_DELTA_TIME;
        _backgroundAnimate->Animate(false);
    }
}

void GameMenuManager::OpenMenu() {
    if (BlockMenu || _isChangingScene) return;
    _openedByPad = false;
    _group->Object().SetActive(true);
    _isOpen = true;
    StopAnimation(); // the "Pause" action may open again while the menu opens or closes
    _menuTask = StartTask(OpenMenuCoroutine());
}

void GameMenuManager::CloseMenu() {
    if (BlockMenu || _isChangingScene) return;
    _isOpen = false;
    StopAnimation();
    _menuTask = StartTask(CloseMenuCoroutine());
}

void GameMenuManager::StopAnimation() {
    StopTask(_menuTask);
    engine::KillTweensOf(&_menuObject->GetTransform());
    engine::KillTweensOf(_backgroundImage);
}

void GameMenuManager::SetPaused(bool paused) {
    PlayerConfig::GamePaused = paused;
    GetEngine().GetTime().SetTimeScale(paused ? 0.0f : 1.0f);
}

engine::Task GameMenuManager::OpenMenuCoroutine() {
    SetPaused(true);
    if (_hintManager->IsActiveAndEnabled()) _hintManager->HideAll();
    _menuObject->SetActive(true);
    engine::ui::DOFade(*_backgroundImage, BACKDROP_ALPHA, _openTime).SetUnscaled();
    co_await engine::DOLocalMove(_menuObject->GetTransform(), {0, 0, 0}, _openTime)
        .SetEase(engine::Ease::OutQuint)
        .SetUnscaled()
        .Completion();
    _group->interactable = true;
    _group->blocksRaycasts = true;
    // Opened from the pad, the focus stands on Resume: A resumes at once, as the first button under a mouse.
    if (_openedByPad && padFocus) padFocus->Take();
    _menuTask = {};
}

engine::Task GameMenuManager::CloseMenuCoroutine() {
    _group->interactable = false;
    _group->blocksRaycasts = false;
    engine::ui::DOFade(*_backgroundImage, 0.0f, _openTime).SetUnscaled();
    co_await engine::DOLocalMove(_menuObject->GetTransform(), _toFadePosition->GetTransform().LocalPosition(),
                                 _openTime)
        .SetEase(engine::Ease::OutQuint)
        .SetUnscaled()
        .Completion();
    SetPaused(false);
    if (_hintManager->IsActiveAndEnabled()) _hintManager->ShowAll();
    _group->Object().SetActive(false);
    _menuTask = {};
}

void GameMenuManager::OnResumeButton() {
    if (BlockMenu) return;
    CloseMenu();
}

bool GameMenuManager::SettingsOpen() const {
    return settings && settings->IsOpen();
}

void GameMenuManager::OnSettingsButton() {
    if (BlockMenu || _isChangingScene || !_isOpen || Animating() || !settings) return;
    _menuObject->SetActive(false);
    settings->Open();
}

void GameMenuManager::SettingsClosed() {
    _settingsClosedFrame = GetEngine().GetTime().FrameCount();
    _menuObject->SetActive(true);
    // The settings can change the volume, the hints and the story: the slider and the indicators follow.
    const UserSettings& stored = UserSettings::Current();
    _soundSlider->SetValueWithoutNotify(stored.SoundVolume());
    _hintEnabled = stored.HintOn();
    _storyEnabled = stored.StoryOn();
    RotateHintAndStoryButtons();
}

void GameMenuManager::OnExitButton() {
    if (BlockMenu) return;
    _isChangingScene = true;
    StartTask(ChangeToMenu());
}

engine::Task GameMenuManager::ChangeToMenu() {
    BlockMenu = true;
    _group->interactable = false;
    engine::ui::DOFade(*_fadeInGroup, 1.0f, _openTime).SetUnscaled();
    co_await engine::DOLocalMove(_menuObject->GetTransform(), _toFadePosition->GetTransform().LocalPosition(),
                                 _openTime)
        .SetEase(engine::Ease::OutQuint)
        .SetUnscaled()
        .Completion();
    // The pause stays on: the main menu clears it when it is created.
    if (Root::GameStart* game = Root::GameStart::GetInstance()) game->ChangeScene(Root::Scenes::MENU);
}

void GameMenuManager::SetSoundVolume(float value) {
    UserSettings::Current().SetSoundVolume(value);
}

void GameMenuManager::RotateHintAndStoryButtons() {
    _hintBtn->GetTransform().SetLocalEulerAngles({0, 0, _hintEnabled ? INDICATOR_ANGLE : -INDICATOR_ANGLE});
    _storyBtn->GetTransform().SetLocalEulerAngles({0, 0, _storyEnabled ? INDICATOR_ANGLE : -INDICATOR_ANGLE});
}

void GameMenuManager::FocusLost() {
    // A closing menu opens again: the player is away, so the match must not go on behind their back.
    if (_menuDisabled || _isOpen) return;
    OpenMenu();
}

void GameMenuManager::DisableMenu() {
    _menuDisabled = true;
}

} // namespace Vorlo
