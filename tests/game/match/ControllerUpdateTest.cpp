/*
 * Runs a match frame by frame to check what the controller does around the player's turn: it drops
 * a held card on an interruption, makes the hand tremble, tests for the end of the match and
 * queues the first hint. Each test uses StartPlayersTurn, which deals fixed hands, enters the
 * player's turn and waits for the change to finish. Interruptions are global PlayerConfig flags
 * that the tests set and clear themselves.
 */
#include "tests/support/MatchFixture.h"

#include "engine/gfx/SpriteRenderer.h"
#include "game/match/EnemyTurnState.h"
#include "game/match/PlayerTurnState.h"
#include "game/match/WinCondition.h"
#include "game/shared/GameRules.h"
#include "game/shared/MainEventBus.h"
#include "game/shared/PlayerConfig.h"
#include "game/table/CardHandler.h"
#include "game/tutorial/HintManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Vorlo::Root::Durak;
using testing_support::MatchFixture;
using CT = CardTypes;
using MT = MastTypes;

class ControllerUpdate : public MatchFixture {
protected:
    void StartPlayersTurn(bool hints = false) {
        Load({}, hints);
        ActivateController();
        FillDeck(3);
        GivePlayer({{CT::SIX, MT::CLUB}, {CT::SEVEN, MT::CLUB}, {CT::EIGHT, MT::CLUB}});
        GiveEnemy({{CT::SIX, MT::HEART}});
        GameRules::PlayerAttack = true;
        dealer->StartTask(dealer->SetState(dealer->GetState<PlayerTurnState>()));
        // Entering the turn takes several frames; the cap keeps a change that never finishes from
        // hanging the test.
        for (int i = 0; i < 300 && dealer->IsTranslating(); ++i)
            Frames(1);
    }
    // Raises a card and holds it, as the table input does when the button stays down. The table input itself
    // is kept out (it would drop the card at once: no button is down).
    CardHandler* Hold() {
        PlayerConfig::BlockPlayer = true;
        CardHandler* card = dealer->PlayerHandle.CardsInHand[1];
        dealer->SelectCard(card);
        eng->StepSeconds(0.25);
        dealer->CardInHand = card;
        // Cleared by hand, so the later check for true shows that the drop itself set it again.
        card->CheckSelected = false;
        return card;
    }
};

TEST_F(ControllerUpdate, InterruptionsDropTheHeldCardBack) {
    StartPlayersTurn();
    struct Interruption {
        const char* name;
        bool* flag;
    };
    for (const Interruption& i :
         {Interruption{"pause", &PlayerConfig::GamePaused}, Interruption{"hint", &PlayerConfig::HintShows},
          Interruption{"shock", &PlayerConfig::ArtilleryShock}}) {
        SCOPED_TRACE(i.name);
        CardHandler* card = Hold();
        ASSERT_EQ(dealer->SelectedCard(), card);
        *i.flag = true;
        // One frame is enough to let go of the card, while lowering it takes longer, hence the 0.3
        // s before IsSelected is read.
        Frames(1);
        EXPECT_EQ(dealer->CardInHand, nullptr);
        EXPECT_EQ(dealer->SelectedCard(), nullptr);
        EXPECT_TRUE(card->CheckSelected);
        *i.flag = false;
        eng->StepSeconds(0.3);
        EXPECT_FALSE(card->IsSelected);
    }
    CardHandler* card = Hold();
    // No frame runs between the event and the next checks, so the card has to be dropped while the
    // event is being raised, not in a later update.
    Vorlo::Root::MainEventBus::ArtilleryEvent.Raise(); // a direct hit
    EXPECT_EQ(dealer->CardInHand, nullptr);
    EXPECT_EQ(dealer->SelectedCard(), nullptr);
    eng->StepSeconds(0.3);
    EXPECT_FALSE(card->IsSelected);
}

TEST_F(ControllerUpdate, TheHandTremblesEvenWhilePaused) {
    StartPlayersTurn();
    PlayerConfig::GamePaused = true;
    CardHandler* card = dealer->PlayerHandle.CardsInHand.front();
    std::vector<float> offsets;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        const engine::Vector3 d = card->cardSprite->GetTransform().Position() - card->Visual().Position();
        // Projecting on the sprite's up axis measures the movement along the card itself, however
        // the card is turned in the hand.
        offsets.push_back(glm::dot(d, card->cardSprite->GetTransform().Up()));
    }
    EXPECT_NE(offsets.front(), offsets.back());
    PlayerConfig::GamePaused = false;
}

TEST_F(ControllerUpdate, TheEndTestWaitsOutTheOpponentsTurnAndChanges) {
    StartPlayersTurn();
    // With the deck and the player's hand both empty the match could end at once; from here only
    // the opponent's turn and the state changes hold the end back.
    dealer->CardInColoda.Clear();
    dealer->PlayerHandle.CardsInHand.clear();
    dealer->StartTask(dealer->SetState(dealer->GetState<EnemyTurnState>())); // not checked during its turn
    Frames(30);
    EXPECT_TRUE(dealer->IsCurrent<EnemyTurnState>());
    EXPECT_FALSE(dealer->WinConditions->AlreadyEnded());
    for (int i = 0; i < 600 && !dealer->IsCurrent<PlayerTurnState>(); ++i)
        Frames(1);
    // The player's turn is already the current state while its change still runs, so being in that
    // state alone must not end the match.
    for (int i = 0; i < 600 && dealer->IsTranslating(); ++i) {
        EXPECT_FALSE(dealer->WinConditions->AlreadyEnded());
        Frames(1);
    }
    Frames(1);
    EXPECT_TRUE(dealer->WinConditions->AlreadyEnded()); // the player is out of cards: the player won
}

TEST_F(ControllerUpdate, ThePlayersFirstAttackingTurnWithHintsQueuesItsHintAndEndsTheFirstBlock) {
    std::vector<std::string> shown;
    auto listening = Vorlo::Root::MainEventBus::AddHint.Subscribe(
        [&shown](const Vorlo::Root::MainEventBus::Hint& h) { shown.push_back(h.Text); });
    PlayerConfig::FirstBlockEnded = false;
    StartPlayersTurn(true);
    Frames(2);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "hint.seven"), 1);
    EXPECT_TRUE(PlayerConfig::HintShows); // the hint display shows it
    EXPECT_FALSE(PlayerConfig::FirstBlockEnded);
    EXPECT_EQ(ReadHints(), 1);
    EXPECT_FALSE(PlayerConfig::HintShows);
    EXPECT_TRUE(PlayerConfig::FirstBlockEnded);
    EXPECT_FALSE(PlayerConfig::BlockPlayer); // closing it gave the input back
    Frames(10);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "hint.seven"), 1);
}

} // namespace
