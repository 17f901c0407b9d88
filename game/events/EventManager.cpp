/*
 * OnUpdate drives the flicker first and then the pause clock, which starts SetEvent as a task when
 * the drawn time has passed. Strikes and flicker meet in CurrentShakeValue: a strike writes it and
 * the next update dims the lamp by it. The end of the match only sets a flag; the following update
 * stops the tasks and clears a shock that was still running.
 */
#include "game/events/EventManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/Material.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/CanvasGroup.h"
#include "game/events/ArtilleryEvents.h"
#include "game/match/CardDealerManager.h"
#include "game/shared/MainEventBus.h"
#include "game/shared/PlayerConfig.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vorlo::Root::Durak::DurakEvents {

namespace {

// Equal up to float rounding: within a millionth of the larger magnitude, or a few of the smallest floats.
bool Approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    // The tiny floor makes two zeros compare equal; their relative tolerance is 0, which the
    // strict comparison would reject.
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8);
}

engine::Color Scaled(const engine::Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a * k};
}

} // namespace

void EventManager::Validate(engine::Validation& v) const {
    v.Require(sourceCamera, "sourceCamera");
    v.Require(ropeRigidbody, "ropeRigidbody");
    v.Require(directArtilleryCanvas, "directArtilleryCanvas");
    v.Require(BlinkingLight, "BlinkingLight");
    v.Require(_lightEmission, "_lightEmission");
    v.Require(cardDealer, "cardDealer");
    if (minTimeBetweenEventsRef < 0 || maxTimeBetweenEventsRef < minTimeBetweenEventsRef)
        v.Fail("minTimeBetweenEventsRef, maxTimeBetweenEventsRef (need 0 <= min <= max)");
}

void EventManager::OnCreate() {
    _emissionOldColor = _lightEmission->color;
    directArtilleryCanvasGroup = directArtilleryCanvas->GetComponent<engine::ui::CanvasGroup>();
    directArtilleryCanvas->SetActive(false);
    _randomTime.emplace();
    _randomTimeValue = _randomTime->Next(_minTimeBetweenEvents, maxTimeBetweenEventsRef);
    _events[EventType::Near] = std::make_unique<NearArtilleryEvent>(*this);
    _events[EventType::Close] = std::make_unique<CloseArtilleryEvent>(*this);
    _events[EventType::Direct] = std::make_unique<DirectArtilleryEvent>(*this);
    _gameEndedSubscription = MainEventBus::GameEnded.Subscribe([this] { GameEndedEvent(); });
}

void EventManager::OnDestroy() {
    _gameEndedSubscription.Reset();
}

void EventManager::OnUpdate() {
    if (_gameEnded) {
        if (!_stopped) {
            _stopped = true;
            // Stopping the tasks can cut a direct hit off before its own unlock, so EndShock has
            // to follow and release what the hit held.
            StopAllTasks();
            EndShock();
        }
        return;
    }
    if (!_lightsOff) {
        // At a shake strength of 0.1 the dimming is 0.45, so the draw falls between 0.35 and 0.65.
        const float intensity =
            engine::SharedRandom::Range(FLICKER_LOW, FLICKER_HIGH) - SHAKE_DIMMING * CurrentShakeValue;
        BlinkingLight->intensity = intensity;
        _lightEmission->SetColor(engine::MaterialProperties::EMISSION_COLOR, Scaled(_emissionOldColor, intensity));
    }
    // This comes after the flicker, so the lamp stays alive while the clock stands still. It holds
    // back new strikes only and does not stop a running one.
    if (PlayerConfig::HintShows || PlayerConfig::GamePaused) return;

    // Shelling grows more frequent as the deck runs down.
    const float left = float(cardDealer->CardInColoda.Count());
    // The floor of 1 keeps the division below valid when the deck's maximum is zero.
    const float size = float(std::max(cardDealer->MaxCardsInColoda, 1));
    // A reference of 60 gives 30 + 30 = 60 with a full deck, 15 + 30 = 45 at half and 30 when
    // empty. Both parts round down, so a reference of 25 gives 24 with a full deck.
    _minTimeBetweenEvents = int(float(minTimeBetweenEventsRef) * 0.5f * left / size) + minTimeBetweenEventsRef / 2;
    _maxTimeBetweenEvents = int(float(maxTimeBetweenEventsRef) * 0.5f * left / size) + maxTimeBetweenEventsRef / 2;

    _timer += GetEngine().GetTime().DeltaTime();
    if (_timer >= float(_randomTimeValue)) {
        // The pause is redrawn and the clock restarted even if SetEvent drops the event, so a
        // dropped strike is neither queued nor retried.
        StartTask(SetEvent(TakeRandomEvent()));
        _randomTimeValue = _randomTime->Next(_minTimeBetweenEvents, _maxTimeBetweenEvents);
        _timer = 0.0f;
    }
}

