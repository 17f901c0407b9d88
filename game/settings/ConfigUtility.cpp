/*
 * Reads and writes the player's options in a settings store. Each setter saves at once, so no
 * separate save call is needed, and each getter falls back to a default when its key is missing.
 */
#include "game/settings/ConfigUtility.h"

#include "engine/platform/SettingsStore.h"

namespace Vorlo::Assets::Game::Scripts::Localization {

void ConfigUtility::SetHintData(bool value) {
    _store->SetInt(HINT_CONFIG_KEY, value ? 1 : 0);
    Save();
}

void ConfigUtility::SetStoryData(bool value) {
    _store->SetInt(STORY_CONFIG_KEY, value ? 1 : 0);
    Save();
}

void ConfigUtility::SetVolumeData(float value) {
    _store->SetFloat(VOLUME_CONFIG_KEY, value);
    Save();
}

void ConfigUtility::SetLanguageData(int languageId) {
    _store->SetInt(LANGUAGE_CONFIG_KEY, languageId);
    Save();
}

// A missing key gives DEFAULT_FLAG; a stored 1 is true and any other stored number is false.
bool ConfigUtility::ReadFlag(const char* key) const {
    if (!_store->HasKey(key)) return DEFAULT_FLAG;
    return _store->GetInt(key, 0) == 1;
}

bool ConfigUtility::GetHintData() const {
    return ReadFlag(HINT_CONFIG_KEY);
}
bool ConfigUtility::GetStoryData() const {
    return ReadFlag(STORY_CONFIG_KEY);
}

float ConfigUtility::GetVolumeData() const {
    return _store->HasKey(VOLUME_CONFIG_KEY) ? _store->GetFloat(VOLUME_CONFIG_KEY, DEFAULT_VOLUME) : DEFAULT_VOLUME;
}

int ConfigUtility::GetLanguageData() const {
    return _store->HasKey(LANGUAGE_CONFIG_KEY) ? _store->GetInt(LANGUAGE_CONFIG_KEY, DEFAULT_LANGUAGE)
                                               : DEFAULT_LANGUAGE;
}

// Tells a stored language from the default, which GetLanguageData cannot, as both may be the same
// id.
bool ConfigUtility::HasLanguageData() const {
    return _store->HasKey(LANGUAGE_CONFIG_KEY);
}

// Afterwards the getters return their defaults and HasLanguageData is false, as on a first start.
void ConfigUtility::ClearAllData() {
    _store->DeleteAll();
    Save();
}

// The store logs its own warning when saving fails; the game goes on with the value in memory.
void ConfigUtility::Save() {
    (void)_store->Save();
}

} // namespace Vorlo::Assets::Game::Scripts::Localization
