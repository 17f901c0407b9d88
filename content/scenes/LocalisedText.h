#pragma once
// What every scene needs to speak the player's language: the localisation table as a data asset shared
// by the whole run (the localisation manager fills it once from "Localization/LocalizationVorlo"), the
// manager itself, which a scene creates before its texts so that they find the table filled, and a way to
// make a label follow the language.
#include <memory>
#include <string>

namespace engine {
class Scene;
}

namespace engine::ui {
class Text;
}

namespace Vorlo::Assets::Game::Scripts::Localization {
struct LanguageData;
}

namespace content {

// The run's one table; empty until the first localisation manager is created.
[[nodiscard]] std::shared_ptr<Vorlo::Assets::Game::Scripts::Localization::LanguageData> LanguageTable();

// The scene's localisation manager, on an object of its own; a second one in a later scene removes itself.
void AddLocalizationManager(engine::Scene& scene);

// The label follows the language: its text comes from the table under `key` (the text it has stays when
// the key is missing), its fonts from the language shown, and it shrinks to its rect, down to
// `minShare` of its font size, when a language runs long. Returns the label.
engine::ui::Text* Localise(engine::ui::Text& label, std::string key, float minShare = 0.55f);

} // namespace content
