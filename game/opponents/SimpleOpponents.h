#pragma once
// Two yardsticks for the arena: a side that plays a uniformly random legal move, and one that always plays
// the lowest card that works.
#include "engine/core/Random.h"
#include "game/opponents/Opponent.h"

namespace Vorlo::Opponents {

// Attacks with one random card that may join (or, once a card is down, ends the attack with the same chance
// as any one card); defends by taking or by a random full cover, even odds, when a cover exists.
class RandomOpponent final : public Opponent {
public:
    explicit RandomOpponent(std::uint64_t seed) : _random(seed) {}
    [[nodiscard]] std::vector<std::size_t> Attack(const PublicView& view) override;
    [[nodiscard]] std::optional<std::vector<std::size_t>> Defend(const PublicView& view) override;

private:
    engine::Rng _random;
};

// Opens with its lowest card, adds its lowest card that may join while there is one, and covers each open
// attack with its lowest card that beats it, taking when one cannot be covered.
class GreedyOpponent final : public Opponent {
public:
    [[nodiscard]] std::vector<std::size_t> Attack(const PublicView& view) override;
    [[nodiscard]] std::optional<std::vector<std::size_t>> Defend(const PublicView& view) override;
};

// The lowest card of hand that covers each open attack of view in order, each card once; none when an attack
// is left uncovered.
[[nodiscard]] std::optional<std::vector<std::size_t>> LowestCovers(const PublicView& view);

} // namespace Vorlo::Opponents
