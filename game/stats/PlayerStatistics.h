#pragma once
// The player's statistics across runs: matches, wins, losses, draws, the current and best streak of wins,
// the points (25 off for every loss, as the match end counts them), the fastest win, the trump suits won
// with, and the last 50 results. Kept in <user data dir>/statistics.json through a SettingsStore, so that a
// save is atomic (a flushed temporary file renamed over the old one) and a damaged file is moved aside with
// one warning and the statistics start fresh. The counters of SteamLeaderboardDatabase are left as they are.
//
// The statistics loaded last are the current ones until they end (the game's main loads them); with none
// loaded a match end records nothing, so tests and tools never touch the player's file.
#include "engine/platform/SettingsStore.h"
#include "game/shared/CardTypes.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace Vorlo {

class PlayerStatistics final {
public:
    enum class Result { Loss = 0, Win = 1, Draw = 2 };
    static constexpr std::string_view FILE_NAME = "statistics.json";
    static constexpr int HISTORY = 50; // results kept for the chart

    explicit PlayerStatistics(const std::filesystem::path& userDataDir); // loads; current from now on
    ~PlayerStatistics();                                                 // no longer current
    PlayerStatistics(const PlayerStatistics&) = delete;
    PlayerStatistics& operator=(const PlayerStatistics&) = delete;

    [[nodiscard]] static PlayerStatistics* Current(); // null when none are loaded

    // One match ended: counts it and saves at once. seconds: how long it ran; trump: its trump suit.
    void Record(Result result, float seconds, Root::Durak::MastTypes trump, int pointsChange);

    [[nodiscard]] int Matches() const;
    [[nodiscard]] int Wins() const;
    [[nodiscard]] int Losses() const;
    [[nodiscard]] int Draws() const;
    [[nodiscard]] int Streak() const;     // wins in a row up to the last match
    [[nodiscard]] int BestStreak() const; // the longest such run
    [[nodiscard]] int Points() const;
    [[nodiscard]] std::optional<float> FastestWin() const; // seconds; none before the first win
    [[nodiscard]] std::array<int, 4> TrumpWins() const;    // wins by trump suit, MastTypes order
    [[nodiscard]] std::vector<Result> History() const;     // oldest first, at most HISTORY
    [[nodiscard]] const std::filesystem::path& FilePath() const { return _store.FilePath(); }

private:
    [[nodiscard]] int Get(std::string_view key) const;
    engine::SettingsStore _store;
};

} // namespace Vorlo
