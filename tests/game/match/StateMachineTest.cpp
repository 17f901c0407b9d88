#include "tests/support/MatchFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "game/match/BeatedState.h"
#include "game/match/EnemyTurnState.h"
#include "game/match/ManualCardGiveState.h"
#include "game/match/PlayerTurnState.h"
#include "game/shared/GameRules.h"
#include "game/shared/MainEventBus.h"
#include "game/shared/SoldierAnimation.h"
#include "game/table/CardHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace Vorlo::Root::Durak;
using testing_support::MatchFixture;
using CT = CardTypes;
using MT = MastTypes;

// A state that records when it is entered and left, holds for some frames, and may hand over.
class ProbeState final : public State {
public:
    using State::Enter;
    using State::State;

    engine::Task Enter() override {
        ++enters;
        enterFrame = Frame();
        for (int i = 0; i < holdFrames; ++i)
            co_await engine::NextFrame();
        if (next) co_await _dealer.SetState(next);
        for (int i = 0; i < afterHandOver; ++i)
            co_await engine::NextFrame();
        unwound = true;
    }
    engine::Task Exit() override {
        ++exits;
        exitFrame = Frame();
        co_await engine::NextFrame();
    }
    static std::uint64_t Frame() { return engine::Engine::Current().GetTime().FrameCount(); }

    State* next{nullptr};
    int holdFrames{0};
    int afterHandOver{0};
    int enters{0}, exits{0};
    std::uint64_t enterFrame{0}, exitFrame{0};
    bool unwound{false};
};

class StateMachine : public MatchFixture {
protected:
    void SetUp() override {
        Load();
        ActivateController();
        a = std::make_unique<ProbeState>(*dealer);
        b = std::make_unique<ProbeState>(*dealer);
    }
    void Change(State* state) { dealer->StartTask(dealer->SetState(state)); }
    void Settle() {
        for (int i = 0; i < 600 && dealer->IsTranslating(); ++i)
            Frames(1);
    }
    std::unique_ptr<ProbeState> a, b;
};

TEST_F(StateMachine, TheFirstChangeWaitsAFrameInsteadOfAnExit) {
    const std::uint64_t asked = ProbeState::Frame();
    Change(a.get());
    EXPECT_TRUE(dealer->IsTranslating());
    EXPECT_EQ(a->enters, 0);
    Frames(1);
    EXPECT_EQ(a->enters, 1);
    EXPECT_EQ(a->enterFrame, asked + 1);
    EXPECT_EQ(dealer->PreviousState, nullptr);
    EXPECT_EQ(dealer->CurrentState(), a.get());
    EXPECT_FALSE(dealer->IsTranslating()); // its Enter finished without handing over
}

TEST_F(StateMachine, ChangesNestUntilAStateFinishesWithoutHandingOver) {
    a->next = b.get();
    b->holdFrames = 3;
    Change(a.get());
    Frames(1); // a entered, asked for b: a's Exit takes one frame
    EXPECT_EQ(a->exits, 1);
    Frames(1);
    EXPECT_EQ(dealer->CurrentState(), b.get());
    EXPECT_EQ(dealer->PreviousState, a.get());
    EXPECT_LE(a->exitFrame, b->enterFrame); // the old state's Exit runs to completion first
    EXPECT_TRUE(dealer->IsTranslating());
    EXPECT_FALSE(a->unwound);
    Frames(2);
    EXPECT_TRUE(dealer->IsTranslating()); // b still holds: the whole chain is in flight
    Frames(1);
    EXPECT_FALSE(dealer->IsTranslating());
    EXPECT_TRUE(a->unwound); // the inner change finished, then the outer one
    EXPECT_EQ(b->exits, 0);
}

// The refill waits a frame after handing over to the player's turn; a change the player starts in that frame
// stays in progress until its own state's Enter has finished, whatever the old chain does meanwhile.
TEST_F(StateMachine, AnOldChainUnwindingDoesNotEndAChangeStartedAfterIt) {
    a->next = b.get();    // a stands for the refill: it hands over to b ...
    a->afterHandOver = 1; // ... and waits a frame afterwards
    auto c = std::make_unique<ProbeState>(*dealer);
    c->holdFrames = 5;
    Change(a.get());
    for (int i = 0; i < 20 && (dealer->CurrentState() != b.get() || dealer->IsTranslating()); ++i)
        Frames(1);
    ASSERT_FALSE(dealer->IsTranslating()); // b finished its Enter: the player may act
    Change(c.get());                       // in the same frame as the old chain's last wait
    Frames(2);
    EXPECT_TRUE(a->unwound);
    EXPECT_TRUE(dealer->IsTranslating()); // c's change is still in progress
    Frames(5);
    EXPECT_FALSE(dealer->IsTranslating());
}

TEST_F(StateMachine, ARequestWhileChangesAreLockedOrAfterTheEndIsDroppedNotQueued) {
    dealer->CanTranslate = false;
    Change(a.get());
    Frames(3);
    dealer->CanTranslate = true;
    Frames(3);
    EXPECT_EQ(a->enters, 0);
    EXPECT_FALSE(dealer->IsTranslating());

    Vorlo::Root::MainEventBus::GameEnded.Raise();
    EXPECT_TRUE(dealer->IsGameEnded());
    Change(a.get());
    Frames(3);
    EXPECT_EQ(a->enters, 0);
}

