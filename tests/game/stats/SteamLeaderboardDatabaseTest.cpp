#include "game/stats/SteamLeaderboardDatabase.h"

#include <gtest/gtest.h>

using Vorlo::SteamLeaderboardDatabase;

TEST(SteamLeaderboardDatabase, CountersAndRatio) {
    SteamLeaderboardDatabase::Init();
    SteamLeaderboardDatabase::UpdateWR();
    EXPECT_EQ(SteamLeaderboardDatabase::GetWinRatio(), 0.0); // no match: 0, not a division by zero

    for (int i = 0; i < 3; ++i) SteamLeaderboardDatabase::UpdatePTS(-25);
    EXPECT_EQ(SteamLeaderboardDatabase::GetPTS(), -75);

    SteamLeaderboardDatabase::UpdateWins();
    SteamLeaderboardDatabase::UpdateWins();
    SteamLeaderboardDatabase::UpdateLoses();
    EXPECT_NEAR(SteamLeaderboardDatabase::GetWinRatio(), 2.0 / 3.0, 1e-12);
    EXPECT_EQ(SteamLeaderboardDatabase::GetWinStreak(), 0); // the shown streak never follows

    SteamLeaderboardDatabase::Init();
    EXPECT_EQ(SteamLeaderboardDatabase::GetPTS(), 0);
    EXPECT_EQ(SteamLeaderboardDatabase::GetWins(), 0);
    EXPECT_EQ(SteamLeaderboardDatabase::GetLoses(), 0);
}
