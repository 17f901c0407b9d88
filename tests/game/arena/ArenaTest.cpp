// The arena: each deal is played twice with the seats swapped, and the interval is over deals.
#include "game/arena/Arena.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Vorlo::Arena;

TEST(Arena, TheSeatSwapMakesTwoEqualDeterministicSidesWinEquallyOften) {
    // Greedy plays without draws: in both matches of a deal the same seat wins, once for each side.
    ArenaOptions o{"greedy", "greedy", 300, 7, 2};
    const ArenaReport r = RunArena(o);
    ASSERT_EQ(r.problem, "");
    EXPECT_EQ(r.matches, 600);
    EXPECT_EQ(r.firstWins + r.secondWins + r.draws, 600);
    EXPECT_EQ(r.firstWins, r.secondWins);
    EXPECT_DOUBLE_EQ(r.first.mean, r.second.mean);
    EXPECT_EQ(r.first.halfWidth, 0.0) << "every deal scores one match each";
}

TEST(Arena, DealsAreFixedBySeedAndIndexAndUseTheWholeDeck) {
    const Deal a = DealOf(3, 10), b = DealOf(3, 10), c = DealOf(3, 11);
    EXPECT_EQ(a.order, b.order);
    EXPECT_EQ(a.firstAttacker, b.firstAttacker);
    EXPECT_NE(a.order, c.order);
    EXPECT_EQ(std::set<int>(a.order.begin(), a.order.end()).size(), 36u);
    // Over many deals each seat opens about half of them.
    int seat0 = 0;
    for (int i = 0; i < 400; ++i)
        seat0 += DealOf(3, i).firstAttacker == 0;
    EXPECT_GT(seat0, 160);
    EXPECT_LT(seat0, 240);
}

TEST(Arena, TheIntervalOfATinyFixedCase) {
    // Scores 1, 0.5, 0, 1: mean 0.625, sample deviation sqrt(0.6875 / 3), half width 1.96 * that / 2.
    const Interval i = MeanInterval({1.0, 0.5, 0.0, 1.0});
    EXPECT_DOUBLE_EQ(i.mean, 0.625);
    EXPECT_NEAR(i.halfWidth, 0.469140, 1e-5);
    EXPECT_EQ(MeanInterval({}).mean, 0.0);
    EXPECT_EQ(MeanInterval({0.5}).halfWidth, 0.0) << "one deal gives no spread";
}

TEST(Arena, TheSoldierBeatsARandomPlayerAndAnUnknownNameIsRefused) {
    const ArenaReport r = RunArena({"soldier", "random", 100, 1, 1});
    ASSERT_EQ(r.problem, "");
    EXPECT_GT(r.first.mean - r.first.halfWidth, 0.5);
    const std::string lines = r.Lines({"soldier", "random", 100, 1, 1});
    EXPECT_NE(lines.find("soldier won"), std::string::npos) << lines;
    EXPECT_NE(lines.find("95 % interval"), std::string::npos) << lines;

    const ArenaReport unknown = RunArena({"soldier", "general", 5, 1, 1});
    EXPECT_NE(unknown.problem.find("'general'"), std::string::npos) << unknown.problem;
    EXPECT_EQ(unknown.matches, 0);
}

} // namespace
