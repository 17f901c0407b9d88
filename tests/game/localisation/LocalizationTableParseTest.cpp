// The localisation table's format as the game reads it: the parse's edge cases, looked up through the
// localisation manager in the language the settings hold, as the hints and texts look them up.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/SettingsStore.h"
#include "game/localisation/LanguageData.h"
#include "game/localisation/LocalizationManager.h"
#include "game/localisation/LocalizationProcessor.h"
#include "game/settings/UserSettings.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace Vorlo::Assets::Game::Scripts::Localization;

constexpr const char* HEADER = "Key,ru,en,uk,fr,es,pt,de,it,zh,ko,ja,pl";

// A row with `english` in the English cell (cell 2) and the language's code elsewhere, so a lookup that
// reads the wrong column shows it.
std::string Row(const std::string& key, const std::string& english) {
    return key + ",ru-" + key + "," + english + ",uk,fr,es,pt,de,it,zh,ko,ja,pl-" + key;
}

// Every language's cluster of `csv`, as data prepared ahead of time.
std::shared_ptr<LanguageData> Prepared(const std::string& csv) {
    auto data = std::make_shared<LanguageData>();
    const LocalizationProcessor processor;
    for (int position = 1; position < LocalizationProcessor::CELLS; ++position)
        processor.ProcessData(csv, position, *data);
    return data;
}

class LocalizationTableParse : public testing_support::EngineTest {
protected:
    // A manager over the data, as a scene builder sets it up (the data is complete, so the game's own table
    // is not loaded into it).
    LocalizationManager* MakeManager(std::shared_ptr<LanguageData> data) {
        engine::SceneObject* object = Make("LocalizationManager");
        object->SetActive(false);
        auto* manager = object->AddComponent<LocalizationManager>();
        manager->languageData = std::move(data);
        object->SetActive(true);
        return manager;
    }
    // The text of `key` in `language`, the table given by `csv`.
    std::string Lookup(const std::string& csv, const std::string& key, Language language = Language::English) {
        settings.SetLanguageKey(int(language));
        LocalizationManager* manager = MakeManager(Prepared(csv));
        const std::string text = manager->GetTextFromCurrentLanguage(key);
        eng->DestroyNow(&manager->Object());
        return text;
    }

    UserSettings settings{eng->Settings()};
};

TEST_F(LocalizationTableParse, RowsQuotesAndMarkersComeBackAsWritten) {
    const std::string lf = std::string(HEADER) + "\n" + Row("k", "Hello") + "\n";
    struct Case {
        const char* name;
        std::string csv;
        const char* key;
        Language language;
        std::string expected;
    } const cases[] = {
        {"LF rows", lf, "k", Language::English, "Hello"},
        {"CRLF rows keep no carriage return", std::string(HEADER) + "\r\n" + Row("k", "Hello") + "\r\n", "k",
         Language::English, "Hello"},
        {"the column order: Polish is cell 12", lf, "k", Language::Poland, "pl-k"},
        {"an empty first row: the header is the first row that is not", "\n\n" + lf, "k", Language::English, "Hello"},
        {"the header is never read as a row", "\n\n" + lf, "Key", Language::English, "Key"},
        {"blank rows anywhere and at the end", std::string(HEADER) + "\n\n\n" + Row("k", "Hello") + "\n\n\n", "k",
         Language::English, "Hello"},
        {"a quoted cell holding commas", std::string(HEADER) + "\n" + Row("k", "\"Cover it, then add, or take.\""), "k",
         Language::English, "Cover it, then add, or take."},
        {"a comma right before the closing quote", std::string(HEADER) + "\n" + Row("k", "\"a,\""), "k",
         Language::English, "a,"},
        {"the comma marker written in the table", std::string(HEADER) + "\n" + Row("k", "a [_comma_]  b"), "k",
         Language::English, "a, b"},
        {"a quoted line break stays in one row as its marker", std::string(HEADER) + "\n" + Row("k", "\"one\ntwo\""),
         "k", Language::English, "one[_newline_]two"},
        {"a doubled quote is a quote marker", std::string(HEADER) + "\n" + Row("k", "say \"\"hi\"\""), "k",
         Language::English, "say  [_quote_] hi [_quote_] "},
        {"an empty quoted cell is a quote marker too", std::string(HEADER) + "\n" + Row("k", "\"\""), "k",
         Language::English, " [_quote_] "},
        {"the first of two rows with one key wins",
         std::string(HEADER) + "\n" + Row("k", "first") + "\n" + Row("k", "second"), "k", Language::English, "first"},
        {"a missing key shows as itself", lf, "hint.missing", Language::English, "hint.missing"},
        {"full-width marks gain their space", std::string(HEADER) + "\n" + Row("k", "好。吗、是：对！（就） 是"), "k",
         Language::English, "好。 吗、 是： 对！  （就）  是"},
        {"a short row has the texts it holds", std::string(HEADER) + "\nk,ru,Hello", "k", Language::English, "Hello"},
        {"and its key where it holds none", std::string(HEADER) + "\nk,ru,Hello", "k", Language::Poland, "k"},
        {"cells keep their spaces", std::string(HEADER) + "\n" + Row("k", "  spaced  "), "k", Language::English,
         "  spaced  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lookup(c.csv, c.key, c.language), c.expected) << c.name;
}

TEST_F(LocalizationTableParse, ALanguageWithoutAClusterFallsBackToEnglish) {
    // A hand-edited settings file may hold any number; the texts then read in English rather than as keys.
    const std::string csv = std::string(HEADER) + "\n" + Row("k", "Hello");
    EXPECT_EQ(Lookup(csv, "k", Language(99)), "Hello");
}

TEST_F(LocalizationTableParse, WithNothingStoredAndNoDesktopLanguageLookupsUseChinese) {
    const char* kept = std::getenv("LC_ALL");
    const std::string restore = kept ? kept : "";
    setenv("LC_ALL", "C", 1); // a desktop in none of the game's languages
    engine::SettingsStore fresh(configDir / "fresh");
    {
        UserSettings firstRun(fresh);
        LocalizationManager* manager = MakeManager(Prepared(std::string(HEADER) + "\n" + Row("k", "Hello")));
        EXPECT_EQ(firstRun.LanguageKey(), int(Language::Chinese));
        EXPECT_EQ(manager->GetTextFromCurrentLanguage("k"), "zh");
    }
    if (kept)
        setenv("LC_ALL", restore.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST_F(LocalizationTableParse, AColumnThatIsNoLanguageIsRefused) {
    LanguageData data;
    engine::LogCapture log;
    LocalizationProcessor().ProcessData(std::string(HEADER) + "\n" + Row("k", "Hello"), 0, data);
    EXPECT_TRUE(data.Values.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

} // namespace
