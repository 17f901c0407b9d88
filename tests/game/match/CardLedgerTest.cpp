// The card ledger: every card of the match in exactly one place, and as many cards as the deck lays out.
#include "tests/support/MatchFixture.h"

#include "game/match/BeatedState.h"
#include "game/match/CardLedger.h"

#include <gtest/gtest.h>

namespace {

using namespace Vorlo::Root::Durak;
using testing_support::MatchFixture;
using CT = CardTypes;
using MT = MastTypes;

class Ledger : public MatchFixture {
protected:
    void SetUp() override {
        Load();
        ActivateController();
        dealer->MaxCardsInColoda = 7; // the cards made below, wherever they lie
        FillDeck(2);
        GivePlayer({{CT::SIX, MT::HEART}, {CT::SEVEN, MT::HEART}});
        GiveEnemy({{CT::EIGHT, MT::HEART}});
        Attack(CT::NINE, MT::HEART);
        dealer->GetState<BeatedState>()->beatedCards.push_back(MakeCard(CT::TEN, MT::HEART));
    }
};

TEST_F(Ledger, EveryCardInOnePlaceIsWellAndAnyOtherCountIsNamed) {
    EXPECT_EQ(CardLedger::Check(*dealer), "");
    EXPECT_EQ(CardLedger::Describe(*dealer), "deck 2, player 2, player (dealt) 0, enemy 1, table 1, pile 1");

    CardHandler* card = dealer->PlayerHandle.CardsInHand.back();
    dealer->EnemyHandle.CardsInHand.push_back(card); // in two hands at once
    EXPECT_NE(CardLedger::Check(*dealer).find("in 2 places [player, enemy]"), std::string::npos);

    dealer->EnemyHandle.CardsInHand.pop_back();
    dealer->PlayerHandle.CardsInHand.pop_back(); // nowhere
    EXPECT_NE(CardLedger::Check(*dealer).find("in 0 places"), std::string::npos);

    dealer->PlayerHandle.CardsInHand.push_back(card);
    dealer->MaxCardsInColoda = 8; // one card short of the deck it was laid from
    EXPECT_NE(CardLedger::Check(*dealer).find("7 cards were created for a deck of 8"), std::string::npos);
}

} // namespace
