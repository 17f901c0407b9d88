#pragma once
// One of the main menu's two trails of falling cards. On activation it creates one card for every record
// of its deck, one after another, spaced so that the trail is evenly filled once the first card reaches the
// bottom; every physics step the menu moves the cards (Animate): each falls at 1 / speed units per second
// while turning a little, and a card that has fallen through the bottom goes back to the top with a new
// random pose and the next card back. StartGameAnimation stops the trail for good and sends every card
// sideways; the cards stay where they land.
//
// Heights: the top of the trail is the trail object's height + TOP_ABOVE, the bottom its height -
// BOTTOM_BELOW. Random draws come from the shared generator.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/tasks/Task.h"

#include <memory>
#include <utility>
#include <vector>

namespace engine {
class Sprite;
}

namespace Vorlo::Root::Durak {
class CardHandler;
class CardStorage;
} // namespace Vorlo::Root::Durak

namespace Vorlo {

class CardTrailManager final : public engine::Component {
public:
    static constexpr float TOP_ABOVE = 0.5f;     // where a card enters, above the trail object
    static constexpr float BOTTOM_BELOW = 0.7f;  // where it leaves, below the trail object
    static constexpr float TURN_PER_STEP = 0.1f; // degrees about its own right and forward axes per step
    static constexpr float SPREAD_X = 0.15f;     // a card enters up to this far to either side
    static constexpr float SPREAD_Z = 0.2f;      // and up to this far nearer along -z
    static constexpr float FLY_OFF_TIME = 1.0f;  // StartGameAnimation's flight

    using Pool = std::vector<std::pair<engine::SceneObject*, Root::Durak::CardHandler*>>;

    // Set by the scene builder.
    engine::Prefab cardPrefab;                                            // a card object with its CardHandler
    std::shared_ptr<const Root::Durak::CardStorage> cardStorage;          // one falling card per record
    std::vector<std::shared_ptr<const engine::Sprite>> backgroundSprites; // card backs, used in turn
    float speed{10.0f};                                                   // seconds per unit of fall: must be positive

    Pool cardPool; // every card of the trail, in the order made

    void Animate();                      // one physics step of every card
    void StartGameAnimation(float side); // -1 flies left, +1 right; the trail stops for good

    [[nodiscard]] bool Stopped() const { return _endFallAnimation; }
    [[nodiscard]] float FallTime() const { return (TOP_ABOVE + BOTTOM_BELOW) * speed; } // seconds, top to bottom
    [[nodiscard]] int CurrentBackIndex() const { return _currentIndex; }

    void Validate(engine::Validation& v) const override;

protected:
    void OnActivate() override;

private:
    engine::Task SpawnCards();
    void MoveCard(engine::SceneObject& card, Root::Durak::CardHandler& cardHandler);
    void RegenerateCard(engine::SceneObject& card, Root::Durak::CardHandler& cardHandler);
    [[nodiscard]] engine::Vector3 GetRandomPosition() const;
    [[nodiscard]] static engine::Quaternion GetRandomRotation();
    [[nodiscard]] std::shared_ptr<const engine::Sprite> NextBack(); // advances _currentIndex

    int _currentIndex{0};      // the card back used last
    float _endYPosition{0.0f}; // below this height a card goes back to the top
    bool _endFallAnimation{false};
};

} // namespace Vorlo
