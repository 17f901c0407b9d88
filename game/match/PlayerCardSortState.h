#pragma once
// Orders the player's hand by value and lays every card into the fan around the active anchor (playerObject
// during the player's turn, inactivePlayerObject otherwise). A full sort makes the result the cards' home
// pose; the layout around a dragged card (Enter(excludeCard)) only closes the gap and neither sorts nor
// changes the hand list. Sorts may overlap: the moves of the sort started last decide where cards end.
#include "engine/core/Math.h"
#include "engine/tasks/Task.h"
#include "game/match/State.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace Vorlo::Root::Durak {

class PlayerCardSortState final : public State {
public:
    using State::Enter;
    using State::State;

    engine::Task Enter() override;                         // sort and lay out; ends 0.1 s after the moves start
    engine::Task Enter(CardHandler* excludeCard) override; // lay out without the dragged card
    engine::Task Exit() override;
    engine::Task CardMoveForce(CardHandler* card, int cardId, engine::Vector3 target, float offsetX,
                               engine::Transform* targetTransform, float totalCardsCount, bool isConstant);

private:
    [[nodiscard]] engine::SceneObject* Anchor() const;

    engine::TaskHandle _sortCoroutine;     // the per-card move started last; kept only
    engine::SceneObject* _center{nullptr}; // the anchor chosen at the last Enter
};

} // namespace Vorlo::Root::Durak
