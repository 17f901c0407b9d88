#pragma once
// Opens the player's turn, attacking or defending: the soldier turns to the player, the hand is re-laid
// around the active anchor, and the state finishes without handing over; the player then acts through the
// per-frame input. Entered from itself (the opponent's attack chain unwinding) it only waits a frame.
#include "game/match/State.h"

namespace Vorlo::Root::Durak {

class PlayerTurnState final : public State {
public:
    static constexpr float TURN_ANIMATION_TIME = 1.5f; // the soldier turns to the player
    static constexpr float AFTER_DEFENCE_HOLD = 1.0f;  // the player waits after beating the opponent's attack

    using State::Enter;
    using State::State;

    engine::Task Enter() override;
    engine::Task Exit() override;
};

} // namespace Vorlo::Root::Durak
