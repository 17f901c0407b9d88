/*
 * Picks clusters by scanning the list from the front.
 */
#include "game/localisation/LanguageData.h"

namespace Vorlo::Assets::Game::Scripts::Localization {

// The result points into Values, so adding a cluster can invalidate it.
const LanguageCluster* LanguageData::ClusterOf(int language) const {
    for (const LanguageCluster& cluster : Values)
        if (int(cluster.LanguageType) == language) return &cluster;
    // Reached only after the whole list lacks the number, so an earlier English cluster never
    // hides an exact match.
    for (const LanguageCluster& cluster : Values)
        if (cluster.LanguageType == Language::English) return &cluster;
    return nullptr;
}

bool LanguageData::Holds(Language language) const {
    for (const LanguageCluster& cluster : Values)
        if (cluster.LanguageType == language) return true;
    return false;
}

} // namespace Vorlo::Assets::Game::Scripts::Localization
