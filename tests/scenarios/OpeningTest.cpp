#include "tests/support/MatchFixture.h"

#include "engine/core/Log.h"
#include "game/match/BeginState.h"
#include "game/match/EnemyTurnState.h"
#include "game/match/GameRules.h"
#include "game/match/ManualCardGiveState.h"
#include "game/match/PlayerTurnState.h"
#include "game/table/CardHandler.h"

#include <gtest/gtest.h>

namespace {

using namespace Vorlo::Root::Durak;
using testing_support::MatchFixture;

class Opening : public MatchFixture {};

TEST_F(Opening, LaysTheDeckWithTheTrumpCardCrosswiseAtTheBottomAndDealsSixEach) {
    Load();
    StartMatch();
    const bool playerFirst = GameRules::PlayerAttack;
    EXPECT_EQ(GameRules::PlayerFirst, playerFirst);
    Frames(4);
    ASSERT_EQ(dealer->CardInColoda.Count(), 36u);
    // N cards stand 0.001 apart above the deck spot; only the first laid, the trump card, is turned.
    const float deckY = dealer->colodaPosition->Position().y;
    const auto& deck = dealer->CardInColoda.Entries();
    for (std::size_t k = 1; k < deck.size(); ++k)
        EXPECT_NEAR(deck[k].second->GetTransform().Position().y - deckY, 0.001f * float(k + 1), 1e-5f);
    CardHandler* trump = deck[0].second;
    EXPECT_EQ(trump->AttachedCard->Identifier->mastType, GameRules::Toose);
    EXPECT_EQ(trump->BackOrder(), -1);
    EXPECT_TRUE(engine::SameRotation(trump->GetTransform().Rotation(), engine::EulerToQuaternion({ -90, 0, 110 })));

    eng->StepSeconds(12);
    EXPECT_EQ(dealer->PlayerHandle.CardsInHand.size(), 6u);
    EXPECT_EQ(dealer->EnemyHandle.CardsInHand.size(), 6u);
    EXPECT_EQ(dealer->CardInColoda.Count(), 24u);
    if (playerFirst) EXPECT_TRUE(dealer->IsCurrent<PlayerTurnState>());
    else EXPECT_TRUE(dealer->IsCurrent<EnemyTurnState>() || dealer->IsCurrent<PlayerTurnState>());
}

} // namespace
