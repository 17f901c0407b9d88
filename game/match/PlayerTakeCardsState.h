#pragma once
// The player, defending, gives up: every card of the table goes into the player's hand, the table is
// cleared and the refill follows (after which the opponent attacks again).
#include "game/match/State.h"

namespace Vorlo::Root::Durak {

class PlayerTakeCardsState final : public State {
public:
    using State::Enter;
    using State::State;

    engine::Task Enter() override;
    engine::Task Exit() override;
};

} // namespace Vorlo::Root::Durak
