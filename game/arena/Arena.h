#pragma once
// Plays one opponent against another over many deals with no scene at all, and measures them. Every deal is
// played twice from the same shuffled deck and the same first attacking seat, the opponents changing seats in
// between, so that neither is favoured by the cards or by the seat. The rate of each side's wins comes with a
// 95 % confidence interval over the deals (the two matches of a deal are one observation: they share cards).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Vorlo::Arena {

struct Interval final {
    double mean{0.0};      // a rate, 0 to 1
    double halfWidth{0.0}; // the 95 % interval is mean ± halfWidth
};
// The mean of per-deal scores (each 0 to 1) with the normal approximation's 95 % interval.
[[nodiscard]] Interval MeanInterval(const std::vector<double>& scores);

struct ArenaOptions final {
    std::string first; // the opponents by name (Opponents::OpponentNames)
    std::string second;
    int deals{100};
    std::uint64_t seed{1};
    int threads{1};
};

struct ArenaReport final {
    int deals{0};
    int matches{0};
    int firstWins{0}, secondWins{0}, draws{0};
    Interval first, second;    // each side's rate of wins per match
    double slowestAnswer{0.0}; // the veteran's slowest decision in seconds, 0 when none played
    std::string problem;       // a broken rule or a stalled match; empty when every match was sound

    [[nodiscard]] std::string Lines(const ArenaOptions& options) const; // what durak --arena prints
};

// Plays the deals; an unknown name gives a report whose problem says so.
[[nodiscard]] ArenaReport RunArena(const ArenaOptions& options);

// One deal of the arena: the deck (front the trump card) and the seat that attacks first.
struct Deal final {
    std::vector<std::uint8_t> order; // positions in the full deck
    int firstAttacker{0};
};
[[nodiscard]] Deal DealOf(std::uint64_t seed, int index);

} // namespace Vorlo::Arena
