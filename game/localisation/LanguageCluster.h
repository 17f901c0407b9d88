#pragma once
// Every row of the localisation table in one language, in the table's order.
#include "game/localisation/LanguageKeyValue.h"
#include "game/shared/Language.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vorlo::Assets::Game::Scripts::Localization {

class LanguageCluster final {
public:
    LanguageCluster(Language languageType, std::vector<LanguageKeyValue> values) // keeps the list it is given
        : LanguageType(languageType), Values(std::move(values)) {}

    // The text of the first row with this key (compared byte for byte) with its comma markers turned back
    // into commas; the key itself when no row has it, so a missing text shows as its key.
    [[nodiscard]] std::string GetText(std::string_view key) const;

    Language LanguageType;
    std::vector<LanguageKeyValue> Values;
};

} // namespace Vorlo::Assets::Game::Scripts::Localization
