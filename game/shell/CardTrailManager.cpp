/*
 * Fills a pool of falling cards from a task and moves them from Animate, so the first cards
 * already fall while later ones are still being made. Activation must come before Animate, since
 * it sets the height at which cards turn back. One flag, raised by StartGameAnimation, ends the
 * spawning, the falling and the return to the top together.
 */
#include "game/shell/CardTrailManager.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

#include "game/match/Card.h"
#include "game/table/CardHandler.h"
#include <algorithm>

namespace Vorlo {

using Root::Durak::CardHandler;

void CardTrailManager::Validate(engine::Validation& v) const {
    v.Require(cardPrefab, "cardPrefab");
    v.Require(cardStorage, "cardStorage");
    v.Require(backgroundSprites, "backgroundSprites");
    // Speed divides the fall step and scales the fall time, so zero would break both. Written as a
    // negation, the test also refuses NaN.
    if (!(speed > 0.0f)) v.Fail("speed must be positive");
}

void CardTrailManager::OnActivate() {
    _endYPosition = GetTransform().Position().y - BOTTOM_BELOW;
    StartTask(SpawnCards());
}

engine::Task CardTrailManager::SpawnCards() {
    // A stopped game clock would give every card the same start: wait until it runs.
    co_await engine::While([this] { return GetEngine().GetTime().DeltaTime() == 0.0f; });
    // At the default speed of 10 a fall takes (0.5 + 0.7) * 10 = 12 s, so 36 cards come a third of
    // a second apart. The lower bound of 1 avoids a division by zero for an empty deck.
    const float spacing = FallTime() / float(std::max<std::size_t>(cardStorage->Cards.size(), 1));
    for (const std::shared_ptr<Root::Durak::Card>& record : cardStorage->Cards) {
        // Tested again after every wait: a card made once the others have flown off would be left
        // hanging at the top.
        if (_endFallAnimation) co_return;
        const engine::Vector3 at = GetRandomPosition();
        const engine::Vector3 top = GetTransform().Position();
        engine::SceneObject* card = engine::Instantiate(cardPrefab, &GetTransform());
        card->GetTransform().SetPositionAndRotation({at.x, top.y + TOP_ABOVE, at.z}, GetRandomRotation());
        auto* handler = card->GetComponent<CardHandler>();
        handler->SetTint(engine::Color::White());
        handler->SetBackSprite(NextBack());
        handler->SetFaceSprite(record->CardSprite);
        cardPool.emplace_back(card, handler);
        co_await engine::Seconds(spacing);
    }
}

// Steps before it picks, so three backs are used in the order 1, 2, 0. Without backs it gives
// null.
std::shared_ptr<const engine::Sprite> CardTrailManager::NextBack() {
    if (backgroundSprites.empty()) return nullptr;
    _currentIndex = (_currentIndex + 1) % int(backgroundSprites.size());
    return backgroundSprites[std::size_t(_currentIndex)];
}

void CardTrailManager::Animate() {
    if (_endFallAnimation) return;
    for (auto& [card, handler] : cardPool)
        MoveCard(*card, *handler);
}

void CardTrailManager::MoveCard(engine::SceneObject& card, CardHandler& cardHandler) {
    engine::Transform& t = card.GetTransform();
    // The height is tested before the move, so a card may end a step slightly below the bottom and
    // goes back to the top on the next one.
    if (t.Position().y < _endYPosition) {
        RegenerateCard(card, cardHandler);
        return;
    }
    t.Rotate({TURN_PER_STEP, 0.0f, 0.0f}); // about its own right axis
    t.Rotate({0.0f, 0.0f, TURN_PER_STEP}); // then about its own forward axis
    // One call is one physics step, whoever makes it.
    t.SetPosition(t.Position() - engine::Vector3(0, 1, 0) * (engine::Time::FIXED_DELTA_TIME / speed));
}

void CardTrailManager::RegenerateCard(engine::SceneObject& card, CardHandler& cardHandler) {
    if (_endFallAnimation) return;
    engine::Transform& t = card.GetTransform();
    t.SetRotation(GetRandomRotation());
    const engine::Vector3 at = GetRandomPosition();
    cardHandler.SetBackSprite(NextBack());
    t.SetPosition({at.x, GetTransform().Position().y + TOP_ABOVE, at.z});
}

engine::Vector3 CardTrailManager::GetRandomPosition() const {
    const engine::Vector3 origin = GetTransform().Position();
    const float x = origin.x + engine::SharedRandom::Range(-SPREAD_X, SPREAD_X);
    const float y = engine::SharedRandom::Range(0.0f, TOP_ABOVE); // replaced by the caller
    const float z = origin.z + engine::SharedRandom::Range(-SPREAD_Z, 0.0f);
    return {x, y, z};
}

// Separate statements fix the order of the three draws; as arguments of one call their order would
// be unspecified.
engine::Quaternion CardTrailManager::GetRandomRotation() {
    const float x = engine::SharedRandom::Range(0.0f, 360.0f);
    const float y = engine::SharedRandom::Range(0.0f, 360.0f);
    const float z = engine::SharedRandom::Range(0.0f, 360.0f);
    return engine::EulerToQuaternion({x, y, z});
}

// The flag goes up first, so Animate no longer shifts the cards while the tweens move them. All
// cards head for one shared point, side units along x from the trail object, starting slowly and
// speeding up.
void CardTrailManager::StartGameAnimation(float side) {
    _endFallAnimation = true;
    const engine::Vector3 origin = GetTransform().Position();
    const engine::Vector3 target{origin.x + side, origin.y, origin.z};
    for (auto& entry : cardPool)
        engine::DOMove(entry.first->GetTransform(), target, FLY_OFF_TIME).SetEase(engine::Ease::InQuart);
}

} // namespace Vorlo
