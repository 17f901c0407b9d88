#pragma once
// The four user settings that survive between runs, over the engine's settings store. Stateless: make a
// fresh instance for each read or write; every read goes to the store, every write saves it at once so a
// setting survives even if the game is killed right after the change.
namespace engine {
class SettingsStore;
}

namespace Vorlo::Assets::Game::Scripts::Localization {

class ConfigUtility final {
public:
    ConfigUtility(); // uses the current engine's store
    explicit ConfigUtility(engine::SettingsStore& store) : _store(store) {}

    void SetHintData(bool value);
    void SetStoryData(bool value);
    void SetVolumeData(float value);
    void SetLanguageData(int languageId);

    [[nodiscard]] bool GetHintData() const;   // true when absent; true exactly when the stored integer is 1
    [[nodiscard]] bool GetStoryData() const;  // likewise
    [[nodiscard]] float GetVolumeData() const; // 1.0 when absent
    [[nodiscard]] int GetLanguageData() const; // 3 (Chinese) when absent; stored values come back unchecked

    void ClearAllData();

    static constexpr const char* VOLUME_CONFIG_KEY_NAME = "SoundVolume"; // the volume slider reads it directly

private:
    static constexpr const char* HINT_CONFIG_KEY = "HintOn";
    static constexpr const char* STORY_CONFIG_KEY = "StoryOn";
    static constexpr const char* VOLUME_CONFIG_KEY = VOLUME_CONFIG_KEY_NAME;
    static constexpr const char* LANGUAGE_CONFIG_KEY = "LanguageKey";
    static constexpr int DEFAULT_LANGUAGE = 3;

    [[nodiscard]] bool ReadFlag(const char* key) const;
    void Save();

    engine::SettingsStore& _store;
};

} // namespace Vorlo::Assets::Game::Scripts::Localization