TEST_F(StateMachine, ThePlayersTurnEnteredFromItselfCostsTwoFramesAndChangesNothing) {
    GivePlayer({{CT::SIX, MT::CLUB}, {CT::SEVEN, MT::CLUB}});
    GameRules::PlayerAttack = true;
    Change(dealer->GetState<PlayerTurnState>());
    Settle();
    ASSERT_TRUE(dealer->IsCurrent<PlayerTurnState>());
    ASSERT_TRUE(dealer->enemyAnimator->GetBool(SoldierAnimation::PLAYER_TURN));
    dealer->enemyAnimator->SetBool(SoldierAnimation::ENEMY_TURN, true); // would be switched off by a real entry
    const auto homes = dealer->PlayerHandle.CardsInHand.front()->OldPositionInHand;

    Change(dealer->GetState<PlayerTurnState>());
    int frames = 0;
    bool sorted = false;
    while (dealer->IsTranslating() && frames < 100) {
        Frames(1);
        ++frames;
        sorted = sorted || dealer->IsSorting;
    }
    EXPECT_EQ(frames, 2); // one in Exit, one in Enter
    EXPECT_EQ(dealer->PreviousState, dealer->GetState<PlayerTurnState>());
    EXPECT_FALSE(sorted);
    EXPECT_TRUE(dealer->enemyAnimator->GetBool(SoldierAnimation::ENEMY_TURN));
    EXPECT_EQ(dealer->PlayerHandle.CardsInHand.front()->OldPositionInHand, homes);
}

// The opponent attacks, the player covers, and the opponent has a matching card it will not spend (a high
// trump before the deck is empty): its attack ends in the beaten pile from inside the attack, and when that
// chain unwinds its own change to the player's turn meets the player's turn already current.
TEST_F(StateMachine, AnAttackEndingInThePileFromInsideReturnsThroughThePlayersTurnGuard) {
    GameRules::Toose = MT::SPADE;
    GameRules::PlayerAttack = false;
    FillDeck(4);
    GivePlayer({{CT::SEVEN, MT::DIAMOND}, {CT::EIGHT, MT::DIAMOND}, {CT::NINE, MT::DIAMOND}});
    GiveEnemy({{CT::QUEEN, MT::SPADE}});
    Change(dealer->GetState<PlayerTurnState>());
    Settle();
    CardHandler* attack = Attack(CT::QUEEN, MT::HEART);
    Defend(attack, CT::KING, MT::HEART);
    Frames(2);
    ASSERT_TRUE(table->IsAllCardsBeated());

    Change(dealer->GetState<EnemyTurnState>()); // the player covered everything: no click needed
    std::vector<State*> path;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Frames(1);
        if (path.empty() || path.back() != dealer->CurrentState()) path.push_back(dealer->CurrentState());
        if (!dealer->IsTranslating() && dealer->PreviousState == dealer->GetState<PlayerTurnState>()) break;
    }
    const std::vector<State*> expected{dealer->GetState<EnemyTurnState>(), dealer->GetState<BeatedState>(),
                                       dealer->GetState<ManualCardGiveState>(), dealer->GetState<PlayerTurnState>()};
    EXPECT_EQ(path, expected);
    EXPECT_TRUE(dealer->IsCurrent<PlayerTurnState>());
    EXPECT_EQ(dealer->PreviousState, dealer->GetState<PlayerTurnState>()); // re-entered from itself
    EXPECT_FALSE(dealer->IsTranslating());
    EXPECT_TRUE(GameRules::PlayerAttack); // the player beat the opponent's attack and attacks next
    EXPECT_TRUE(table->CardsOnTable.empty());
    EXPECT_EQ(dealer->GetState<BeatedState>()->beatedCards.size(), 2u);
    EXPECT_EQ(dealer->EnemyHandle.CardsInHand.size(), 5u); // refilled; the queen was never laid
}

TEST_F(StateMachine, SmallOperationsOfTheController) {
    EXPECT_FALSE(dealer->IsCardsMoving()); // an empty hand
    GivePlayer({{CT::SIX, MT::CLUB}, {CT::SEVEN, MT::CLUB}});
    EXPECT_FALSE(dealer->IsCardsMoving());
    dealer->PlayerHandle.CardsInHand[1]->IsSelected = true;
    EXPECT_TRUE(dealer->IsCardsMoving());

    CardHandler* card = dealer->PlayerHandle.CardsInHand[0];
    dealer->CardInHand = card;
    dealer->CardAddedToTable(card, false); // not the player's card: nothing happens
    EXPECT_EQ(dealer->PlayerHandle.CardsInHand.size(), 2u);
    EXPECT_EQ(dealer->CardInHand, card);
    dealer->CardAddedToTable(card, true);
    EXPECT_EQ(dealer->PlayerHandle.CardsInHand.size(), 1u);
    EXPECT_EQ(dealer->CardInHand, nullptr);

    FillDeck(2);
    const CardIdentifier stranger(CT::ACE, MT::SPADE); // same rank and suit as nothing in the deck, and not a key
    dealer->RemoveCardFromColoda(&stranger);
    EXPECT_EQ(dealer->CardInColoda.Count(), 2u);
    EXPECT_EQ(&dealer->TakeCardsFromTable(), &table->CardsOnTable); // the live list
}

} // namespace
