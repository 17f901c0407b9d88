/*
 * Counts points, wins and losses in memory and works out the win ratio again after each win or
 * loss, which also extends or ends the streak.
 */
#include "game/stats/SteamLeaderboardDatabase.h"

namespace Vorlo {

void SteamLeaderboardDatabase::UpdatePTS(int pts) {
    _pts += pts;
}

void SteamLeaderboardDatabase::UpdateWins() {
    ++_wins;
    ++_winStreakTemp;
    UpdateWR();
}

void SteamLeaderboardDatabase::UpdateLoses() {
    ++_loses;
    _winStreakTemp = 0;
    UpdateWR();
}

void SteamLeaderboardDatabase::UpdateWR() {
    const int played = _wins + _loses;
    // Init gets here with both counts at zero, where 0.0 / 0.0 would give NaN.
    _winRatio = played == 0 ? 0.0 : double(_wins) / double(played);
}

void SteamLeaderboardDatabase::Init() {
    (void)s_initialized;
    _pts = 0;
    _wins = 0;
    _loses = 0;
    _winStreakTemp = 0;
    _winRatio = 0;
    _timer = 0;
    UpdateWR();
}

} // namespace Vorlo
