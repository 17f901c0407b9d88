#pragma once
// Deals cards from the end of the deck into the player's hand: all of them leave the deck first, one a
// frame, then each flies into its slot and the fan is re-sorted before the next one follows. Ends when
// every dealt card is in place; fewer cards are dealt when the deck runs short.
#include "engine/core/Math.h"
#include "game/match/State.h"

#include <vector>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace Vorlo::Root::Durak {

class PlayerCardGiveState final : public State {
public:
    using State::Enter;
    using State::State;

    engine::Task Enter(float needCardToRefill) override;
    engine::Task Exit() override;
    engine::Task CardMoveForce(CardHandler* card, int cardId, engine::Vector3 target, float offsetX,
                               engine::Transform* targetTransform);

    // Cards that have left the deck and are still on their way into the hand list (part of the hand).
    [[nodiscard]] const std::vector<CardHandler*>& DealtCards() const { return _dealtCards; }

private:
    engine::SceneObject* _center{nullptr}; // the anchor chosen at the last Enter
    std::vector<CardHandler*> _dealtCards;
};

} // namespace Vorlo::Root::Durak
