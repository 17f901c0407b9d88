// The match waits while the window has lost the focus, and goes on when it is back; a pause the player opened
// is not ended by the focus, and outside a match the focus stops nothing. Where a pause menu listens, the
// loss goes to it instead and the focus coming back does nothing.
#include "game/shell/FocusPause.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "game/shared/MainEventBus.h"
#include "game/shared/PlayerConfig.h"
#include "game/shared/Scenes.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

namespace {

using Vorlo::Root::FocusPause;
using Vorlo::Root::Scenes;
using Vorlo::Root::Durak::PlayerConfig;

class FocusPauseTest : public testing_support::EngineTest {
protected:
    FocusPauseTest() {
        PlayerConfig::GamePaused = false;
        eng->Scenes().Register(Scenes::GAMEPLAY, [](engine::Scene&) {});
        eng->Scenes().Register(Scenes::MENU, [](engine::Scene&) {});
    }
    ~FocusPauseTest() override { PlayerConfig::GamePaused = false; }

    FocusPause* Install(const std::string& scene) {
        EXPECT_TRUE(eng->Scenes().LoadSceneNow(scene));
        auto* pause = eng->Scenes().ActiveScene().CreateObject("[COROUTINES]")->AddComponent<FocusPause>();
        eng->StepFrames(1);
        return pause;
    }
    engine::Application& App() { return eng->GetApplication(); }
};

TEST_F(FocusPauseTest, TheMatchWaitsWhileTheWindowHasLostTheFocus) {
    FocusPause* pause = Install(Scenes::GAMEPLAY);
    App().SetFocused(false);
    EXPECT_TRUE(PlayerConfig::GamePaused);
    EXPECT_TRUE(pause->PausedByFocus());
    App().SetFocused(true);
    EXPECT_FALSE(PlayerConfig::GamePaused);
    EXPECT_FALSE(pause->PausedByFocus());
}

TEST_F(FocusPauseTest, APauseThePlayerOpenedOutlastsTheFocus) {
    Install(Scenes::GAMEPLAY);
    PlayerConfig::GamePaused = true; // the pause menu is open
    App().SetFocused(false);
    App().SetFocused(true);
    EXPECT_TRUE(PlayerConfig::GamePaused);
}

TEST_F(FocusPauseTest, OutsideAMatchTheFocusStopsNothing) {
    Install(Scenes::MENU);
    App().SetFocused(false);
    EXPECT_FALSE(PlayerConfig::GamePaused);
    App().SetFocused(true);
    EXPECT_FALSE(PlayerConfig::GamePaused);
}

TEST_F(FocusPauseTest, AListeningPauseMenuTakesTheLossInsteadAndTheReturnDoesNothing) {
    FocusPause* pause = Install(Scenes::GAMEPLAY);
    int heard = 0;
    engine::Subscription menu = Vorlo::Root::MainEventBus::FocusLost.Subscribe([&heard] { ++heard; });
    App().SetFocused(false);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(PlayerConfig::GamePaused) << "the menu pauses, not this component";
    EXPECT_FALSE(pause->PausedByFocus());
    PlayerConfig::GamePaused = true; // as the menu that opened sets it
    App().SetFocused(true);
    EXPECT_TRUE(PlayerConfig::GamePaused) << "the player resumes by choice";
    App().SetFocused(false);
    EXPECT_EQ(heard, 2) << "a pause menu already open decides for itself";

    // Outside a match nobody is told.
    menu.Reset();
    Install(Scenes::MENU);
    menu = Vorlo::Root::MainEventBus::FocusLost.Subscribe([&heard] { ++heard; });
    App().SetFocused(true);
    App().SetFocused(false);
    EXPECT_EQ(heard, 2);
}

} // namespace
