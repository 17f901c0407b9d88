/*
 * Turns the locale environment variables into a number from LANGUAGES: one function picks the raw
 * string, the other cuts it down to its language code.
 */
#include "game/settings/DesktopLocale.h"

#include "game/shared/Language.h"

#include <cctype>
#include <cstdlib>

namespace Vorlo::Assets::Game::Scripts::Localization {

std::string DesktopLocale() {
    // A variable set to an empty string counts as unset, so the next one is tried.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return value;
    return {};
}

int LanguageOfLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]: only the language part counts.
    const std::size_t end = locale.find_first_of("_.@-");
    // Without a separator, end is npos and the whole string is the code.
    std::string code(locale.substr(0, end));
    for (char& c : code)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const LanguageInfo& info : LANGUAGES)
        if (code == info.isoCode) return int(info.language);
    return 0;
}

} // namespace Vorlo::Assets::Game::Scripts::Localization
