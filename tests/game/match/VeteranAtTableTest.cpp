// The veteran at the table: what he is shown of the match holds only what the soldier may know, and with the
// setting on, the soldier's turn covers or takes as the veteran decides.
#include "tests/support/MatchFixture.h"

#include "game/match/EnemyTurnState.h"
#include "game/match/PlayerTurnState.h"
#include "game/shared/GameRules.h"
#include "game/table/CardHandler.h"

#include <gtest/gtest.h>

namespace {

using namespace Vorlo::Root::Durak;
using testing_support::MatchFixture;
using CT = CardTypes;
using MT = MastTypes;
using Vorlo::Opponents::CardFace;

class VeteranAtTable : public MatchFixture {
protected:
    void SetUp() override {
        Load();
        ActivateController();
        GameRules::Toose = MT::SPADE;
        state = dealer->GetState<EnemyTurnState>();
    }
    EnemyTurnState* state{nullptr};
};

TEST_F(VeteranAtTable, TheViewShowsThePublicCardsAndNoneOfThePlayersOthers) {
    GameRules::PlayerAttack = true;
    FillDeck(5);
    GiveEnemy({{CT::TEN, MT::HEART}, {CT::ACE, MT::SPADE}});
    GivePlayer({{CT::SEVEN, MT::CLUB}, {CT::EIGHT, MT::CLUB}, {CT::QUEEN, MT::DIAMOND}});
    dealer->SeenCards.pile = {{CT::SIX, MT::HEART}, {CT::SEVEN, MT::HEART}};
    // The player took Q♦ and 9♦ earlier; 9♦ is on the table now, so only Q♦ is still known to be his.
    dealer->SeenCards.takenByPlayer = {{CT::QUEEN, MT::DIAMOND}, {CT::NINE, MT::DIAMOND}};
    Attack(CT::NINE, MT::DIAMOND);

    const Vorlo::Opponents::PublicView before = state->PublicViewOfTable(*table);
    EXPECT_EQ(before.hand, (std::vector<CardFace>{{CT::TEN, MT::HEART}, {CT::ACE, MT::SPADE}}));
    EXPECT_EQ(before.attacks, (std::vector<CardFace>{{CT::NINE, MT::DIAMOND}}));
    EXPECT_EQ(before.otherHandCount, 3);
    EXPECT_EQ(before.otherKnown, (std::vector<CardFace>{{CT::QUEEN, MT::DIAMOND}}));
    EXPECT_EQ(before.deckCount, 5);
    ASSERT_TRUE(before.trumpCard.has_value());
    EXPECT_FALSE(before.attacking);

    // Other cards in the player's hand and in the deck (the trump card stays): the same view.
    for (CardHandler* c : dealer->PlayerHandle.CardsInHand)
        if (c->AttachedCard->Identifier->cardType != CT::QUEEN) c->AttachedCard->Identifier->mastType = MT::HEART;
    bool first = true;
    for (const auto& [id, card] : dealer->CardInColoda.Entries()) {
        if (!first) card->AttachedCard->Identifier->cardType = CT::KING;
        first = false;
    }
    const Vorlo::Opponents::PublicView after = state->PublicViewOfTable(*table);
    EXPECT_EQ(after.hand, before.hand);
    EXPECT_EQ(after.attacks, before.attacks);
    EXPECT_EQ(after.otherKnown, before.otherKnown);
    EXPECT_EQ(after.trumpCard, before.trumpCard);
    EXPECT_EQ(after.pile, before.pile);
}

TEST_F(VeteranAtTable, TheSettingAsTheMatchBeganDecidesWhetherTheSoldiersTurnDefendsAsTheVeteran) {
    // The deck is empty and the player attacks with 7♥ and 9♥, holding one card more. The soldier's single
    // pass spends 10♥ on the seven, replaces it by 8♥ and has nothing left for the nine: he takes. The veteran
    // covers both (8♥ on 7♥, 10♥ on 9♥), since taking leaves him five cards against the player's last one.
    // A choice made while the match runs (the pause menu's settings) waits for the next match.
    struct Case {
        const char* what;
        bool atStart;
        bool duringMatch;
        bool veteranPlays;
    };
    const Case cases[] = {
        {"the soldier", false, false, false},
        {"the veteran", true, true, true},
        {"the veteran chosen during the match", false, true, false},
        {"the soldier chosen during the match", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        userSettings.SetVeteranOn(c.atStart); // as the settings panel's row stores it
        Load();
        ActivateController();
        userSettings.SetVeteranOn(c.duringMatch);
        GameRules::Toose = MT::SPADE;
        GameRules::PlayerAttack = true;
        state = dealer->GetState<EnemyTurnState>();
        GiveEnemy({{CT::TEN, MT::HEART}, {CT::SIX, MT::CLUB}, {CT::EIGHT, MT::HEART}});
        GivePlayer({{CT::SIX, MT::DIAMOND}});
        Attack(CT::SEVEN, MT::HEART);
        Attack(CT::NINE, MT::HEART);
        dealer->StartTask(state->CheckTableForCardsDefend(*table));
        Frames(60 * 4);
        if (!c.veteranPlays) {
            EXPECT_EQ(dealer->EnemyHandle.CardsInHand.size(), 5u) << "the soldier takes";
            continue;
        }
        ASSERT_EQ(table->DefendingCards.size(), 2u);
        EXPECT_EQ(table->DefendingCards[0]->AttachedCard->Identifier->ToString(), "EIGHT, HEART");
        EXPECT_EQ(table->DefendingCards[1]->AttachedCard->Identifier->ToString(), "TEN, HEART");
    }
    userSettings.SetVeteranOn(false);
}

} // namespace
