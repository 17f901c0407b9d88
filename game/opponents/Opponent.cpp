/*
 * Maps a name to a new computer player owned by the caller. The greedy one takes no seed because
 * it makes no random draws.
 */
#include "game/opponents/Opponent.h"

#include "game/opponents/SimpleOpponents.h"
#include "game/opponents/SoldierOpponent.h"
#include "game/opponents/Veteran.h"

namespace Vorlo::Opponents {

std::unique_ptr<Opponent> MakeOpponent(std::string_view name, std::uint64_t seed) {
    if (name == "soldier") return std::make_unique<SoldierOpponent>(seed);
    if (name == "veteran") return std::make_unique<Veteran>(seed);
    if (name == "random") return std::make_unique<RandomOpponent>(seed);
    if (name == "greedy") return std::make_unique<GreedyOpponent>();
    return nullptr;
}

// The list is built on the first call and lives on, so the reference stays valid. A name added
// here needs its branch in MakeOpponent.
const std::vector<std::string_view>& OpponentNames() {
    static const std::vector<std::string_view> names{"soldier", "veteran", "random", "greedy"};
    return names;
}

} // namespace Vorlo::Opponents
