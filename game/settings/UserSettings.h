#pragma once
// The four user settings (tutorial hints, story mode, sound volume, interface language), loaded once at
// start-up and read from here by every part of the game, so that all of them see the same values. A change
// goes through here as well: it is stored at once (ConfigUtility saves the store on every write) and takes
// effect at once: the volume reaches the audio manager through VolumeChanged, a new language raises
// MainEventBus::LanguageChanged.
//
// On a first start (no language stored) the language is the desktop locale's, when it is one of the
// game's, and is stored at once; otherwise the first-run default applies.
//
// The settings loaded last are the current ones until they end; whoever owns the engine loads them before
// the first scene is built (the game's main, the tools, the test fixtures) and ends them before the engine.
// With none loaded, reads give the defaults of a first run and a write is refused with an error: a value no
// store holds would be lost.
#include "engine/core/Event.h"
#include "game/settings/ConfigUtility.h"
#include "game/settings/PlayerOptions.h"

#include <optional>

namespace engine {
class SettingsStore;
}

namespace Vorlo::Assets::Game::Scripts::Localization {

class UserSettings final {
public:
    explicit UserSettings(engine::SettingsStore& store); // reads the four values; current from now on
    ~UserSettings();                                     // no longer current
    UserSettings(const UserSettings&) = delete;
    UserSettings& operator=(const UserSettings&) = delete;

    [[nodiscard]] static UserSettings& Current(); // the settings loaded last, or the first-run defaults

    [[nodiscard]] bool HintOn() const { return _hintOn; }          // tutorial hints in a match
    [[nodiscard]] bool StoryOn() const { return _storyOn; }        // the intro and the story's match end
    [[nodiscard]] float SoundVolume() const { return _volume; }    // music and effects, 0..1
    [[nodiscard]] int LanguageKey() const { return _languageKey; } // the Language value, unchecked

    void SetHintOn(bool value);
    void SetStoryOn(bool value);
    void SetSoundVolume(float value);    // raises VolumeChanged
    void SetLanguageKey(int languageId); // raises MainEventBus::LanguageChanged when the language changes

    // The opponent across the table: the soldier (the default) or the veteran, who searches.
    static constexpr const char* OPPONENT_CONFIG_KEY = "Opponent"; // 0 the soldier, 1 the veteran
    [[nodiscard]] bool VeteranOn() const { return _veteranOn; }
    void SetVeteranOn(bool value);
    void UseVeteranForThisRun(bool value) { _veteranOn = value; } // the command line's choice; nothing is stored

    // The volume, when settings are loaded and on every change; the audio manager applies it.
    static inline engine::Event<float> VolumeChanged;

    // The player's options (PlayerOptions.h): stored at once on a change, which raises OptionsChanged so
    // that what applies them (card faces, the interface's scale, the table's aids) does so at once.
    [[nodiscard]] const PlayerOptions& Options() const { return _options; }
    void SetOptions(const PlayerOptions& options);
    void UseOptionsForThisRun(const PlayerOptions& options); // the command line's choice: applied, not stored
    static inline engine::Event<const PlayerOptions&> OptionsChanged;

private:
    UserSettings() = default;                                // the first-run defaults, bound to no store
    [[nodiscard]] ConfigUtility* Store(const char* setting); // null (and an error) for the defaults
    void ApplyUiScale() const;                               // the options' interface size to the current engine

    std::optional<ConfigUtility> _config; // the store's reader and writer; none for the defaults
    bool _hintOn{ConfigUtility::DEFAULT_FLAG};
    bool _storyOn{ConfigUtility::DEFAULT_FLAG};
    float _volume{ConfigUtility::DEFAULT_VOLUME};
    int _languageKey{ConfigUtility::DEFAULT_LANGUAGE};
    engine::SettingsStore* _store{nullptr}; // for the opponent's key; none for the defaults
    bool _veteranOn{false};
    PlayerOptions _options;
};

} // namespace Vorlo::Assets::Game::Scripts::Localization
