/*
 * Fills the shared language data at creation, then answers key lookups from it. The data's
 * clusters decide which columns are parsed, so nothing is loaded when all twelve languages are
 * present. Both the lookup and the UI font tag read the language from the user settings at each
 * call, so no copy of it is kept here.
 */
#include "game/localisation/LocalizationManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/ui/UiSystem.h"
#include "game/localisation/LanguageData.h"
#include "game/localisation/TextMarkers.h"
#include "game/settings/UserSettings.h"
#include "game/shared/MainEventBus.h"

namespace Vorlo::Assets::Game::Scripts::Localization {

void LocalizationManager::OnCreate() {
    // A duplicate returns before it parses or subscribes.
    if (_instance && _instance != this) {
        engine::Destroy(&Object());
        return;
    }
    _instance = this;
    // ProcessText dereferences this pointer, so an empty table takes its place.
    if (!languageData) {
        engine::Log::Error("LocalizationManager: no language data was set; every text shows its key");
        languageData = std::make_shared<LanguageData>();
    }
    // Must exist before ProcessText, which calls through it.
    _processor.emplace();
    engine::DontDestroyOnLoad(&Object());
    ProcessText();
    ApplyUiLanguage();
    _languageChanged = Root::MainEventBus::LanguageChanged.Subscribe([this] { ApplyUiLanguage(); });
}

void LocalizationManager::OnDestroy() {
    // A duplicate being destroyed must not clear the surviving manager's pointer.
    if (_instance == this) _instance = nullptr;
}

void LocalizationManager::ProcessText() {
    std::vector<int> missing;
    // Cell 0 is the key, so the language columns run from 1 to 12.
    for (int position = 1; position < LocalizationProcessor::CELLS; ++position)
        if (!languageData->Holds(LocalizationProcessor::LanguageOfColumn(position))) missing.push_back(position);
    if (missing.empty()) return;
    // A missing resource is reported by the loader; the texts then show their keys.
    std::optional<std::string> text = GetEngine().GetResources().LoadText(LOCALIZATION_PATH);
    if (!text) return;
    _localizationText = std::move(*text);
    const std::vector<std::string> lines = LocalizationProcessor::GetLines(_localizationText);
    for (int position : missing)
        _processor->ProcessLines(lines, position, *languageData);
}

void LocalizationManager::ApplyUiLanguage() {
    const int language = UserSettings::Current().LanguageKey();
    const LanguageInfo* info = FindLanguage(language);
    GetEngine().Ui().SetLanguage(std::string(info ? info->fontTag : InfoOf(Language::English).fontTag));
}

std::string LocalizationManager::GetTextFromCurrentLanguage(std::string_view key) const {
    const LanguageCluster* cluster =
        languageData ? languageData->ClusterOf(UserSettings::Current().LanguageKey()) : nullptr;
    if (!cluster) return std::string(key);
    // GetText turns "a [_comma_] b" into "a , b"; this drops the marker's spaces, giving "a,b".
    return ReplaceAll(cluster->GetText(key), " , ", ",");
}

} // namespace Vorlo::Assets::Game::Scripts::Localization
