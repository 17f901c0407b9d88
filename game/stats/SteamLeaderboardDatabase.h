#pragma once
// The player's results for this run, in memory only: points, wins, losses, streak and ratio, with the
// leaderboard name and the achievement identifiers. Only the points change in play: a lost match costs 25.
#include <string>

namespace Vorlo {

class SteamLeaderboardDatabase final {
public:
    static inline const std::string s_leaderboardName = "p_pts";

    static void UpdatePTS(int pts); // add pts (may be negative)
    static void UpdateWins();
    static void UpdateLoses();
    static void UpdateWR(); // wins / (wins + losses), 0 when no match was counted
    static void Init();     // everything but the shown streak back to 0

    [[nodiscard]] static int GetPTS() { return _pts; }
    [[nodiscard]] static int GetWins() { return _wins; }
    [[nodiscard]] static int GetLoses() { return _loses; }
    [[nodiscard]] static double GetWinRatio() { return _winRatio; }
    [[nodiscard]] static int GetWinStreak() { return _winStreak; }
    [[nodiscard]] static float GetTimer() { return _timer; }

    // Achievement identifiers a platform build attaches to its achievements; nothing in the game unlocks them.
    static inline const std::string Bullseye = "bullseye";
    static inline const std::string Purgatory = "purgatory";
    static inline const std::string FirstTime = "firsttime";
    static inline const std::string Lucky = "lucky";
    static inline const std::string Physician = "physician";
    static inline const std::string Inspector = "inspector";
    static inline const std::string Nerd = "nerd";
    static inline const std::string Centurion = "centurion";
    static inline const std::string Loser = "loser";
    static inline const std::string Champion = "champion";
    static inline const std::string Fallen = "fallen";
    static inline const std::string Unmatched = "unmatched";
    static inline const std::string Hopeless = "hopeless";
    static inline const std::string Handy = "handy";
    static inline const std::string Dilettante = "dilettante";
    static inline const std::string Collector = "collector";
    static inline const std::string Scorer = "scorer";
    static inline const std::string Master = "master";
    static inline const std::string Underachiever = "underachiever";
    static inline const std::string Idler = "idler";
    static inline const std::string Luminary = "luminary";

private:
    static inline int _pts = 0;
    static inline int _wins = 0;
    static inline int _loses = 0;
    static inline int _winStreakTemp = 0; // wins in a row since the last loss
    static inline int _winStreak = 0;     // the streak shown; nothing changes it
    static inline double _winRatio = 0;
    static inline float _timer = 0;
    static inline bool s_initialized = false;
};

} // namespace Vorlo
