// The match indicator speaks the player's language: its lines come from the localisation table, change at
// once when the language does, and a row of the table that cannot be filled in (a lone "{", a numbered
// argument the line does not give, a missing row) shows that line in English rather than failing.
#include "tests/support/MatchFixture.h"

#include "engine/ui/Text.h"
#include "game/hud/MatchIndicator.h"
#include "game/hud/MatchIndicatorTexts.h"
#include "game/localisation/LanguageData.h"
#include "game/localisation/LocalizationManager.h"
#include "game/shared/GameRules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace Vorlo::Root::Durak;
using Vorlo::Assets::Game::Scripts::Localization::Language;
using Vorlo::Assets::Game::Scripts::Localization::LanguageData;
using Vorlo::Assets::Game::Scripts::Localization::LocalizationManager;
using Vorlo::Hud::MatchIndicator;

class MatchIndicatorTexts : public testing_support::MatchFixture {
protected:
    MatchIndicator& Indicator() {
        auto* indicator = scene().FindFirst<MatchIndicator>();
        EXPECT_NE(indicator, nullptr);
        return *indicator;
    }
    // The lines as the player reads them after a look at the match.
    struct Lines {
        std::string trump, deck, turn;
    };
    Lines Read() {
        MatchIndicator& indicator = Indicator();
        indicator.Refresh();
        return {indicator.trumpText->GetText(), indicator.deckText->GetText(), indicator.turnText->GetText()};
    }
};

TEST_F(MatchIndicatorTexts, FollowTheLanguageAtOnce) {
    Load();
    ActivateController();
    GameRules::Toose = MastTypes::SPADE;
    FillDeck(12);
    struct Case {
        Language language;
        Lines lines;
    };
    const Case cases[] = {
        {Language::English, {"Trump: spades", "Deck: 12 cards", "Dealing"}},
        {Language::Russian, {"Козырь: пики", "В колоде карт: 12", "Раздача"}},
        {Language::Germany, {"Trumpf: Pik", "Stapel: 12 Karten", "Austeilen"}},
        {Language::Japanese, {"切り札： スペード", "山札： 12枚", "配札中"}}, // the table spaces full-width marks
        {Language::English, {"Trump: spades", "Deck: 12 cards", "Dealing"}},
    };
    for (const Case& c : cases) {
        userSettings.SetLanguageKey(int(c.language)); // raises LanguageChanged
        const Lines lines = Read();
        SCOPED_TRACE(int(c.language));
        EXPECT_EQ(lines.trump, c.lines.trump);
        EXPECT_EQ(lines.deck, c.lines.deck);
        EXPECT_EQ(lines.turn, c.lines.turn);
    }
}

TEST_F(MatchIndicatorTexts, ARowThatCannotBeFilledInShowsEnglish) {
    Load();
    ActivateController();
    GameRules::Toose = MastTypes::HEART;
    FillDeck(7);
    LocalizationManager* manager = LocalizationManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    // A copy of the table with broken Russian rows, for this manager alone.
    const std::shared_ptr<LanguageData> table = manager->languageData;
    auto broken = std::make_shared<LanguageData>(*table);
    const auto russian = [&]() -> auto& {
        for (auto& cluster : broken->Values)
            if (cluster.LanguageType == Language::Russian) return cluster.Values;
        throw std::runtime_error("no Russian in the table");
    };
    for (auto& row : russian()) {
        if (row.Key == "hud.trump") row.Value = "Козырь: {";
        if (row.Key == "hud.deck.cards") row.Value = "{1} карт";
        if (row.Key == "hud.dealing") row.Key = "hud.dealing.gone";
    }
    manager->languageData = broken;

    userSettings.SetLanguageKey(int(Language::Russian));
    const Lines lines = Read();
    EXPECT_EQ(lines.trump, "Trump: черви") << "the English line, with the suit's name that did translate";
    EXPECT_EQ(lines.deck, "Deck: 7 cards");
    EXPECT_EQ(lines.turn, "Dealing") << "a missing row";

    // And a sound row beside them is still the language's own.
    GameRules::Toose = MastTypes::CLUB;
    EXPECT_EQ(Read().trump, "Trump: трефы");
    manager->languageData = table;
    userSettings.SetLanguageKey(int(Language::English));
}

} // namespace
