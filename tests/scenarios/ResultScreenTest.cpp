// The result screen as the player sees it: the titles, the buttons through the pointer, and the story form
// without a choice.
#include "tests/support/MatchFixture.h"

#include "content/scenes/ResultScreen.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/WinManager.h"

#include "game/stats/PlayerStatistics.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::MatchFixture;
using Layout = content::ResultScreenLayout;

class ResultScreen : public MatchFixture {
protected:
    Vorlo::Root::Durak::WinManager& Screen() { return *dealer->WinManagerHandler; }
    void Click(const char* button) {
        engine::SceneObject* target = scene().FindObject(button);
        ASSERT_NE(target, nullptr);
        const engine::Vector2 at = target->GetComponent<engine::ui::RectTransform>()->WorldRect().Center();
        eng->GetInput().FeedPointer(at);
        Frames(1);
        eng->GetInput().FeedMouseButton(engine::MouseButton::Left, true);
        Frames(1);
        eng->GetInput().FeedMouseButton(engine::MouseButton::Left, false);
        Frames(1);
    }
};

TEST_F(ResultScreen, ALossShowsItsTitleAndTheMenuButtonLeadsToTheMenu) {
    Load();
    ActivateController();
    dealer->StartScreen->alpha = 0.0f; // as the opening leaves the start cover: out of the pointer's way
    dealer->StartScreen->blocksRaycasts = false;
    Screen().Lose();
    Click("MenuButton"); // before the panel takes the pointer, a click does nothing
    eng->StepSeconds(1.2);
    EXPECT_FALSE(Screen().IsLeaving());

    eng->StepSeconds(2.0); // the panel has faded in, and the labels
    const engine::ui::Text* lose = Screen()._loseText.front();
    EXPECT_TRUE(lose->Object().ActiveSelf());
    EXPECT_FALSE(Screen()._winText.front()->Object().ActiveSelf());
    EXPECT_EQ(lose->GetText(), Layout::LOSE_TITLE);
    EXPECT_NEAR(lose->color.a, 1.0f, 1e-3f);
    EXPECT_TRUE(scene().FindObject("Buttons")->ActiveInHierarchy());

    Click("MenuButton");
    EXPECT_TRUE(Screen().IsLeaving());
    Click("RestartButton"); // leaving already: the second button does nothing
    eng->StepSeconds(1.1);
    EXPECT_EQ(Screen().RequestedScene(), "Menu");
}

TEST_F(ResultScreen, EveryResultIsCountedInTheStoredStatistics) {
    engine::test::TempDir dir;
    Vorlo::PlayerStatistics stats(dir.Path());
    Load();
    ActivateController();
    Screen().Lose();
    EXPECT_EQ(stats.Losses(), 1);
    EXPECT_EQ(stats.Points(), Vorlo::Root::Durak::WinManager::LOSS_POINTS);
    Load();
    ActivateController();
    Screen().Win();
    EXPECT_EQ(stats.Wins(), 1);
    EXPECT_EQ(stats.Matches(), 2);
    EXPECT_EQ(stats.History(), (std::vector<Vorlo::PlayerStatistics::Result>{Vorlo::PlayerStatistics::Result::Loss,
                                                                             Vorlo::PlayerStatistics::Result::Win}));
    EXPECT_TRUE(stats.FastestWin().has_value());
}

TEST_F(ResultScreen, TheReviewButtonOpensTheMatchJustEnded) {
    Load();
    ActivateController();
    dealer->StartScreen->alpha = 0.0f;
    dealer->StartScreen->blocksRaycasts = false;
    Screen().Win();
    eng->StepSeconds(3.2);
    Click("ReviewButton");
    eng->StepSeconds(1.1);
    EXPECT_EQ(Screen().RequestedScene(), "Review");
}

TEST_F(ResultScreen, ADrawSaysNobodyIsTheFoolAndReplayPlaysAgain) {
    Load();
    ActivateController();
    dealer->StartScreen->alpha = 0.0f;
    dealer->StartScreen->blocksRaycasts = false;
    Screen().Draw();
    eng->StepSeconds(3.2);
    const engine::ui::Text* draw = Screen()._drawText.front();
    EXPECT_TRUE(draw->Object().ActiveSelf());
    EXPECT_EQ(draw->GetText(), Layout::DRAW_TITLE);
    EXPECT_EQ(draw->GetText(), std::string("Nobody is the fool"));
    EXPECT_NEAR(draw->color.a, 1.0f, 1e-3f);
    Click("RestartButton");
    eng->StepSeconds(1.1);
    EXPECT_EQ(Screen().RequestedScene(), "SampleScene");
}

TEST_F(ResultScreen, AWinWithTheStoryShowsItsTitleOverTheSceneWithoutAChoice) {
    Load({}, false, /*story=*/true);
    ActivateController();
    Screen().Win();
    Frames(1);
    EXPECT_FLOAT_EQ(Screen()._group->alpha, 1.0f); // at once, over the soldier's last scene
    EXPECT_FALSE(scene().FindObject("Buttons")->ActiveInHierarchy());
    EXPECT_FALSE(scene().FindObject("Plate")->ActiveInHierarchy());
    eng->StepSeconds(1.1);
    EXPECT_EQ(Screen()._winText.front()->GetText(), Layout::WIN_TITLE);
    EXPECT_NEAR(Screen()._winText.front()->color.a, 1.0f, 1e-3f);
}

// The story setting may change after the scene was built (nothing in a match changes it today, but nothing
// needs to): the screen shows the form the setting asks for when the match ends.
TEST_F(ResultScreen, ItShowsTheFormTheStorySettingAsksForWhenTheMatchEnds) {
    struct Case {
        bool storyWhenBuilt;
        bool storyAtTheEnd;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.storyAtTheEnd ? "story turned on after the build" : "story turned off after the build");
        Load({}, false, c.storyWhenBuilt);
        ActivateController();
        userSettings.SetStoryOn(c.storyAtTheEnd);
        Screen().Win();
        Frames(1);
        EXPECT_EQ(scene().FindObject("Buttons")->ActiveInHierarchy(), !c.storyAtTheEnd);
        EXPECT_EQ(scene().FindObject("Plate")->ActiveInHierarchy(), !c.storyAtTheEnd);
        EXPECT_EQ(scene().FindObject("Backdrop")->ActiveInHierarchy(), !c.storyAtTheEnd);
        EXPECT_EQ(scene().FindObject("StoryBackdrop")->ActiveInHierarchy(), c.storyAtTheEnd);
        // The story form shows at once; the choice waits half a second before its panel fades in.
        EXPECT_EQ(Screen()._group->alpha == 1.0f, c.storyAtTheEnd);
    }
}

} // namespace
