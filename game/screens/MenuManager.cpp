/*
 * Runs the main menu as a small state machine. OnCreate builds one instance of each state,
 * FirstFrame enters the interactive one, and the handlers that leave the menu set BlockMenu and
 * start a change to another. SetState alone replaces _currentState, and the handlers consult it
 * through IsCurrent. The stored settings live in UserSettings; _hintEnabled and _storyEnabled are
 * copies, refreshed at the start, by the toggles and when the settings panel closes.
 */
#include "game/screens/MenuManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/OpenUrl.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/AudioManager.h"
#include "game/options/SettingsMenu.h"
#include "game/screens/HintStoryButtons.h"
#include "game/screens/MenuLinks.h"
#include "game/screens/MenuStates.h"
#include "game/settings/UserSettings.h"
#include "game/shared/PlayerConfig.h"
#include "game/shared/Scenes.h"
#include "game/shell/AnimationEntity.h"
#include "game/shell/CardTrailManager.h"

#include <cmath>

namespace Vorlo {

using Assets::Game::Scripts::Localization::UserSettings;
using Buttons::HintStory::HintButton;
using Buttons::HintStory::StoryButton;
using States::InteractableState;
using States::StartState;
using TitleState = Assets::Game::Scripts::Menu::States::TitleState;

namespace {

void PlayCardSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SoundEffects::CARD);
}

} // namespace

// Constructor and destructor are defined here, where MenuStates.h has made MenuState complete: the
// map's unique_ptr needs the full type to delete its states.
MenuManager::MenuManager() = default;
MenuManager::~MenuManager() = default;

void MenuManager::Validate(engine::Validation& v) const {
    v.Require(menu, "menu");
    v.Require(_backgroundAnimate, "_backgroundAnimate");
    v.Require(_fadeIn, "_fadeIn");
    v.Require(FadeMenuPosition, "FadeMenuPosition");
    v.Require(_scrollImage, "_scrollImage");
    v.Require(_hintButton, "_hintButton");
    v.Require(_storyButton, "_storyButton");
    v.Require(_slider, "_slider");
    v.Require(leftCardTrailManager, "leftCardTrailManager");
    v.Require(rightCardTrailManager, "rightCardTrailManager");
}

void MenuManager::OnCreate() {
    // A match left through the pause menu arrives here still paused.
    BlockMenu = false;
    Root::Durak::PlayerConfig::GamePaused = false;
    GetEngine().GetTime().SetTimeScale(1.0f);
    // Each state is filed under its own type, which is what makes the static_cast in GetState
    // valid. A new state must be added here before a handler asks for it, since GetState returns
    // null for an unknown type and SetState calls Enter on whatever it gets.
    states.emplace(std::type_index(typeid(StartState)), std::make_unique<StartState>(*this));
    states.emplace(std::type_index(typeid(InteractableState)), std::make_unique<InteractableState>(*this));
    states.emplace(std::type_index(typeid(TitleState)), std::make_unique<TitleState>(*this));
    states.emplace(std::type_index(typeid(States::StatisticsState)), std::make_unique<States::StatisticsState>(*this));
    _volumeChanged = _slider->onValueChanged.Subscribe([this](float value) { SetSoundVolume(value); });
    if (settings) _settingsClosed = settings->Closed.Subscribe([this] { SettingsClosed(); });
}

void MenuManager::OnStart() {
    // Hovers are ignored until the interactive state is current, so this is still the unturned
    // rotation that OnMouseExitCustom goes back to.
    _oldRotation = _scrollImage->GetTransform().Rotation();
    const UserSettings& settings = UserSettings::Current();
    _hintEnabled = settings.HintOn();
    _storyEnabled = settings.StoryOn();
    _slider->SetValue(settings.SoundVolume());
    // Opaque black from the start, because the fade itself begins only a frame later.
    _fadeIn->color = engine::Color(0, 0, 0, 1);
    StartTask(FirstFrame());
}

engine::Task MenuManager::FirstFrame() {
    // The scene change that loaded the menu kills every tween once more after the menu's first frame, so
    // the fade and the levers start on the frame after it.
    co_await engine::NextFrame();
    // Nothing waits for this fade: the interactive state is entered while the screen is still
    // brightening, so clicks count during the three seconds.
    engine::ui::DOFade(*_fadeIn, 0.0f, FADE_IN_TIME).SetUnscaled();
    _hintButton->AnimateClick(_hintEnabled);
    _storyButton->AnimateClick(_storyEnabled);
    co_await SetState(GetState<InteractableState>());
}

void MenuManager::OnPhysicsStep() {
    // Once a leaving state is current, the falling and swaying steps stop, and the trails are left
    // to the animation SendTrailsOff started.
    if (!IsCurrent<InteractableState>()) return;
    leftCardTrailManager->Animate();
    rightCardTrailManager->Animate();
    _backgroundAnimate->Animate(false);
}

