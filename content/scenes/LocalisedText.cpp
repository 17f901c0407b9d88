/*
 * Gives the scene's localisation manager and each label's receiver the same shared table, so what
 * the manager loads is what the receivers look up by key.
 */
#include "content/scenes/LocalisedText.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/localisation/LanguageData.h"
#include "game/localisation/LocalizationManager.h"
#include "game/localisation/LocalizationReceiver.h"

#include <algorithm>
#include <cmath>

namespace content {

using namespace Vorlo::Assets::Game::Scripts::Localization;

// Created on the first call; the static pointer keeps the table alive when a scene and its
// components go.
std::shared_ptr<LanguageData> LanguageTable() {
    static const std::shared_ptr<LanguageData> table = std::make_shared<LanguageData>();
    return table;
}

void AddLocalizationManager(engine::Scene& scene) {
    scene.CreateObject("LocalizationManager")->AddComponent<LocalizationManager>()->languageData = LanguageTable();
}

// The smallest size is worked out once, from the font size at the call, so set that first: 22 at
// 0.55 gives 12.1, rounded to 12, and never below 1.
engine::ui::Text* Localise(engine::ui::Text& label, std::string key, float minShare) {
    label.SetLanguage(""); // the UI's language, which the localisation manager keeps to the one shown
    label.SetBestFit(true, std::max(1, int(std::lround(float(label.FontSize()) * minShare))));
    auto* receiver = label.Object().AddComponent<LocalizationReceiver>();
    receiver->data = LanguageTable();
    receiver->key = std::move(key);
    return &label;
}

} // namespace content
