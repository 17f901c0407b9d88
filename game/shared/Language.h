#pragma once
// The interface languages, by the numbers the settings store keeps under "LanguageKey", and what the game
// needs to know of each: the name a speaker looks for in the language selector (its own name, not the
// enumeration's), the code a desktop locale names it by, and the language tag that picks its fonts. The
// settings read the locale with it on a first start; the localisation shows and looks texts up with it.
#include <array>
#include <cstdint>
#include <string_view>

namespace Vorlo::Assets::Game::Scripts::Localization {

// The member names are the data's own; the player sees LanguageInfo::ownName instead.
enum class Language : std::uint16_t {
    English = 1,
    Russian = 2,
    Chinese = 3,
    Spanish = 4,
    Portugese = 5,
    Germany = 6,
    Japanese = 7,
    French = 8,
    Poland = 9,
    Korean = 10,
    Ukraine = 11,
    Italian = 12,
};

struct LanguageInfo final {
    Language language;
    std::string_view ownName; // what the selector shows: the language's name in itself
    std::string_view isoCode; // ISO 639-1, as a locale begins ("ru" in "ru_RU.UTF-8")
    std::string_view fontTag; // the text's language tag: picks the faces (engine::FontLibrary)
};

inline constexpr std::array<LanguageInfo, 12> LANGUAGES = {{
    {Language::English, "English", "en", "en"},
    {Language::Russian, "Русский", "ru", "ru"},
    {Language::Chinese, "中文", "zh", "zh-hans"}, // the table's Chinese is simplified
    {Language::Spanish, "Español", "es", "es"},
    {Language::Portugese, "Português", "pt", "pt"},
    {Language::Germany, "Deutsch", "de", "de"},
    {Language::Japanese, "日本語", "ja", "ja"},
    {Language::French, "Français", "fr", "fr"},
    {Language::Poland, "Polski", "pl", "pl"},
    {Language::Korean, "한국어", "ko", "ko"},
    {Language::Ukraine, "Українська", "uk", "uk"},
    {Language::Italian, "Italiano", "it", "it"},
}};

// The entry of a language number, or null for a number that names no language (0, 13, a hand-edited file).
[[nodiscard]] constexpr const LanguageInfo* FindLanguage(int value) {
    for (const LanguageInfo& info : LANGUAGES)
        if (int(info.language) == value) return &info;
    return nullptr;
}

[[nodiscard]] constexpr const LanguageInfo& InfoOf(Language language) {
    const LanguageInfo* info = FindLanguage(int(language));
    return info ? *info : LANGUAGES[0];
}

} // namespace Vorlo::Assets::Game::Scripts::Localization
