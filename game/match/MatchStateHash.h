#pragma once
// One number for the state a replay must reproduce: where every card of the match is (place by place, in
// each place's order, by rank and suit), the state the match is in and whether it has ended, and the flag
// records (GameRules, PlayerConfig). Outside a match (the menu, the titles) the scene's name and the flags
// stand for it. Equal runs give equal numbers; the number means nothing beyond that.
#include <cstdint>

namespace engine {
class Engine;
}

namespace Vorlo::Root::Durak {

class MatchStateHash final {
public:
    [[nodiscard]] static std::uint64_t Of(engine::Engine& engine);
};

} // namespace Vorlo::Root::Durak