engine::Task MenuManager::SetState(States::MenuState* state) {
    // A request made during a change is dropped, not queued. For a leaving state the change lasts
    // through its whole Enter, slide and wait included.
    if (_isTranslate) co_return;
    _isTranslate = true;
    if (_currentState)
        co_await _currentState->Exit();
    else
        co_await engine::NextFrame();
    // Set before Enter runs, so IsCurrent already answers for the new state during its slide.
    _currentState = state;
    co_await state->Enter();
    _isTranslate = false;
}

std::string MenuManager::StartScene() {
    // Without an intro scene in the game a start with story mode on goes straight to the match instead of
    // into a scene change that would load nothing.
    const bool story = UserSettings::Current().StoryOn();
    if (story && engine::Engine::Current().Scenes().IsRegistered(Root::Scenes::INTRO)) return Root::Scenes::INTRO;
    return Root::Scenes::GAMEPLAY;
}

void MenuManager::StartGame() {
    // Both checks matter: the interactive state stays current until its Exit has finished, and
    // BlockMenu stops a second click in that time, while the state check refuses clicks before the
    // menu is ready.
    if (BlockMenu || !IsCurrent<InteractableState>()) return;
    BlockMenu = true;
    StartTask(SetState(GetState<StartState>()));
}

void MenuManager::CreditsButtonPressed() {
    if (BlockMenu || !IsCurrent<InteractableState>()) return;
    BlockMenu = true;
    StartTask(SetState(GetState<TitleState>()));
}

void MenuManager::StatisticsButtonPressed() {
    if (BlockMenu || !IsCurrent<InteractableState>()) return;
    BlockMenu = true;
    StartTask(SetState(GetState<States::StatisticsState>()));
}

void MenuManager::SettingsButtonPressed() {
    // The panel is optional, and without it the button does nothing. BlockMenu and the state are
    // left alone, so SettingsClosed only has to bring the menu panel back and refresh its
    // controls.
    if (BlockMenu || !settings || !IsCurrent<InteractableState>()) return;
    menu->SetActive(false);
    settings->Open();
}

void MenuManager::SettingsClosed() {
    // The settings panel can change the hints, the story and the volume too: the levers and the slider show
    // what it left.
    menu->SetActive(true);
    const UserSettings& stored = UserSettings::Current();
    _hintEnabled = stored.HintOn();
    _storyEnabled = stored.StoryOn();
    _hintButton->AnimateClick(_hintEnabled);
    _storyButton->AnimateClick(_storyEnabled);
    // The value comes from the store, so the slider is moved without sending it back through
    // SetSoundVolume.
    _slider->SetValueWithoutNotify(stored.SoundVolume());
}

void MenuManager::ScorebuttonPressed() {
    if (BlockMenu) return;
    engine::OpenUrl(MenuLinks::SCOREBOARD_URL);
}

void MenuManager::HintButtonPressed(HintButton& btn) {
    if (BlockMenu) return;
    PlayCardSound();
    // The flip comes first because AnimateClick is handed the value it leaves in _hintEnabled.
    SetHint(!_hintEnabled);
    btn.AnimateClick(_hintEnabled);
}

void MenuManager::StoryButtonPressed(StoryButton& btn) {
    if (BlockMenu) return;
    PlayCardSound();
    SetStory(!_storyEnabled);
    btn.AnimateClick(_storyEnabled);
}

void MenuManager::SetHint(bool value) {
    _hintEnabled = value;
    UserSettings::Current().SetHintOn(value);
}

void MenuManager::SetStory(bool value) {
    _storyEnabled = value;
    UserSettings::Current().SetStoryOn(value);
}

void MenuManager::SetSoundVolume(float value) {
    UserSettings::Current().SetSoundVolume(value);
}

void MenuManager::OnMouseEnterUpper(engine::ui::Button& button) {
    if (!IsCurrent<InteractableState>()) return;
    PlayCardSound();
    engine::Transform& scroll = _scrollImage->GetTransform();
    const engine::Vector3 to = button.GetTransform().Position() - scroll.Position();
    engine::Vector3 euler = scroll.EulerAngles();
    // The bearing is counter-clockwise from the x axis, then doubled: a button 100 right of and
    // 100 above the scroll lies at 45 degrees and gives 90, one straight above gives 180. The x
    // and y angles keep their present values.
    euler.z = SCROLL_TURN_FACTOR * glm::degrees(std::atan2(to.y, to.x));
    engine::DORotate(scroll, euler, SCROLL_TURN_TIME);
}

// Unlike the enter handler this has no state check, so a scroll turned before the menu was left
// still turns back.
void MenuManager::OnMouseExitCustom(engine::ui::Button&) {
    engine::DORotateQuaternion(_scrollImage->GetTransform(), _oldRotation, SCROLL_TURN_TIME);
}

} // namespace Vorlo
