/*
 * Checks how a match ends and what the result screen does next. A position is built from bare card
 * counts, then the end check runs either directly or through the controller's frames, and the
 * screen is followed by stepping the clock to moments just before and after each change. Without
 * the story the screen fades in a panel whose buttons lead on; with it, the texts are followed by
 * a prompt that waits for a key. Leaderboard points are compared with a balance read beforehand,
 * so only the change counts.
 */
#include "tests/support/MatchFixture.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/EnemyTurnState.h"
#include "game/match/PlayerTurnState.h"
#include "game/match/WinCondition.h"
#include "game/screens/WinManager.h"
#include "game/shared/GameRules.h"
#include "game/shared/MainEventBus.h"
#include "game/shared/PlayerConfig.h"
#include "game/shared/SoldierAnimation.h"
#include "game/soldier/SoldierAnimatorGraph.h"
#include "game/stats/SteamLeaderboardDatabase.h"
#include "game/table/CardHandler.h"

#include <gtest/gtest.h>

namespace {

using namespace Vorlo::Root::Durak;
using testing_support::MatchFixture;
using CT = CardTypes;
using MT = MastTypes;
using Result = WinCondition::Result;

// Position reads only the three counts. The name labels a failure in the table of cases, and the
// result is the outcome that the test compares with.
struct EndCase {
    const char* name;
    int deck, player, enemy;
    Result result;
};

class MatchEnd : public MatchFixture {
protected:
    // Loads a fresh match on each call, so pointers taken from the dealer or its screen earlier
    // must be fetched again. The cards within a hand are identical because the end check depends
    // on counts alone.
    void Position(const EndCase& c, bool story = false) {
        Load({}, false, story);
        ActivateController();
        FillDeck(c.deck);
        for (int i = 0; i < c.player; ++i)
            dealer->PlayerHandle.CardsInHand.push_back(MakeCard(CT::SIX, MT::CLUB));
        for (int i = 0; i < c.enemy; ++i)
            dealer->EnemyHandle.CardsInHand.push_back(MakeCard(CT::SIX, MT::HEART));
    }
    // Asks the current dealer each time, which keeps it right after another call of Position.
    WinManager& Screen() { return *dealer->WinManagerHandler; }
    engine::ui::CanvasGroup& Group() { return *Screen()._group; }
};

// When both hands are empty at once nobody is left holding cards, so nobody is the fool: the match ends
// once, in a draw, and no points are taken.
TEST_F(MatchEnd, TheEndTestInAllItsCases) {
    // Cards in the deck overrule everything: with 3 left, an empty hand wins nothing. The last row
    // would also pass a test of either hand alone, so it has to be told apart from a win and a
    // loss.
    const EndCase cases[] = {
        {"cards in the deck: nothing ends, even with an empty hand", 3, 0, 4, Result::None},
        {"both hands hold cards", 0, 2, 3, Result::None},
        {"the player is out of cards", 0, 0, 3, Result::Win},
        {"the opponent is out of cards", 0, 2, 0, Result::Lose},
        {"both are out at once", 0, 0, 0, Result::Draw},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Position(c);
        const int points = Vorlo::SteamLeaderboardDatabase::GetPTS();
        // Update both decides and applies the result, and returns it only on the call that
        // declares it; Declared keeps it afterwards.
        EXPECT_EQ(dealer->WinConditions->Update(*dealer), c.result);
        EXPECT_EQ(dealer->WinConditions->Declared(), c.result);
        const bool ended = c.result != Result::None;
        EXPECT_EQ(dealer->WinConditions->AlreadyEnded(), ended);
        EXPECT_EQ(dealer->CanTranslate, !ended);
        EXPECT_EQ(dealer->IsGameEnded(), ended); // the result screen raised GameEnded at once
        EXPECT_EQ(Group().Object().ActiveSelf(), ended);
        // Only a loss changes the balance here; a win adds nothing.
        EXPECT_EQ(Vorlo::SteamLeaderboardDatabase::GetPTS(), points + (c.result == Result::Lose ? -25 : 0));
        // Declared at most once.
        EXPECT_EQ(dealer->WinConditions->Update(*dealer), Result::None);
        // A repeated check must not take the 25 points again.
        EXPECT_EQ(Vorlo::SteamLeaderboardDatabase::GetPTS(), points + (c.result == Result::Lose ? -25 : 0));
        if (ended) {
            EXPECT_TRUE(PlayerConfig::BlockPlayer);
            EXPECT_TRUE(PlayerConfig::BlockInteraction);
            EXPECT_TRUE(PlayerConfig::BlockOutline);
        }
    }
}

TEST_F(MatchEnd, TheStoryWinHidesTheKnifeAndKillsTheSoldier) {
    Position({"", 0, 0, 2, Result::Win}, true);
    EXPECT_EQ(dealer->WinConditions->Update(*dealer), Result::Win);
    EXPECT_FALSE(dealer->KnifeObject->ActiveSelf());
    // The knife is gone as soon as Update returns, but the animator needs a frame to enter its new
    // state.
    Frames(1);
    EXPECT_TRUE(dealer->enemyAnimator->IsInState(Vorlo::SoldierStates::DIE));
}

TEST_F(MatchEnd, ThePlayersLastCardEndsTheMatchAtTheNextCheckOfTheFrame) {
    Position({"", 0, 1, 3, Result::None});
    GameRules::PlayerAttack = true;
    dealer->StartTask(dealer->SetState(dealer->GetState<Vorlo::Root::Durak::PlayerTurnState>()));
    // Waits for the turn change to finish, with a limit of 300 frames so that a stuck transition
    // fails the test instead of hanging it.
    for (int i = 0; i < 300 && dealer->IsTranslating(); ++i)
        Frames(1);
    ASSERT_FALSE(dealer->IsGameEnded());
    CardHandler* last = dealer->PlayerHandle.CardsInHand.front();
    // The table is empty, so the card is accepted as an attack, and the callback passes it on to
    // the dealer. That empties the hand, yet nothing ends until the check runs.
    table->CheckTable(last, true, [this](CardHandler* c, bool p) { dealer->CardAddedToTable(c, p); });
    EXPECT_FALSE(dealer->IsGameEnded());
    Frames(1); // the controller's per-frame check
    EXPECT_TRUE(dealer->IsGameEnded());
}

TEST_F(MatchEnd, TheOpponentsLastCardLosesAtOnce) {
    GameRules::Toose = MT::SPADE;
    // Position can deal the opponent only sixes of hearts, so the hand starts empty and the wanted
    // card is added next. No frame may run in between: no deck and no opposing cards would already
    // count as a loss.
    Position({"", 0, 3, 0, Result::None});
    GiveEnemy({{CT::SEVEN, MT::CLUB}});
    GameRules::PlayerAttack = false;
    const int points = Vorlo::SteamLeaderboardDatabase::GetPTS();
    dealer->StartTask(dealer->GetState<EnemyTurnState>()->AttackTable(*table));
    // Stops at the frame in which the match ends, so that the table can be inspected as the last
    // card left it.
    for (int i = 0; i < 200 && !dealer->IsGameEnded(); ++i)
        Frames(1);
    EXPECT_TRUE(dealer->IsGameEnded());
    EXPECT_EQ(table->AttackingCards.size(), 1u); // the player never got to answer
    EXPECT_EQ(Vorlo::SteamLeaderboardDatabase::GetPTS(), points - 25);
}

TEST_F(MatchEnd, WithoutTheStoryThePanelFollowsItsTimelineAndLeavesOnce) {
    Position({"", 0, 0, 2, Result::Win});
    (void)dealer->WinConditions->Update(*dealer);
    engine::ui::Text* win = Screen()._winText.front();
    engine::ui::Text* lose = Screen()._loseText.front();
    // The steps add up to 0.45, 0.55, 1.3, 2.1 and 3.1 s after the result, each placed inside one
    // phase of the timeline.
    eng->StepSeconds(0.45);
    EXPECT_EQ(Group().alpha, 0.0f); // titles switch at 0.5
    eng->StepSeconds(0.1);
    EXPECT_TRUE(win->Object().ActiveSelf());
    EXPECT_FALSE(lose->Object().ActiveSelf());
    eng->StepSeconds(0.75);
    EXPECT_GT(Group().alpha, 0.2f);
    EXPECT_LT(Group().alpha, 1.0f);
    // While the panel is still fading in, its buttons must not react.
    EXPECT_FALSE(Group().interactable);
    eng->StepSeconds(0.8); // 2.1 s: the panel is in, the texts are fading in
    EXPECT_EQ(Group().alpha, 1.0f);
    EXPECT_TRUE(Group().interactable);
    EXPECT_TRUE(Group().blocksRaycasts);
    EXPECT_LT(win->color.a, 0.5f);
    eng->StepSeconds(1.0);
    EXPECT_EQ(win->color.a, 1.0f);

    // Both buttons, and one of them twice: one scene change.
    Screen().RestartButtonPressed();
    Screen().MenuButtonPressed();
    Screen().RestartButtonPressed();
    EXPECT_TRUE(Screen().IsLeaving());
    eng->StepSeconds(1.1);
    // The first press decides: restart came before menu, so its scene is the one requested, once
    // the texts have faded out.
    EXPECT_EQ(Screen().RequestedScene(), "SampleScene");
    EXPECT_EQ(win->color.a, 0.0f);
}

TEST_F(MatchEnd, TheStoryPromptWaitsForAKeyPressedWhileItShows) {
    Position({"", 0, 0, 2, Result::Win}, true);
    (void)dealer->WinConditions->Update(*dealer);
    EXPECT_EQ(Group().alpha, 1.0f); // at once
    EXPECT_TRUE(Screen()._winText.front()->Object().ActiveSelf());
    eng->StepSeconds(1.0);
    EXPECT_EQ(Screen()._winText.front()->color.a, 1.0f);
    // The key is held for one frame so that the input is really seen, then released. If such a
    // press were remembered, the prompt would be dismissed the moment it appeared.
    eng->GetInput().FeedKey(engine::Key::Space, true); // before the prompt: ignored
    Frames(1);
    eng->GetInput().FeedKey(engine::Key::Space, false);
    // This brings the clock to a little over 4.5 s, still before the prompt.
    eng->StepSeconds(3.5);
    EXPECT_FALSE(Screen().FingerShown());
    eng->StepSeconds(0.6); // 5 s
    EXPECT_TRUE(Screen().FingerShown());
    const engine::Vector3 fingerAt = Screen()._fingerImage->GetTransform().Position();
    eng->StepSeconds(10);
    EXPECT_TRUE(Screen().FingerShown()); // it waits, the finger swaying
    EXPECT_NE(Screen()._fingerImage->GetTransform().Position(), fingerAt);
    EXPECT_TRUE(Screen().RequestedScene().empty());
    eng->GetInput().FeedKey(engine::Key::Space, true);
    Frames(1);
    eng->GetInput().FeedKey(engine::Key::Space, false);
    eng->StepSeconds(0.5);
    EXPECT_FALSE(Screen().FingerShown());
    // The finger goes first; the scene is requested only between 0.5 and 1.5 s after the key.
    EXPECT_TRUE(Screen().RequestedScene().empty());
    eng->StepSeconds(1.0);
    EXPECT_EQ(Screen().RequestedScene(), "TitleScene");
}

// A draw has its own title, in both forms. With the story the soldier lives and the knife stays; the prompt
// comes soon, and the key leads back to the menu, not to the credits: nobody won the story.
TEST_F(MatchEnd, ADrawShowsItsOwnTitleAndWithTheStoryLeadsBackToTheMenu) {
    for (const bool story : {false, true}) {
        SCOPED_TRACE(story ? "story" : "no story");
        Position({"", 0, 0, 0, Result::Draw}, story);
        const int points = Vorlo::SteamLeaderboardDatabase::GetPTS();
        ASSERT_EQ(dealer->WinConditions->Update(*dealer), Result::Draw);
        // Both waits end after the texts have faded in: by 1 s with the story, by 3.1 s without
        // it, as in the win tests.
        eng->StepSeconds(story ? 1.1 : 3.1);
        engine::ui::Text* draw = Screen()._drawText.front();
        EXPECT_TRUE(draw->Object().ActiveSelf());
        EXPECT_EQ(draw->color.a, 1.0f);
        EXPECT_FALSE(Screen()._winText.front()->Object().ActiveSelf());
        EXPECT_FALSE(Screen()._loseText.front()->Object().ActiveSelf());
        EXPECT_EQ(Vorlo::SteamLeaderboardDatabase::GetPTS(), points);
        EXPECT_TRUE(dealer->KnifeObject->ActiveSelf());
        EXPECT_FALSE(dealer->enemyAnimator->IsInState(Vorlo::SoldierStates::DIE));
        if (!story) {
            EXPECT_TRUE(Group().interactable); // the buttons lead on
            continue;
        }
        eng->StepSeconds(1.3); // 2.4 s
        EXPECT_FALSE(Screen().FingerShown());
        // The prompt appears between 2.4 and 2.6 s, where a story win keeps it back until about 5
        // s.
        eng->StepSeconds(0.2);
        EXPECT_TRUE(Screen().FingerShown());
        eng->GetInput().FeedKey(engine::Key::Space, true);
        Frames(1);
        eng->GetInput().FeedKey(engine::Key::Space, false);
        eng->StepSeconds(1.5);
        EXPECT_EQ(Screen().RequestedScene(), "Menu");
    }
}

TEST_F(MatchEnd, TheStoryLossHoldsItsTextsForTheSoldiersScene) {
    Position({"", 0, 2, 0, Result::Lose}, true);
    (void)dealer->WinConditions->Update(*dealer);
    // The title is active from the start but fully transparent until after 13.4 s, so its alpha
    // has to be checked as well.
    EXPECT_TRUE(Screen()._loseText.front()->Object().ActiveSelf());
    eng->StepSeconds(13.4);
    EXPECT_EQ(Screen()._loseText.front()->color.a, 0.0f);
    eng->StepSeconds(1.2);
    EXPECT_EQ(Screen()._loseText.front()->color.a, 1.0f);
    // 13.4 + 1.2 + 1.3 = 15.9 s, just short of the prompt.
    eng->StepSeconds(1.3);
    EXPECT_FALSE(Screen().FingerShown());
    eng->StepSeconds(0.2); // 16.1 s: the prompt shows from 15.997
    EXPECT_TRUE(Screen().FingerShown());
}

} // namespace
