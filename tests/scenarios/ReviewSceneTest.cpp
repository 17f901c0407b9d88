// The review as a player meets it: the real scene on the null backend showing a recorded match, stepped with
// the arrow keys and buttons, both hands face up as each round began, and the way back to the menu.
#include "content/scenes/ReviewScene.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneQueries.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/opponents/HeadlessMatch.h"
#include "game/opponents/SimpleOpponents.h"
#include "game/review/ReviewScreen.h"
#include "game/settings/UserSettings.h"
#include "game/shared/MatchRecord.h"
#include "game/shared/Scenes.h"
#include "game/shell/GameStart.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <random>

using namespace engine;
using Vorlo::Review::ReviewScreen;
using Vorlo::Root::GameStart;
using Vorlo::Root::LastMatch;
using Vorlo::Root::Scenes;

namespace {

class ReviewSceneTest : public testing_support::EngineTest {
protected:
    // The boot and menu scenes are empty builders here, so leaving the review has a scene to land
    // in without building the real menu. The review scene is the real one.
    ReviewSceneTest() {
        auto& s = eng->Scenes();
        s.Register(Scenes::BOOT, [](Scene&) {});
        s.Register(Scenes::MENU, [](Scene&) {});
        s.Register(Scenes::REVIEW, [](Scene& sc) { content::BuildReviewScene(sc); });
    }
    // The start-up object and the last match's record are static and would outlive the fixture.
    // Clearing them here lets WithNoMatchItSaysSo find no record even when it runs after a test
    // that set one.
    ~ReviewSceneTest() override {
        GameStart::Shutdown();
        LastMatch::Record.reset();
    }
    // A test that wants a match to show sets LastMatch::Record before calling this. The load is
    // checked with EXPECT because ASSERT can't be used in a function that returns a value, so
    // callers check the pointer for null themselves.
    ReviewScreen* Open() {
        EXPECT_TRUE(eng->Scenes().LoadSceneNow(Scenes::REVIEW));
        GameStart::AutostartGame();
        Frames(2);
        return FindFirstObjectByType<ReviewScreen>();
    }
    void Press(Key key) {
        eng->GetInput().FeedKey(key, true);
        Frames(1);
        eng->GetInput().FeedKey(key, false);
        Frames(1);
    }
    // Inactive slots are skipped, so the size of the result is the number of cards on display.
    static std::vector<std::string> Shown(const std::vector<ReviewScreen::CardSlot>& slots) {
        std::vector<std::string> labels;
        for (const auto& s : slots)
            if (s.rect->Object().ActiveSelf()) labels.push_back(s.label->GetText());
        return labels;
    }
    std::string Active() { return eng->Scenes().ActiveScene().Name(); }
    Vorlo::Assets::Game::Scripts::Localization::UserSettings userSettings{eng->Settings()};
};

Vorlo::Root::MatchRecord Recorded() {
    using namespace Vorlo::Opponents;
    std::vector<CardFace> deck = FullDeck(CardTypes::SIX);
    // The seed is fixed, so the deal repeats from run to run. The standard leaves std::shuffle's
    // algorithm open, so another library may deal differently; the test relies on the number of
    // rounds, not on particular cards.
    std::mt19937_64 random(4);
    std::shuffle(deck.begin(), deck.end(), random);
    Vorlo::Root::MatchRecord record;
    // The match writes into record through this pointer, so record is declared first and outlives
    // it.
    HeadlessMatch m(deck, 0, 6, &record);
    GreedyOpponent a, b;
    std::string error;
    EXPECT_TRUE(m.Play(a, b, 2000, error)) << error;
    return record;
}

} // namespace

TEST_F(ReviewSceneTest, StepsThroughTheRoundsWithBothHandsFaceUpAndLeadsBackToTheMenu) {
    LastMatch::Record = Recorded();
    ReviewScreen* review = Open();
    ASSERT_NE(review, nullptr);
    // The steps below reach round index 3, which needs at least four rounds.
    ASSERT_GT(review->Rounds(), 3);
    EXPECT_EQ(review->Round(), 0);
    EXPECT_FALSE(review->emptyNote->Object().ActiveSelf());
    EXPECT_EQ(Shown(review->soldierHand).size(), 6u) << "the soldier's six cards, face up";
    EXPECT_EQ(Shown(review->playerHand).size(), 6u);
    EXPECT_FALSE(review->previousButton->interactable) << "nothing before the first round";
    EXPECT_NE(review->roundLine->GetText().find("1"), std::string::npos);

    Press(Key::LeftArrow);
    EXPECT_EQ(review->Round(), 0);
    Press(Key::RightArrow);
    Press(Key::D);
    EXPECT_EQ(review->Round(), 2);
    // Raising the event runs the handler directly, with no pointer and no frame in between.
    review->nextButton->onClick.Raise();
    EXPECT_EQ(review->Round(), 3);
    Press(Key::A);
    EXPECT_EQ(review->Round(), 2);
    // This is more presses than there are rounds left. With four rounds, six presses start from
    // index 2: the first reaches 3 and the other five must change nothing.
    for (int i = 0; i < review->Rounds() + 2; ++i)
        Press(Key::RightArrow);
    EXPECT_EQ(review->Round(), review->Rounds() - 1) << "it stops at the last round";
    EXPECT_FALSE(review->nextButton->interactable);
    EXPECT_FALSE(review->outcomeLine->GetText().empty()) << "the last round says how the match ended";

    Press(Key::Escape);
    for (int i = 0; i < 10 && Active() != Scenes::MENU; ++i)
        Frames(1);
    EXPECT_EQ(Active(), Scenes::MENU);
}

TEST_F(ReviewSceneTest, WithNoMatchItSaysSo) {
    ReviewScreen* review = Open();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->Round(), -1);
    EXPECT_TRUE(review->emptyNote->Object().ActiveSelf());
    EXPECT_TRUE(Shown(review->soldierHand).empty());
    // With no match the index is -1, and stepping forward must not turn it into 0.
    Press(Key::RightArrow);
    EXPECT_EQ(review->Round(), -1);
}
