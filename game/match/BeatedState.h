#pragma once
// The round end when every attack was beaten and the attacker stops: the table's cards fly to the beaten
// pile, the soldier turns, IsBeated is raised and the refill follows. The pile is re-stacked as a whole at
// every round end, with draw orders that keep rising across the match.
#include "engine/core/Math.h"
#include "game/match/State.h"

#include <vector>

namespace Vorlo::Root::Durak {

class BeatedState final : public State {
public:
    static constexpr float PILE_STEP = 0.001f;      // each pile card lies this far along the pile's forward
    static constexpr float PILE_FLIGHT_TIME = 1.2f; // easing InQuart
    static constexpr float KNIFE_ANSWER_TIME = 1.5f;
    static constexpr float TURN_ANIMATION_TIME = 1.5f;

    using State::Enter;
    using State::State;

    std::vector<CardHandler*> beatedCards; // every card beaten in this match, oldest first
    float offsetY{0.0f};                   // where the next pile card goes along the pile's forward
    int layerOrder{39};                    // the next draw order of the pile; only grows

    engine::Task Enter() override;
    engine::Task Exit() override;
};

} // namespace Vorlo::Root::Durak
