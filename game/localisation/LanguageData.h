#pragma once
// The localisation table as the game uses it: one cluster of rows per language. One instance is shared
// by the localisation manager, which fills it at start-up, and by every localised text and the language
// selector, which read it; each holds it through the shared pointer its scene builder gave it.
#include "game/localisation/LanguageCluster.h"

#include <vector>

namespace Vorlo::Assets::Game::Scripts::Localization {

struct LanguageData final {
    std::vector<LanguageCluster> Values; // one per language, in the order they were added

    // The first cluster of this Language number. A number the data holds no cluster for (a settings file
    // edited by hand, a table missing a column) gets the English cluster rather than bare keys; null only
    // when the data holds neither.
    [[nodiscard]] const LanguageCluster* ClusterOf(int language) const;
    [[nodiscard]] bool Holds(Language language) const; // a cluster of exactly this language is present
};

} // namespace Vorlo::Assets::Game::Scripts::Localization
