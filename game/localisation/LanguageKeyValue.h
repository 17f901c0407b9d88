#pragma once
// One row of the localisation table in one language: the row's key and its text, with the parse's escape
// markers still in it (LocalizationProcessor.h).
#include <string>

namespace Vorlo::Assets::Game::Scripts::Localization {

struct LanguageKeyValue final {
    LanguageKeyValue(std::string key, std::string value) : Key(std::move(key)), Value(std::move(value)) {}

    std::string Key;   // exactly as in the key cell
    std::string Value; // as stored: " [_comma_] ", "[_newline_]" and " [_quote_] " where the parse put them
};

} // namespace Vorlo::Assets::Game::Scripts::Localization