EventType EventManager::EventTypeFor(float r) {
    // A draw of 0.6 fails this test and is close; 0.9 fails both and is direct.
    if (r <= NEAR_CHANCE) return EventType::Near;
    if (r <= NEAR_CHANCE + CLOSE_CHANCE) return EventType::Close;
    return EventType::Direct;
}

EventType EventManager::ShuffleRandom() const {
    return EventTypeFor(engine::SharedRandom::Range(0.0f, LARGEST_DRAW));
}

BaseEvent* EventManager::TakeRandomEvent() {
    return _events.at(ShuffleRandom()).get();
}

engine::Task EventManager::SetEvent(BaseEvent* bEvent) {
    if (_isTranslate) co_return; // another event still runs: this one is dropped
    // Set before the first wait, so that a SetEvent started during the old event's Exit or the new
    // one's Enter returns at once.
    _isTranslate = true;
    // _currentEvent stays set after its Enter has finished, so a finished strike gets its Exit
    // here. When the same kind is drawn twice running, the one instance gets Exit and then Enter.
    if (_currentEvent)
        co_await _currentEvent->Exit();
    else
        co_await engine::NextFrame();
    _currentEvent = bEvent;
    co_await bEvent->Enter();
    _isTranslate = false;
}

engine::Vector3 EventManager::GetRandomExplodePosition() {
    // The offset starts at 0, which does not match -0.2, so the first call picks -0.2; the second
    // finds it there and picks +0.2.
    offsetExplode = Approximately(-EXPLODE_OFFSET, offsetExplode) ? EXPLODE_OFFSET : -EXPLODE_OFFSET;
    // The blast is placed from the parent, where the lamp rests, so its swing does not shift the
    // point; a lamp without a parent uses its own transform.
    const engine::Transform* rest = ropeRigidbody->GetTransform().Parent();
    if (!rest) rest = &ropeRigidbody->GetTransform();
    return rest->Position() + rest->Right() * offsetExplode + rest->Forward() * offsetExplode;
}

void EventManager::ShakeLightsOff() {
    // Without this flag the next update would write a new flicker over the zero intensity.
    _lightsOff = true;
    if (BlinkingLight) BlinkingLight->intensity = 0.0f;
    if (_lightEmission) _lightEmission->SetColor(engine::MaterialProperties::EMISSION_COLOR, engine::Color::Clear());
}

void EventManager::ShakeLightsOn() {
    _lightsOff = false;
}

void EventManager::EndShock() {
    // The result screen has blocked the player by now and keeps him blocked; what the hit alone held, the
    // black screen over the result and the shock itself, goes.
    if (!PlayerConfig::ArtilleryShock) return;
    PlayerConfig::ArtilleryShock = false;
    if (directArtilleryCanvasGroup) {
        directArtilleryCanvasGroup->alpha = 0.0f;
        directArtilleryCanvasGroup->interactable = false;
        directArtilleryCanvasGroup->blocksRaycasts = false;
    }
    directArtilleryCanvas->SetActive(false);
}

} // namespace Vorlo::Root::Durak::DurakEvents
