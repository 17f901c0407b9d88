#pragma once
// Lays the opponent's row out again in the hand's current order (never by value), after cards left or
// joined it. The first time the row is seen with more than 15 cards it raises the "???" hint.
#include "engine/core/Math.h"
#include "game/match/State.h"

namespace engine {
class Transform;
}

namespace Vorlo::Root::Durak {

class EnemyCardSortState final : public State {
public:
    static constexpr int MISTAKE_HAND_SIZE = 15;

    using State::Enter;
    using State::State;

    engine::Task Enter() override; // ends 0.12 s after the moves were started
    engine::Task Exit() override;
    engine::Task CardMoveForce(CardHandler* card, engine::Vector3 target, float offsetX,
                               engine::Transform* targetTransform);

private:
    int _mistakeCount{0}; // 1 once the row was seen holding more than 15 cards
};

// The move of one card into its slot of the row; the dealing version also sets the draw orders.
engine::Task MoveIntoRow(CardHandler* card, engine::Vector3 target, float offsetX, engine::Transform* targetTransform,
                         bool setOrders);

} // namespace Vorlo::Root::Durak
