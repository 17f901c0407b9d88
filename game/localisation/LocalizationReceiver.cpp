/*
 * Copies one row of the shared data into the object's Text, once at creation and then on each
 * LanguageChanged event.
 */
#include "game/localisation/LocalizationReceiver.h"

#include "engine/ui/Text.h"
#include "game/localisation/LanguageData.h"
#include "game/localisation/TextMarkers.h"
#include "game/settings/UserSettings.h"
#include "game/shared/MainEventBus.h"

namespace Vorlo::Assets::Game::Scripts::Localization {

void LocalizationReceiver::Validate(engine::Validation& v) const {
    v.Require(data, "data");
    v.Require(key, "key");
    if (!GetComponent<engine::ui::Text>()) v.Fail("a Text on the receiver's object");
}

void LocalizationReceiver::OnCreate() {
    _text = GetComponent<engine::ui::Text>();
    _languageChanged = Root::MainEventBus::LanguageChanged.Subscribe([this] { ChangeText(); });
    ChangeText();
}

void LocalizationReceiver::ChangeText() {
    const LanguageCluster* cluster = data ? data->ClusterOf(UserSettings::Current().LanguageKey()) : nullptr;
    if (!cluster || !_text) return;
    // Scans the rows itself because GetText returns the key on a miss, which would overwrite the
    // standing text.
    for (const LanguageKeyValue& row : cluster->Values)
        if (row.Key == key) {
            // Matching the marker with its own spaces keeps the text's spacing: a quoted "a, b"
            // comes back as "a, b".
            _text->SetText(ReplaceAll(row.Value, TextMarkers::SPACED_COMMA, ","));
            return;
        }
}

} // namespace Vorlo::Assets::Game::Scripts::Localization
