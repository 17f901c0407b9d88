// A first start speaks the desktop's language: the locale the user's messages follow, matched by its
// language code against the game's twelve.
#include "game/settings/DesktopLocale.h"
#include "engine/platform/SettingsStore.h"
#include "game/settings/ConfigUtility.h"
#include "game/settings/UserSettings.h"
#include "game/shared/Language.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using namespace Vorlo::Assets::Game::Scripts::Localization;

// Sets the three locale variables for a test and puts back what was there.
class LocaleEnvironment final {
public:
    // A null pointer removes the variable, while "" leaves it set but empty, so a test can tell
    // the two apart. All three are handled each time, or the locale of the machine running the
    // tests would leak into the result.
    LocaleEnvironment(const char* all, const char* messages, const char* lang) {
        Set("LC_ALL", all);
        Set("LC_MESSAGES", messages);
        Set("LANG", lang);
    }
    ~LocaleEnvironment() {
        // An empty optional means the variable did not exist before, so it is removed again
        // instead of being left behind as an empty string.
        for (auto& [name, value] : _kept)
            value ? (void)setenv(name, value->c_str(), 1) : (void)unsetenv(name);
    }

private:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may no longer hold it once the variable is changed.
        _kept[_count++] = {name, old ? std::optional<std::string>(old) : std::nullopt};
        value ? (void)setenv(name, value, 1) : (void)unsetenv(name);
    }
    // One slot for each Set call in the constructor; another variable needs a larger array, as
    // _count is used as the index without a bound.
    std::pair<const char*, std::optional<std::string>> _kept[3];
    int _count{0};
};

// The language code alone decides: region, codeset and modifier are ignored, so de_AT.UTF-8@euro
// is German and zh_CN and zh_TW give the same language. A hyphen separates as well as an
// underscore, and IT_it shows that case does not matter. The result 0 means that no language
// matched.
TEST(DesktopLocale, ALocaleNamesItsLanguageByItsCode) {
    struct Case {
        const char* locale;
        int language;
    } const cases[] = {
        {"en_GB.UTF-8", int(Language::English)},
        {"ru_RU.UTF-8", int(Language::Russian)},
        {"uk_UA.UTF-8", int(Language::Ukraine)},
        {"pl_PL", int(Language::Poland)},
        {"pt_BR.UTF-8", int(Language::Portugese)},
        {"de_AT.UTF-8@euro", int(Language::Germany)},
        {"zh_CN.UTF-8", int(Language::Chinese)},
        {"zh_TW.UTF-8", int(Language::Chinese)},
        {"ja_JP.UTF-8", int(Language::Japanese)},
        {"ko_KR.EUC-KR", int(Language::Korean)},
        {"fr", int(Language::French)},
        {"es-ES", int(Language::Spanish)},
        {"IT_it", int(Language::Italian)},
        {"C", 0},
        {"C.UTF-8", 0},
        {"POSIX", 0},
        {"sv_SE.UTF-8", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageOfLocale(c.locale), c.language) << c.locale;
}

// LC_ALL comes before LC_MESSAGES, and that before LANG. Each block has its own scope so that one
// environment is put back before the next is set.
TEST(DesktopLocale, TheFirstVariableThatIsSetDecides) {
    {
        const LocaleEnvironment env("de_DE.UTF-8", "fr_FR.UTF-8", "pl_PL.UTF-8");
        EXPECT_EQ(DesktopLocale(), "de_DE.UTF-8");
    }
    {
        const LocaleEnvironment env("", "fr_FR.UTF-8", "pl_PL.UTF-8"); // empty counts as unset
        EXPECT_EQ(DesktopLocale(), "fr_FR.UTF-8");
    }
    {
        const LocaleEnvironment env(nullptr, nullptr, "pl_PL.UTF-8");
        EXPECT_EQ(DesktopLocale(), "pl_PL.UTF-8");
    }
    {
        const LocaleEnvironment env(nullptr, nullptr, nullptr);
        EXPECT_EQ(DesktopLocale(), "");
    }
}

class FirstStart : public testing_support::EngineTest {};

TEST_F(FirstStart, GreetsTheDesktopInItsLanguageAndKeepsItOnlyWhenTheGameHasIt) {
    {
        // The environment must be in place before UserSettings is built, since the first start
        // picks its language during construction.
        const LocaleEnvironment env(nullptr, nullptr, "pl_PL.UTF-8");
        const UserSettings settings(eng->Settings());
        EXPECT_EQ(settings.LanguageKey(), int(Language::Poland));
        engine::SettingsStore reopened(configDir); // stored at once
        EXPECT_EQ(ConfigUtility(reopened).GetLanguageData(), int(Language::Poland));
    }
    {
        // A later start keeps what was chosen, whatever the desktop says now.
        const LocaleEnvironment env(nullptr, nullptr, "ja_JP.UTF-8");
        const UserSettings settings(eng->Settings());
        EXPECT_EQ(settings.LanguageKey(), int(Language::Poland));
    }
    // Without this the Polish stored by the first block would still be found, and the next start
    // would not look at the desktop.
    ConfigUtility(eng->Settings()).ClearAllData();
    {
        // A desktop in none of the twelve: the stored default, and nothing is stored for it.
        const LocaleEnvironment env(nullptr, "sv_SE.UTF-8", "en_US.UTF-8");
        // LC_MESSAGES decides here, and Swedish has no match. The search does not go on to LANG,
        // although the game has English.
        const UserSettings settings(eng->Settings());
        EXPECT_EQ(settings.LanguageKey(), ConfigUtility::DEFAULT_LANGUAGE);
        // The language reads as the default either way, so this tells an absent key from a stored
        // default. With the key absent, a later start can still take up the desktop's language.
        EXPECT_FALSE(ConfigUtility(eng->Settings()).HasLanguageData());
    }
}

} // namespace
