#pragma once
// Deals cards from the end of the deck into the opponent's row, one a frame, each moving into its slot.
#include "engine/core/Math.h"
#include "game/match/State.h"

namespace engine {
class Transform;
}

namespace Vorlo::Root::Durak {

class EnemyCardGiveState final : public State {
public:
    using State::Enter;
    using State::State;

    // Ends one frame after the last dealt card started its move (the move runs on for 0.1 s).
    engine::Task Enter(float needCardToRefill) override;
    engine::Task Exit() override;
    engine::Task CardMoveForce(CardHandler* card, engine::Vector3 target, float offsetX,
                               engine::Transform* targetTransform);
};

} // namespace Vorlo::Root::Durak
