#pragma once
// The soldier of the table as a side of the headless match: the same decisions (SoldierLogic) from the same
// kinds of draws, each kind from its own generator as at the table (the attack filter, the size of an
// equal-rank group, the waste checks of a defence).
#include "engine/core/Random.h"
#include "game/opponents/Opponent.h"

namespace Vorlo::Opponents {

class SoldierOpponent final : public Opponent {
public:
    explicit SoldierOpponent(std::uint64_t seed)
        : _filter(seed), _group(seed ^ 0x9e3779b97f4a7c15ULL), _waste(seed + 1) {}
    [[nodiscard]] std::vector<std::size_t> Attack(const PublicView& view) override;
    [[nodiscard]] std::optional<std::vector<std::size_t>> Defend(const PublicView& view) override;

private:
    engine::Rng _filter; // the opponent turn's own generator
    engine::Rng _group;  // stands for the shared generator
    engine::Rng _waste;  // the table's generator
};

} // namespace Vorlo::Opponents
