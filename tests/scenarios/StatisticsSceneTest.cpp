// The statistics screen as a player meets it: the real scene on the null backend, filled from stored
// statistics, its chart following the results, and the way back to the menu by the button and by Escape.
#include "content/scenes/StatisticsScene.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneQueries.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/StatisticsBoard.h"
#include "game/settings/UserSettings.h"
#include "game/shared/Scenes.h"
#include "game/shell/GameStart.h"
#include "game/stats/PlayerStatistics.h"
#include "tests/TestEngine.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

using namespace engine;
using Vorlo::PlayerStatistics;
using Vorlo::StatisticsBoard;
using Vorlo::Root::GameStart;
using Vorlo::Root::Scenes;
using R = PlayerStatistics::Result;
using MT = Vorlo::Root::Durak::MastTypes;

namespace {

// Fixture that runs the real statistics scene between two empty ones: boot and menu are registered
// with builders that do nothing, so leaving the screen has a destination to load without its
// content being built. A test records its results first, then calls Open and reads the board it
// returns.
class StatisticsSceneTest : public testing_support::EngineTest {
protected:
    StatisticsSceneTest() {
        auto& s = eng->Scenes();
        s.Register(Scenes::BOOT, [](Scene&) {});
        s.Register(Scenes::MENU, [](Scene&) {});
        s.Register(Scenes::STATISTICS, [](Scene& sc) { content::BuildStatisticsScene(sc); });
    }
    // This body runs before the members and the engine base are destroyed, so the game shuts down
    // while the settings, the temporary directory and the engine still exist.
    ~StatisticsSceneTest() override { GameStart::Shutdown(); }

    // Loads the scene at once, starts the game and runs two frames before looking up the board.
    // The result is null if the scene holds none, so callers assert on it; ASSERT macros cannot be
    // used here because the function returns a value.
    StatisticsBoard* Open() {
        EXPECT_TRUE(eng->Scenes().LoadSceneNow(Scenes::STATISTICS));
        GameStart::AutostartGame();
        Frames(2);
        return FindFirstObjectByType<StatisticsBoard>();
    }
    std::string Active() { return eng->Scenes().ActiveScene().Name(); }

    engine::test::TempDir dir;
    Vorlo::Assets::Game::Scripts::Localization::UserSettings userSettings{eng->Settings()};
};

} // namespace

TEST_F(StatisticsSceneTest, ShowsTheStoredCountsAndAChartOfTheResultsNewestRight) {
    // Not passed to Open, so it has to exist and hold its results before the scene is filled.
    PlayerStatistics stats(dir.Path());
    stats.Record(R::Win, 250.0f, MT::SPADE, 0);
    stats.Record(R::Loss, 90.0f, MT::HEART, -25);
    stats.Record(R::Draw, 400.0f, MT::CLUB, 0);
    stats.Record(R::Win, 3725.0f, MT::SPADE, 0);
    StatisticsBoard* board = Open();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->matches->GetText(), "4");
    EXPECT_EQ(board->wins->GetText(), "2");
    EXPECT_EQ(board->losses->GetText(), "1");
    EXPECT_EQ(board->draws->GetText(), "1");
    EXPECT_EQ(board->points->GetText(), "-25");
    // The loss and the draw separate the two wins, so the current and the best streak are both 1.
    EXPECT_EQ(board->streak->GetText(), "1");
    EXPECT_EQ(board->bestStreak->GetText(), "1");
    // 250 seconds is 4:10; the 90-second match was a loss and does not count.
    EXPECT_EQ(board->fastestWin->GetText(), "4:10");
    EXPECT_EQ(board->trumpWins->GetText(), "\u2665 0   \u2666 0   \u2663 0   \u2660 2");
    EXPECT_FALSE(board->emptyNote->Object().ActiveInHierarchy());

    ASSERT_EQ(board->bars.size(), 50u);
    // Four results fill places 46 to 49, oldest to newest, which makes 45 the nearest empty one.
    EXPECT_FALSE(board->bars[45]->Object().ActiveSelf()) << "places not yet played stay empty";
    const auto rect = [board](int i) {
        return board->bars[std::size_t(i)]->Object().GetComponent<ui::RectTransform>();
    };
    const float line = rect(49)->AnchoredPosition().y;
    EXPECT_GT(rect(49)->WorldRect().max.y, rect(48)->WorldRect().max.y) << "the last win rises above the draw";
    EXPECT_LT(rect(47)->WorldRect().min.y, rect(46)->WorldRect().min.y) << "the loss hangs below";
    EXPECT_EQ(rect(46)->Pivot().y, 0.0f) << "a win stands on the line at " << line;
    EXPECT_EQ(board->bars[47]->color, board->lossColor);
    // 3725 is 3600 + 2 * 60 + 5.
    EXPECT_EQ(StatisticsBoard::Duration(3725.0f), "1:02:05");
}

TEST_F(StatisticsSceneTest, AFirstStartShowsNoughtsAndTheBackButtonAndEscapeLeadToTheMenu) {
    StatisticsBoard* board = Open(); // no statistics loaded at all
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->matches->GetText(), "0");
    EXPECT_EQ(board->fastestWin->GetText(), "\u2014");
    EXPECT_TRUE(board->emptyNote->Object().ActiveInHierarchy());
    board->backButton->onClick.Raise();
    // Allows up to ten frames for the change of scene and stops early once it has happened; the
    // check below decides.
    for (int i = 0; i < 10 && Active() != Scenes::MENU; ++i)
        Frames(1);
    EXPECT_EQ(Active(), Scenes::MENU);

    // Loads the scene afresh, so the earlier board pointer must not be used from here on.
    Open();
    eng->GetInput().FeedKey(Key::Escape, true);
    Frames(1);
    eng->GetInput().FeedKey(Key::Escape, false);
    for (int i = 0; i < 10 && Active() != Scenes::MENU; ++i)
        Frames(1);
    EXPECT_EQ(Active(), Scenes::MENU);
}
