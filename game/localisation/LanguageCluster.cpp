/*
 * Scans the rows in order and restores commas in a copy, so the stored text keeps its markers.
 */
#include "game/localisation/LanguageCluster.h"

#include "game/localisation/TextMarkers.h"

namespace Vorlo::Assets::Game::Scripts::Localization {

std::string LanguageCluster::GetText(std::string_view key) const {
    for (const LanguageKeyValue& row : Values)
        if (row.Key == key) return ReplaceAll(row.Value, TextMarkers::COMMA, ",");
    return std::string(key);
}

} // namespace Vorlo::Assets::Game::Scripts::Localization
