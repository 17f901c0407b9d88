#pragma once
// A computer player of the table: asked to attack or to defend, it answers from a PublicView. The headless
// match plays any two of them against each other; the soldier and the veteran also play at the table.
#include "game/opponents/PublicView.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Vorlo::Opponents {

class Opponent {
public:
    virtual ~Opponent() = default;
    // The cards to lay as attacks, positions in view.hand in the order laid; empty ends the attack (the round
    // goes to the beaten pile). On an empty table it opens with at least one card.
    [[nodiscard]] virtual std::vector<std::size_t> Attack(const PublicView& view) = 0;
    // For each open attack in order, the position in view.hand of the card that covers it; none: take.
    [[nodiscard]] virtual std::optional<std::vector<std::size_t>> Defend(const PublicView& view) = 0;
};

// "soldier", "veteran", "random" or "greedy", with its draws seeded from seed; null for another name.
[[nodiscard]] std::unique_ptr<Opponent> MakeOpponent(std::string_view name, std::uint64_t seed);
[[nodiscard]] const std::vector<std::string_view>& OpponentNames();

} // namespace Vorlo::Opponents
