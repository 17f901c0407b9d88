// The stored statistics: every match end counts, the streaks and the chart's history follow the results, the
// file survives a restart, and a damaged file gives fresh statistics with a warning.
#include "game/stats/PlayerStatistics.h"

#include "engine/core/Log.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Vorlo::PlayerStatistics;
using R = PlayerStatistics::Result;
using MT = Vorlo::Root::Durak::MastTypes;

// Six results are recorded by one instance and read back by a second on the same directory, so the
// totals checked at the end come from the file rather than from memory.
TEST(PlayerStatistics, MatchEndsCountStreaksAndTheFastestWinAndSurviveARestart) {
    engine::test::TempDir dir;
    {
        PlayerStatistics stats(dir.Path());
        EXPECT_EQ(PlayerStatistics::Current(), &stats);
        EXPECT_EQ(stats.Matches(), 0);
        EXPECT_FALSE(stats.FastestWin());
        stats.Record(R::Win, 300.0f, MT::SPADE, 0);
        stats.Record(R::Win, 240.0f, MT::HEART, 0);
        stats.Record(R::Draw, 100.0f, MT::HEART, 0); // neither grows nor breaks the streak
        stats.Record(R::Win, 500.0f, MT::SPADE, 0);
        // The shortest match of the six, yet a loss: it must leave the fastest win at 240, end the
        // streak and bring the only points.
        stats.Record(R::Loss, 90.0f, MT::CLUB, -25);
        stats.Record(R::Win, 260.0f, MT::SPADE, 0);
    }
    // The inner scope has destroyed the first instance, and its going must clear the current
    // pointer.
    EXPECT_EQ(PlayerStatistics::Current(), nullptr);
    const PlayerStatistics again(dir.Path());
    EXPECT_EQ(again.Matches(), 6);
    EXPECT_EQ(again.Wins(), 4);
    EXPECT_EQ(again.Losses(), 1);
    EXPECT_EQ(again.Draws(), 1);
    EXPECT_EQ(again.Streak(), 1);
    // The streak runs 1, 2, 2 over the draw, 3, then 0 at the loss and 1 at the last win.
    EXPECT_EQ(again.BestStreak(), 3);
    EXPECT_EQ(again.Points(), -25);
    EXPECT_FLOAT_EQ(again.FastestWin().value_or(0), 240.0f) << "a loss is never the fastest win";
    EXPECT_EQ(again.TrumpWins(), (std::array<int, 4>{1, 0, 0, 3})); // hearts, diamonds, clubs, spades
    EXPECT_EQ(again.History(), (std::vector<R>{R::Win, R::Win, R::Draw, R::Win, R::Loss, R::Win}));
}

TEST(PlayerStatistics, TheHistoryKeepsTheLastFiftyResults) {
    engine::test::TempDir dir;
    PlayerStatistics stats(dir.Path());
    // Counting from 0, matches 0, 3, 6 and so on are losses. Of the 60, the first ten drop out, so
    // the history starts at match 10, while the match count still reaches 60.
    for (int i = 0; i < 60; ++i)
        stats.Record(i % 3 == 0 ? R::Loss : R::Win, 100.0f, MT::HEART, 0);
    const std::vector<R> history = stats.History();
    ASSERT_EQ(history.size(), 50u);
    EXPECT_EQ(history.front(), R::Win) << "match 10 is the oldest kept: a win";
    EXPECT_EQ(history[2], R::Loss) << "match 12";
    EXPECT_EQ(stats.Matches(), 60);
}

TEST(PlayerStatistics, ADamagedFileGivesFreshStatisticsWithAWarning) {
    engine::test::TempDir dir;
    // The JSON breaks off where a value is due. The stream is a temporary, so the file is written
    // and closed by the end of this statement, before the statistics read it.
    std::ofstream(dir.Path() / "statistics.json") << "{\"Matches\": 4, \"Wins\": ";
    engine::LogCapture log;
    PlayerStatistics stats(dir.Path());
    EXPECT_EQ(stats.Matches(), 0);
    EXPECT_FALSE(log.Entries().empty()) << "the player is told";
    stats.Record(R::Win, 10.0f, MT::CLUB, 0);
    // A second instance reads the file while the first is still alive, so recording must already
    // have saved it without waiting for destruction.
    EXPECT_EQ(PlayerStatistics(dir.Path()).Matches(), 1) << "and the fresh file saves";
}

} // namespace
