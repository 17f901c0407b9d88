// The game's localisation table as it is checked in: every row complete in all twelve languages, every
// tutorial hint present, and every text one the game's fonts can draw in the faces of its language.
#include "engine/gfx/FontLibrary.h"
#include "engine/gfx/Utf8.h"
#include "game/localisation/LanguageData.h"
#include "game/localisation/LocalizationProcessor.h"
#include "game/localisation/TextMarkers.h"
#include "game/shared/Language.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

using namespace Vorlo::Assets::Game::Scripts::Localization;

// The table as the game reads it, every language parsed.
const LanguageData& Table() {
    static const LanguageData data = [] {
        std::ifstream in(std::string(DURAK_SOURCE_DIR) + "/assets/Resources/Localization/LocalizationVorlo.csv");
        std::stringstream text;
        text << in.rdbuf();
        LanguageData parsed;
        const LocalizationProcessor processor;
        for (int position = 1; position < LocalizationProcessor::CELLS; ++position)
            processor.ProcessData(text.str(), position, parsed);
        return parsed;
    }();
    return data;
}

// Every character a text shows, as the lookups give it (the commas restored).
std::u32string Shown(const LanguageKeyValue& row) {
    return engine::DecodeUtf8(ReplaceAll(row.Value, TextMarkers::SPACED_COMMA, ","));
}

TEST(LocalisationTable, EveryRowHasATextInEveryLanguageAndNoStrayQuoteOrLineBreak) {
    const LanguageData& table = Table();
    ASSERT_EQ(table.Values.size(), 12u);
    const std::vector<LanguageKeyValue>& english = table.ClusterOf(int(Language::English))->Values;
    ASSERT_GE(english.size(), 90u);
    std::set<std::string> keys;
    for (const LanguageKeyValue& row : english)
        EXPECT_TRUE(keys.insert(row.Key).second) << "the key " << row.Key << " is in the table twice";
    for (const LanguageCluster& cluster : table.Values) {
        const std::string_view name = InfoOf(cluster.LanguageType).ownName;
        ASSERT_EQ(cluster.Values.size(), english.size()) << name << ": a row without a text in this language";
        for (std::size_t k = 0; k < cluster.Values.size(); ++k) {
            const LanguageKeyValue& row = cluster.Values[k];
            EXPECT_EQ(row.Key, english[k].Key);
            EXPECT_FALSE(row.Value.empty()) << name << " " << row.Key;
            // A quote or a line break inside a text would reach the screen as its marker.
            EXPECT_EQ(row.Value.find(TextMarkers::SPACED_QUOTE), std::string::npos) << name << " " << row.Key;
            EXPECT_EQ(row.Value.find(TextMarkers::NEWLINE), std::string::npos) << name << " " << row.Key;
            EXPECT_EQ(row.Value.find('"'), std::string::npos) << name << " " << row.Key;
        }
    }
}

TEST(LocalisationTable, HoldsEveryTutorialHint) {
    const char* const hints[] = {
        "hint.first",    "hint.second",   "hint.third",     "hint.fourth",  "hint.fifth",     "hint.six",
        "hint.seven",    "hint.eight",    "hint.nine",      "hint.ten",     "hint.eleven",    "hint.twelve",
        "hint.thirteen", "hint.fourteen", "hint.fifteen",   "hint.sixteen", "hint.seventeen", "hint.eighteen",
        "hint.nineteen", "hint.twenty",   "hint.twentyone", "???",
    };
    for (const LanguageCluster& cluster : Table().Values)
        for (const char* key : hints)
            EXPECT_NE(cluster.GetText(key), key) << InfoOf(cluster.LanguageType).ownName << " lacks " << key;
}

TEST(LocalisationTable, EveryTextIsDrawnByTheFontsOfItsLanguageInBothWeights) {
    engine::FontLibrary fonts;
    ASSERT_TRUE(fonts.Available());
    for (const LanguageCluster& cluster : Table().Values) {
        const LanguageInfo& info = InfoOf(cluster.LanguageType);
        for (const engine::FontWeight weight : {engine::FontWeight::Regular, engine::FontWeight::Bold}) {
            const engine::FontChainId chain = fonts.Chain(info.fontTag, weight);
            for (const LanguageKeyValue& row : cluster.Values)
                for (char32_t c : Shown(row))
                    EXPECT_FALSE(fonts.Resolve(chain, c).Missing())
                        << info.ownName << " " << row.Key << ": U+" << std::hex << std::uint32_t(c);
            // Each language's own name, as the selector shows it, in that language's faces.
            for (char32_t c : engine::DecodeUtf8(info.ownName))
                EXPECT_FALSE(fonts.Resolve(chain, c).Missing()) << info.ownName;
        }
    }
}

TEST(LocalisationTable, ChineseJapaneseAndKoreanAreDrawnInTheirOwnRegionalFaces) {
    // A Han character shared by the three has a form of its own in each: the language picks the face.
    engine::FontLibrary fonts;
    const struct {
        Language language;
        const char* family;
    } cases[] = {{Language::Chinese, "Noto Sans CJK SC"},
                 {Language::Japanese, "Noto Sans CJK JP"},
                 {Language::Korean, "Noto Sans CJK KR"}};
    for (const auto& c : cases) {
        const engine::FontChainId chain = fonts.Chain(InfoOf(c.language).fontTag, engine::FontWeight::Regular);
        const engine::GlyphRef han = fonts.Resolve(chain, U'\u8FD4'); // 返, drawn differently in each
        ASSERT_FALSE(han.Missing());
        EXPECT_EQ(fonts.Face(han.face).Family(), c.family);
    }
}

} // namespace
