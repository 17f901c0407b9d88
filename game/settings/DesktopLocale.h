#pragma once
// The interface language a desktop asks for: the user's locale, as POSIX decides it (LC_ALL, then
// LC_MESSAGES, then LANG, the first one set), matched against the game's twelve languages by its
// language code. A first start speaks this language when it is one of them.
#include <string>
#include <string_view>

namespace Vorlo::Assets::Game::Scripts::Localization {

// The locale the user's messages follow ("ru_RU.UTF-8"), or empty when none is set.
[[nodiscard]] std::string DesktopLocale();

// The Language number a locale names ("pt_BR.UTF-8" -> Portugese, "uk_UA" -> Ukraine, "zh_TW" -> Chinese),
// or 0 when it names none of the twelve ("C", "POSIX", "sv_SE", an empty string).
[[nodiscard]] int LanguageOfLocale(std::string_view locale);

} // namespace Vorlo::Assets::Game::Scripts::Localization
