/*
 * Turns each finished match into counters and a short list of results, held as key-value pairs in
 * a settings store, and reads them back on demand. No count is cached here: the getters go to the
 * store each time, so Record reads an old value, writes the new one and saves once at the end.
 * Counts pass through Get, which keeps them from going below zero, while the points may be
 * negative.
 */
#include "game/stats/PlayerStatistics.h"

#include <algorithm>
#include <string>

namespace Vorlo {

namespace {
PlayerStatistics* s_current = nullptr;

constexpr std::string_view MATCHES = "Matches", WINS = "Wins", LOSSES = "Losses", DRAWS = "Draws", STREAK = "Streak",
                           BEST_STREAK = "BestStreak", POINTS = "Points", FASTEST_WIN = "FastestWinSeconds",
                           HISTORY_LENGTH = "HistoryLength";

// The suit's name is part of the stored key, so renaming it in ToString would leave earlier wins
// under the old key, uncounted.
std::string TrumpKey(int suit) {
    return "TrumpWins." + std::string(Root::Durak::ToString(Root::Durak::MastTypes(suit)));
}
std::string HistoryKey(int i) {
    return "History." + std::to_string(i);
}
} // namespace

PlayerStatistics::PlayerStatistics(const std::filesystem::path& userDataDir) : _store(userDataDir, FILE_NAME) {
    s_current = this;
}

PlayerStatistics::~PlayerStatistics() {
    // An older instance destroyed after a newer one was made leaves the newer one current.
    if (s_current == this) s_current = nullptr;
}

PlayerStatistics* PlayerStatistics::Current() {
    return s_current;
}

int PlayerStatistics::Get(std::string_view key) const {
    return std::max(0, _store.GetInt(key, 0)); // a hand-edited negative count reads as none
}

int PlayerStatistics::Matches() const {
    return Get(MATCHES);
}
int PlayerStatistics::Wins() const {
    return Get(WINS);
}
int PlayerStatistics::Losses() const {
    return Get(LOSSES);
}
int PlayerStatistics::Draws() const {
    return Get(DRAWS);
}
int PlayerStatistics::Streak() const {
    return Get(STREAK);
}
int PlayerStatistics::BestStreak() const {
    return Get(BEST_STREAK);
}
int PlayerStatistics::Points() const {
    return _store.GetInt(POINTS, 0);
}

std::optional<float> PlayerStatistics::FastestWin() const {
    if (!_store.HasKey(FASTEST_WIN)) return std::nullopt;
    const float s = _store.GetFloat(FASTEST_WIN, -1.0f);
    // A stored zero or negative time reads as no record, so the next win with a positive time
    // replaces it.
    return s > 0.0f ? std::optional(s) : std::nullopt;
}

std::array<int, 4> PlayerStatistics::TrumpWins() const {
    std::array<int, 4> wins{};
    for (int suit = 0; suit < 4; ++suit)
        wins[std::size_t(suit)] = Get(TrumpKey(suit));
    return wins;
}

std::vector<PlayerStatistics::Result> PlayerStatistics::History() const {
    std::vector<Result> history;
    const int n = std::min(Get(HISTORY_LENGTH), HISTORY);
    for (int i = 0; i < n; ++i)
        history.push_back(Result(std::clamp(_store.GetInt(HistoryKey(i), 0), 0, 2)));
    return history;
}

void PlayerStatistics::Record(Result result, float seconds, Root::Durak::MastTypes trump, int pointsChange) {
    _store.SetInt(MATCHES, Matches() + 1);
    _store.SetInt(POINTS, Points() + pointsChange);
    switch (result) {
    case Result::Win: {
        _store.SetInt(WINS, Wins() + 1);
        const int streak = Streak() + 1;
        _store.SetInt(STREAK, streak);
        _store.SetInt(BEST_STREAK, std::max(BestStreak(), streak));
        const std::optional<float> fastest = FastestWin();
        if (seconds > 0.0f && (!fastest || seconds < *fastest)) _store.SetFloat(FASTEST_WIN, seconds);
        // A value outside the four suits counts towards the nearest end, so the key is one that
        // TrumpWins reads.
        const int suit = std::clamp(int(trump), 0, 3);
        _store.SetInt(TrumpKey(suit), Get(TrumpKey(suit)) + 1);
        break;
    }
    case Result::Loss:
        _store.SetInt(LOSSES, Losses() + 1);
        _store.SetInt(STREAK, 0);
        break;
    case Result::Draw: // nobody is the fool: the streak neither grows nor breaks
        _store.SetInt(DRAWS, Draws() + 1);
        break;
    }
    // With 50 results stored, the append makes 51, the oldest is erased and the rest move down one
    // index, which is why every key is rewritten.
    std::vector<Result> history = History();
    history.push_back(result);
    if (int(history.size()) > HISTORY) history.erase(history.begin());
    for (std::size_t i = 0; i < history.size(); ++i)
        _store.SetInt(HistoryKey(int(i)), int(history[i]));
    _store.SetInt(HISTORY_LENGTH, int(history.size()));
    (void)_store.Save(); // the store warns when it cannot save; the counts stay for the run
}

} // namespace Vorlo
