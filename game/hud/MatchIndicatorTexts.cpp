#include "game/hud/MatchIndicatorTexts.h"

#include "engine/core/Log.h"
#include "game/localisation/LocalizationManager.h"

#include <fmt/format.h>

namespace Vorlo::Hud::MatchIndicatorTexts {

namespace {

using Assets::Game::Scripts::Localization::LocalizationManager;

template <class Value> std::string Fill(const Line& line, const Value& value) {
    const std::string text = Localised(line);
    try {
        return fmt::format(fmt::runtime(text), value);
    } catch (const fmt::format_error& error) {
        // Said once per text: the indicator fills its lines again whenever what they say changes.
        static std::string lastBroken;
        if (lastBroken != text) {
            lastBroken = text;
            engine::Log::Warning("The translation of {} cannot be filled in ({}): \"{}\"; showing English", line.key,
                                 error.what(), text);
        }
        return fmt::format(fmt::runtime(line.english), value);
    }
}

} // namespace

std::string Localised(const Line& line) {
    const LocalizationManager* manager = LocalizationManager::GetInstance();
    if (!manager) return line.english;
    std::string text = manager->GetTextFromCurrentLanguage(line.key);
    // The manager answers with the key itself when the table has no such row.
    if (text.empty() || text == line.key) return line.english;
    return text;
}

std::string Filled(const Line& line, std::string_view value) {
    return Fill(line, value);
}

std::string Filled(const Line& line, std::size_t value) {
    return Fill(line, value);
}

} // namespace Vorlo::Hud::MatchIndicatorTexts
