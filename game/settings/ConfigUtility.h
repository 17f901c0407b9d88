#pragma once
// The four user settings that survive between runs, over the engine's settings store: their keys, how each
// is stored and what a missing key reads as. It caches nothing: every read goes to the store, and every
// write saves the store at once, so a setting survives even if the game is killed right after the change.
// The game reads and changes its settings through UserSettings, which loads them through this once.
namespace engine {
class SettingsStore;
}

namespace Vorlo::Assets::Game::Scripts::Localization {

class ConfigUtility final {
public:
    static constexpr bool DEFAULT_FLAG = true; // hints and story mode on a first run
    static constexpr float DEFAULT_VOLUME = 1.0f;
    static constexpr int DEFAULT_LANGUAGE = 3;                           // Chinese
    static constexpr const char* VOLUME_CONFIG_KEY_NAME = "SoundVolume"; // the volume slider reads it directly

    explicit ConfigUtility(engine::SettingsStore& store) : _store(&store) {}

    void SetHintData(bool value);
    void SetStoryData(bool value);
    void SetVolumeData(float value);
    void SetLanguageData(int languageId);

    [[nodiscard]] bool GetHintData() const;     // DEFAULT_FLAG when absent; true exactly when the stored integer is 1
    [[nodiscard]] bool GetStoryData() const;    // likewise
    [[nodiscard]] float GetVolumeData() const;  // DEFAULT_VOLUME when absent
    [[nodiscard]] int GetLanguageData() const;  // DEFAULT_LANGUAGE when absent; stored values come back unchecked
    [[nodiscard]] bool HasLanguageData() const; // a language was ever stored (a first start has none)

    void ClearAllData();

private:
    static constexpr const char* HINT_CONFIG_KEY = "HintOn";
    static constexpr const char* STORY_CONFIG_KEY = "StoryOn";
    static constexpr const char* VOLUME_CONFIG_KEY = VOLUME_CONFIG_KEY_NAME;
    static constexpr const char* LANGUAGE_CONFIG_KEY = "LanguageKey";

    [[nodiscard]] bool ReadFlag(const char* key) const;
    void Save();

    engine::SettingsStore* _store; // never null
};

} // namespace Vorlo::Assets::Game::Scripts::Localization
