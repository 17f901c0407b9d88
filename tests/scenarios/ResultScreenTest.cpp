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

#include <gtest/gtest.h>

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

} // namespace
