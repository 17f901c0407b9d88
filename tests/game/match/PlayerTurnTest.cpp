/*
 * Runs the player's turn, the taking of the table and the re-laying of the hand against a loaded
 * match, frame by frame, and checks when each step happens and which flags and card poses it
 * leaves. Every test starts from a deck of four and two cards per side. It sets the soldier's
 * animator flags or the GameRules flags first, then starts a state as a task on the controller and
 * advances frames, since the effects appear only as frames pass.
 */
#include "tests/support/MatchFixture.h"

#include "engine/anim/Animator.h"
#include "game/match/ManualCardGiveState.h"
#include "game/match/PlayerCardSortState.h"
#include "game/match/PlayerTakeCardsState.h"
#include "game/match/PlayerTurnState.h"
#include "game/shared/GameRules.h"
#include "game/shared/MatchLayers.h"
#include "game/shared/SoldierAnimation.h"
#include "game/table/CardHandler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Vorlo::Root::Durak;
using testing_support::MatchFixture;
using CT = CardTypes;
using MT = MastTypes;

class PlayerTurn : public MatchFixture {
protected:
    void SetUp() override {
        Load();
        ActivateController();
        FillDeck(4);
        GivePlayer({{CT::SIX, MT::CLUB}, {CT::SEVEN, MT::CLUB}});
        GiveEnemy({{CT::SIX, MT::HEART}, {CT::SEVEN, MT::HEART}});
    }
    // Frames until the player's hand starts being re-laid by the turn.
    int FramesUntilSort() {
        // SetState only builds the task; StartTask sets it going. The cap of 600 frames ends the
        // loop if no sort ever starts, and the callers' limits then fail on the returned 600.
        dealer->StartTask(dealer->SetState(dealer->GetState<PlayerTurnState>()));
        int frames = 0;
        while (!dealer->IsSorting && frames < 600) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(PlayerTurn, TheSoldierTurnsToThePlayerFirstAndTheHandIsReLaidAfterHisAnimation) {
    engine::Animator& soldier = *dealer->enemyAnimator;
    soldier.SetBool(SoldierAnimation::ENEMY_TURN, true);
    const int frames = FramesUntilSort();
    // At 60 frames a second this expects about 90 frames, give or take three.
    EXPECT_NEAR(frames / 60.0, 1.5, 0.05);
    EXPECT_TRUE(soldier.GetBool(SoldierAnimation::PLAYER_TURN));
    EXPECT_FALSE(soldier.GetBool(SoldierAnimation::ENEMY_TURN));
    EXPECT_FALSE(dealer->CanTranslate); // locked while the hand is re-laid
    EXPECT_TRUE(dealer->IsPlayerTurn);
    for (int i = 0; i < 60 && dealer->IsTranslating(); ++i)
        Frames(1);
    EXPECT_TRUE(dealer->CanTranslate);
}

TEST_F(PlayerTurn, AfterBeatingTheOpponentsAttackThePlayerIsHeldBackOneSecond) {
    // The soldier already faces the player, so his turning animation adds no delay to the second
    // measured here.
    dealer->enemyAnimator->SetBool(SoldierAnimation::PLAYER_TURN, true);
    GameRules::WasBeated = true;
    dealer->StartTask(dealer->SetState(dealer->GetState<PlayerTurnState>()));
    Frames(2);
    EXPECT_TRUE(dealer->PlayerTranslate);
    EXPECT_FALSE(GameRules::WasBeated);
    // The checks bracket one second: after 2 frames and 0.9 s the player is still held, and after
    // 0.15 s more he is free. PlayerTranslate is true while he is held back.
    eng->StepSeconds(0.9);
    EXPECT_TRUE(dealer->PlayerTranslate);
    eng->StepSeconds(0.15);
    EXPECT_FALSE(dealer->PlayerTranslate);
}

TEST_F(PlayerTurn, WithTheSoldierAlreadyWaitingTheHandIsReLaidAtOnce) {
    dealer->enemyAnimator->SetBool(SoldierAnimation::PLAYER_TURN, true);
    GameRules::WasBeated = false;
    EXPECT_LE(FramesUntilSort(), 1);
    EXPECT_FALSE(dealer->PlayerTranslate);
}

TEST_F(PlayerTurn, TakingTheTableMovesOneCardAFrameAndLeavesThemWhereTheyLay) {
    GameRules::PlayerAttack = false;
    CardHandler* a1 = Attack(CT::NINE, MT::HEART);
    Defend(a1, CT::TEN, MT::HEART);
    Attack(CT::NINE, MT::DIAMOND);
    eng->StepSeconds(1.2);
    // A copy, because the table's own list shrinks as the cards are taken.
    const std::vector<CardHandler*> laid = table->CardsOnTable;
    std::vector<engine::Vector3> where;
    for (CardHandler* c : laid)
        where.push_back(c->GetTransform().Position());

    dealer->StartTask(dealer->SetState(dealer->GetState<PlayerTakeCardsState>()));
    Frames(1); // the first change waits a frame instead of an Exit; then the first card is taken
    for (std::size_t k = 1; k <= laid.size(); ++k) {
        // The hand starts with the two cards from SetUp and three lie on the table, so the sizes
        // go 3 and 2, then 4 and 1, then 5 and 0.
        EXPECT_EQ(dealer->PlayerHandle.CardsInHand.size(), 2 + k);
        EXPECT_EQ(table->CardsOnTable.size(), laid.size() - k);
        Frames(1);
    }
    for (std::size_t k = 0; k < laid.size(); ++k) {
        EXPECT_EQ(dealer->PlayerHandle.CardsInHand[2 + k], laid[k]); // in the order laid
        EXPECT_EQ(laid[k]->GetTransform().Position(), where[k]);
        EXPECT_EQ(laid[k]->Object().Layer(), MatchLayers::Card());
        EXPECT_FALSE(laid[k]->AttachedCard->IsBeated);
        EXPECT_FALSE(laid[k]->IsOnTable);
    }
    EXPECT_TRUE(table->AttackingCards.empty());
    // Taking the cards does not win the player the attack.
    EXPECT_FALSE(GameRules::PlayerAttack);
    for (int i = 0; i < 120 && !dealer->IsCurrent<ManualCardGiveState>(); ++i)
        Frames(1);
    EXPECT_TRUE(dealer->IsCurrent<ManualCardGiveState>());
}

TEST_F(PlayerTurn, TheHeldCardSlidesBackToItsNewSlotInAFullSortWithoutTurning) {
    dealer->IsPlayerTurn = true;
    CardHandler* held = dealer->PlayerHandle.CardsInHand[0];
    const engine::Quaternion turned = engine::EulerToQuaternion({10.0f, 40.0f, -60.0f});
    held->GetTransform().SetRotation(turned);
    dealer->CardInHand = held;
    // Enter is started directly, without SetState, so the sort runs without a change of state.
    dealer->StartTask(dealer->GetState<PlayerCardSortState>()->Enter());
    eng->StepSeconds(0.3);
    EXPECT_TRUE(engine::SameRotation(held->GetTransform().Rotation(), turned));
    // OldPositionInHand is read after the sort, so it is the slot the sort has just assigned.
    EXPECT_NEAR(glm::distance(held->GetTransform().Position(), held->OldPositionInHand), 0.0f, 1e-5f);
    CardHandler* other = dealer->PlayerHandle.CardsInHand[1];
    EXPECT_TRUE(engine::SameRotation(other->GetTransform().Rotation(), other->OldRotationInHand));
}

} // namespace
