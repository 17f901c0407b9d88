#include "game/settings/UserSettings.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/UiSystem.h"
#include "game/settings/DesktopLocale.h"
#include "game/settings/PlayerOptionsStore.h"
#include "game/shared/MainEventBus.h"

namespace Vorlo::Assets::Game::Scripts::Localization {

namespace {
UserSettings* s_current = nullptr;
}

UserSettings::UserSettings(engine::SettingsStore& store) : _config(std::in_place, store), _store(&store) {
    // A first start greets the player in the desktop's language when the game has it, and keeps it; only
    // a desktop in another language starts with the stored default.
    if (!_config->HasLanguageData())
        if (const int language = LanguageOfLocale(DesktopLocale())) _config->SetLanguageData(language);
    _hintOn = _config->GetHintData();
    _storyOn = _config->GetStoryData();
    _volume = _config->GetVolumeData();
    _languageKey = _config->GetLanguageData();
    _veteranOn = store.GetInt(OPPONENT_CONFIG_KEY, 0) == 1;
    _options = PlayerOptionsStore::Read(store);
    s_current = this;
    ApplyUiScale();
    VolumeChanged.Raise(_volume); // an audio manager that is already playing takes the stored volume
}

UserSettings::~UserSettings() {
    if (s_current == this) s_current = nullptr;
}

UserSettings& UserSettings::Current() {
    static UserSettings defaults;
    return s_current ? *s_current : defaults;
}

ConfigUtility* UserSettings::Store(const char* setting) {
    if (!_config) engine::Log::Error("UserSettings: no settings are loaded; {} is not changed", setting);
    return _config ? &*_config : nullptr;
}

void UserSettings::SetHintOn(bool value) {
    ConfigUtility* store = Store("the hint setting");
    if (!store) return;
    _hintOn = value;
    store->SetHintData(value);
}

void UserSettings::SetStoryOn(bool value) {
    ConfigUtility* store = Store("the story setting");
    if (!store) return;
    _storyOn = value;
    store->SetStoryData(value);
}

void UserSettings::SetSoundVolume(float value) {
    ConfigUtility* store = Store("the sound volume");
    if (!store) return;
    _volume = value;
    store->SetVolumeData(value);
    VolumeChanged.Raise(value);
}

void UserSettings::SetLanguageKey(int languageId) {
    ConfigUtility* store = Store("the language");
    if (!store) return;
    const bool changed = languageId != _languageKey;
    _languageKey = languageId;
    store->SetLanguageData(languageId);
    if (changed) Root::MainEventBus::LanguageChanged.Raise();
}

void UserSettings::SetVeteranOn(bool value) {
    if (!Store("the opponent")) return;
    _veteranOn = value;
    _store->SetInt(OPPONENT_CONFIG_KEY, value ? 1 : 0);
    (void)_store->Save(); // the store warns when it cannot save; the choice holds for the run
}

// The interface size is the engine's to apply (the canvases that follow it read it every frame), so it is set
// here, on load and on every change, rather than by some scene's component.
void UserSettings::ApplyUiScale() const {
    if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->Ui().SetScale(_options.UiScale());
}

void UserSettings::SetOptions(const PlayerOptions& options) {
    if (!Store("the options")) return;
    _options = options;
    PlayerOptionsStore::Write(*_store, options);
    ApplyUiScale();
    OptionsChanged.Raise(_options);
}

void UserSettings::UseOptionsForThisRun(const PlayerOptions& options) {
    _options = options;
    ApplyUiScale();
    OptionsChanged.Raise(_options);
}

} // namespace Vorlo::Assets::Game::Scripts::Localization
