#pragma once
// The game's one localisation service: answers with the text of a key in the current language (the one
// the user settings hold), and keeps the UI's language, which picks the fonts of every text that names
// none of its own, in step with it. One manager serves the whole run: it survives scene changes, and a
// second one in a newly loaded scene destroys its own object. The first one fills the shared language
// data from the text resource LOCALIZATION_PATH, adding the languages the data does not hold yet, so
// every scene's texts find their clusters; data prepared ahead is used as it is.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/localisation/LocalizationProcessor.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Vorlo::Assets::Game::Scripts::Localization {

struct LanguageData;

class LocalizationManager final : public engine::Component {
public:
    static constexpr const char* LOCALIZATION_PATH = "Localization/LocalizationVorlo";

    std::shared_ptr<LanguageData> languageData; // set by the scene builder; shared with the texts

    [[nodiscard]] static LocalizationManager* GetInstance() { return _instance; } // null before the first
    // The text of `key` in the current language, its commas restored; the key itself when the table lacks it.
    [[nodiscard]] std::string GetTextFromCurrentLanguage(std::string_view key) const;

    void Validate(engine::Validation& v) const override { v.Require(languageData, "languageData"); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ProcessText();     // loads the table and adds every language the data lacks
    void ApplyUiLanguage(); // the current language's font tag for texts that name none

    static inline LocalizationManager* _instance = nullptr;
    std::optional<LocalizationProcessor> _processor; // made on creation
    std::string _localizationText;                   // the table's raw text, once loaded
    engine::Subscription _languageChanged;
};

} // namespace Vorlo::Assets::Game::Scripts::Localization
