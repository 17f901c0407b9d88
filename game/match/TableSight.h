#pragma once
// Where on the screen a person points to do something at the table, as the table input will see it: a
// visible part of a hand card that the hover pick raises (and under which a press finds the table within
// reach), a part of the knife with no hand card in front of it, a prop's middle, the table's middle for an
// attack, an open attack card for a cover. Every answer is checked with the same rays the table input
// casts; none when nothing on the screen would do. The autoplay bot and the controller's focus point
// through these.
#include "engine/core/Math.h"

#include <optional>

namespace engine {
class Engine;
class SceneObject;
} // namespace engine

namespace Vorlo {
class CardDealerManager;
}

namespace Vorlo::Root::Durak {

class CardHandler;

class TableSight final {
public:
    TableSight(engine::Engine& engine, const CardDealerManager& dealer) : _engine(engine), _dealer(dealer) {}

    [[nodiscard]] std::optional<engine::Vector2> PickPoint(const CardHandler& card) const;
    [[nodiscard]] std::optional<engine::Vector2> KnifePoint() const;
    // The middle of a prop on `layer` when a ray there finds it (and, with clearOfCards, no hand card).
    [[nodiscard]] std::optional<engine::Vector2> PropPoint(const engine::SceneObject* prop, int layer,
                                                           bool clearOfCards) const;
    [[nodiscard]] std::optional<engine::Vector2> AttackDropPoint() const; // the table's middle
    // An open attack card, where the release finds it on its layer.
    [[nodiscard]] std::optional<engine::Vector2> CoverDropPoint(const CardHandler& attack) const;
    [[nodiscard]] std::optional<engine::Vector2>
    OnScreen(const engine::Vector3& world) const; // in the screen, in front

private:
    engine::Engine& _engine;
    const CardDealerManager& _dealer;
};

} // namespace Vorlo::Root::Durak
