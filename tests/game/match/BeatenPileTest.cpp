#include "tests/support/MatchFixture.h"

#include "game/match/BeatedState.h"
#include "game/match/PlayerTurnState.h"
#include "game/shared/GameRules.h"
#include "game/shared/MatchLayers.h"
#include "game/shared/PlayerConfig.h"
#include "game/table/CardHandler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Vorlo::Root::Durak;
using testing_support::MatchFixture;
using CT = CardTypes;
using MT = MastTypes;

class BeatenPile : public MatchFixture {
protected:
    void SetUp() override {
        Load();
        ActivateController();
        PlayerConfig::BlockPlayer = true; // the rounds are laid by hand; the table input stays out of them
        GameRules::Toose = MT::SPADE;
        // Plenty of cards in both hands and an empty deck: the rounds end in the pile, nobody runs out.
        for (int i = 0; i < 8; ++i)
            dealer->PlayerHandle.CardsInHand.push_back(MakeCard(CT::TWO, MT::DIAMOND));
        for (int i = 0; i < 8; ++i)
            dealer->EnemyHandle.CardsInHand.push_back(MakeCard(CT::THREE, MT::DIAMOND));
    }
    // One round of an attack and its cover, sent to the pile as the knife would from the player's turn.
    std::vector<CardHandler*> BeatenRound(CT rank) {
        dealer->StartTask(dealer->SetState(dealer->GetState<PlayerTurnState>()));
        Settle();
        CardHandler* attack = Attack(rank, MT::HEART);
        CardHandler* cover = Defend(attack, CT::ACE, MT::HEART);
        Frames(2);
        dealer->StartTask(dealer->SetState(dealer->GetState<BeatedState>()));
        for (int i = 0; i < 600 && dealer->IsCurrent<BeatedState>() == false; ++i)
            Frames(1);
        for (int i = 0; i < 600 && dealer->IsCurrent<BeatedState>(); ++i)
            Frames(1);
        eng->StepSeconds(1.5);
        return {attack, cover};
    }
    void Settle() {
        for (int i = 0; i < 600 && dealer->IsTranslating(); ++i)
            Frames(1);
    }
};

TEST_F(BeatenPile, EveryRoundReStacksTheWholePileWithDrawOrdersRisingAcrossRounds) {
    GameRules::PlayerAttack = false; // the player covered: the player attacks next, so no one else plays
    std::vector<CardHandler*> first = BeatenRound(CT::SEVEN);
    BeatedState& pile = *dealer->GetState<BeatedState>();
    ASSERT_EQ(pile.beatedCards, first);
    EXPECT_TRUE(GameRules::PlayerAttack);
    EXPECT_EQ(first[0]->FaceOrder(), 38);
    EXPECT_EQ(first[0]->BackOrder(), 39);
    EXPECT_EQ(first[1]->BackOrder(), 40);
    EXPECT_EQ(pile.layerOrder, 41);

    GameRules::PlayerAttack = false;
    std::vector<CardHandler*> second = BeatenRound(CT::EIGHT);
    ASSERT_EQ(pile.beatedCards.size(), 4u);
    const engine::Transform& spot = dealer->droppedColoda->GetTransform();
    for (std::size_t k = 0; k < pile.beatedCards.size(); ++k) {
        CardHandler* card = pile.beatedCards[k];
        const engine::Vector3 expected = spot.Position() + spot.Forward() * (0.001f * float(k + 1));
        EXPECT_NEAR(glm::distance(card->GetTransform().Position(), expected), 0.0f, 1e-5f) << k;
        EXPECT_TRUE(engine::SameRotation(card->GetTransform().Rotation(), spot.Rotation()));
        EXPECT_EQ(card->BackOrder(), 41 + int(k)) << k; // the second round numbers on from 41
        EXPECT_EQ(card->FaceOrder(), card->BackOrder() - 1);
        EXPECT_EQ(card->Object().Layer(), MatchLayers::Ui());
        EXPECT_EQ(card->AttachedCard, nullptr); // beaten cards carry no card
        EXPECT_FALSE(card->IsOnTable);
        EXPECT_FALSE(card->VolumeEnabled());
    }
    EXPECT_EQ(pile.layerOrder, 45);
    EXPECT_TRUE(table->CardsOnTable.empty());
}

TEST_F(BeatenPile, TheDefendersBeatenRoundLetsThePlayerAttackAfterAHeldBackSecond) {
    GameRules::PlayerAttack = false;
    BeatenRound(CT::SEVEN);
    // The pile state set the soldier to wait and WasBeated; the player's turn held the player back 1 s.
    EXPECT_TRUE(dealer->IsCurrent<PlayerTurnState>());
    EXPECT_FALSE(GameRules::WasBeated);
    EXPECT_FALSE(dealer->PlayerTranslate);
    EXPECT_TRUE(dealer->IsPlayerTurn);
}

} // namespace
