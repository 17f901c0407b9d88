#pragma once
// The veteran: a stronger opponent that searches. For each decision it deals the cards it has not seen at
// random in a way that agrees with everything it has seen (the other side's hand count and the cards it is
// known to hold, the deck count, the trump card under the deck), plays each of its candidate moves out to the
// end of the match in every such deal with a quick policy for both sides, and makes the move that won most.
// Its only input is the PublicView, so it cannot read a card it may not know.
#include "engine/core/Random.h"
#include "game/opponents/HeadlessMatch.h"
#include "game/opponents/Opponent.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace Vorlo::Opponents {

class Veteran final : public Opponent {
public:
    static constexpr int SAMPLES = 100;           // deals sampled for every decision
    static constexpr double TIME_LIMIT = 0.4;     // seconds: it stops sampling early rather than answer late
    static constexpr int ROLLOUT_DECISIONS = 400; // a playout longer than this counts as a draw

    explicit Veteran(std::uint64_t seed, int samples = SAMPLES) : _random(seed), _samples(samples) {}

    [[nodiscard]] std::vector<std::size_t> Attack(const PublicView& view) override;
    [[nodiscard]] std::optional<std::vector<std::size_t>> Defend(const PublicView& view) override;

    [[nodiscard]] double SlowestAnswer() const { return _slowest; } // seconds, over its life
    [[nodiscard]] int SamplesLastTime() const { return _lastSamples; }

    // A position that agrees with view: the unseen cards dealt at random into the other hand and the deck.
    [[nodiscard]] static HeadlessMatch Sample(const PublicView& view, engine::Rng& random);
    // The quick policy of the playouts, for whichever side is to move.
    static void PlayOut(HeadlessMatch& match);

private:
    struct Move {
        std::vector<std::size_t> cards; // an attack, or the covers of a defence
        bool take{false};               // a defence that takes the table
    };
    [[nodiscard]] std::size_t Search(const PublicView& view, const std::vector<Move>& moves, bool attack);

    engine::Rng _random;
    int _samples;
    double _slowest{0.0};
    int _lastSamples{0};
};

} // namespace Vorlo::Opponents
