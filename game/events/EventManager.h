#pragma once
// The shelling of the dugout during a match. The scheduler owns one instance of each kind of strike (near,
// close, direct), draws the pause until the next one and which one comes, and runs it beside the match,
// which never waits for it. It also makes the hanging lamp's light flicker every frame, dimmer while a
// strike's shake strength lasts, and keeps that light out while the player has switched the lamp off.
//
// Every frame:
//   1. after the end of the match: every task of the scheduler stops (the running event's too), once
//   2. unless the lamp is off: the light's intensity is drawn from 0.8 to 1.1, less 4.5 x CurrentShakeValue,
//      and the bulb's emission is its own colour times that
//   3. while a hint shows or the game is paused, no time passes for the events
//   4. the pause range follows the deck: the reference range with a full deck, half of it with an empty one
//   5. once the pause has passed, the drawn event starts, a new pause is drawn and the clock restarts; an
//      event that falls due while another still runs is dropped
//
// The first pause is drawn from 0 to the reference maximum, so the first event may come at once.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "game/events/BaseEvent.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>

namespace engine {
class Camera;
class Light;
class Material;
class ParticleSystem;
class Rigidbody;
namespace ui {
class CanvasGroup;
}
} // namespace engine

namespace Vorlo {
class CardDealerManager;
}

namespace Vorlo::Root::Durak::DurakEvents {

// The kinds of strike, in the order of their chances.
enum class EventType { Near, Close, Direct };

class EventManager final : public engine::Component {
public:
    static constexpr float NEAR_CHANCE = 0.52f;
    static constexpr float CLOSE_CHANCE = 0.28f;
    static constexpr float DIRECT_CHANCE = 0.2f;
    static constexpr float LARGEST_DRAW = 0.99999994f; // the event's draw runs from 0 to this, both included
    static constexpr float EXPLODE_OFFSET = 0.2f;      // metres beside the lamp, along its right and forward
    static constexpr float FLICKER_LOW = 0.8f;         // the lamp's intensity before the shake's dimming
    static constexpr float FLICKER_HIGH = 1.1f;
    static constexpr float SHAKE_DIMMING = 4.5f; // intensity lost per unit of shake strength

    // ---- set by the scene builder ----
    engine::Camera* sourceCamera{nullptr}; // the camera the strikes shake
    int minTimeBetweenEventsRef{0};        // seconds: the pause between events with a full deck
    int maxTimeBetweenEventsRef{0};
    engine::Rigidbody* ropeRigidbody{nullptr};           // the lamp on its rope; its parent is where it rests
    engine::SceneObject* directArtilleryCanvas{nullptr}; // the direct hit's black-out, with a CanvasGroup
    float nearShakeValue{0.013f};                        // the shake strength each kind sets and lets decay
    float closeShakeValue{0.055f};
    float directShakeValue{0.1f};
    engine::Light* BlinkingLight{nullptr};            // the lamp's light
    std::shared_ptr<engine::Material> _lightEmission; // the bulb's glowing material
    Vorlo::CardDealerManager* cardDealer{nullptr};    // the match: how full the deck is
    std::function<void()> _hintManager;           // when set: hides the hint panel (HideAll) as a direct hit strikes
    engine::ParticleSystem* ceilingDust{nullptr}; // earth shaken from the roof by a strike (optional)

    // ---- state the events read and write ----
    engine::ui::CanvasGroup* directArtilleryCanvasGroup{nullptr}; // found on directArtilleryCanvas
    float CurrentShakeValue{0.0f};                                // set by a strike, decaying back to 0

    // The point of the next explosion: beside the lamp's rest, -0.2 and +0.2 along its right and forward
    // axes by turns, starting with -0.2, so that successive strikes push the lamp from alternate sides.
    [[nodiscard]] engine::Vector3 GetRandomExplodePosition();
    void ShakeLightsOff(); // the lamp's light goes out and stops flickering
    void ShakeLightsOn();  // it flickers again from the next frame

    // The kind a draw r (0 to LARGEST_DRAW) gives: near up to 0.52, close up to 0.52 + 0.28, direct above.
    [[nodiscard]] static EventType EventTypeFor(float r);
    [[nodiscard]] BaseEvent& GetEvent(EventType type) const { return *_events.at(type); }
    [[nodiscard]] const BaseEvent* CurrentEvent() const { return _currentEvent; } // the one that ran last
    [[nodiscard]] bool IsEventRunning() const { return _isTranslate; }
    [[nodiscard]] bool LightsOff() const { return _lightsOff; }
    [[nodiscard]] float Timer() const { return _timer; }                   // scaled seconds since the last draw
    [[nodiscard]] int RandomTimeValue() const { return _randomTimeValue; } // the pause drawn
    [[nodiscard]] int MinTimeBetweenEvents() const { return _minTimeBetweenEvents; } // the range now
    [[nodiscard]] int MaxTimeBetweenEvents() const { return _maxTimeBetweenEvents; }

    void Validate(engine::Validation& v) const override;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    engine::Task SetEvent(BaseEvent* bEvent);
    [[nodiscard]] BaseEvent* TakeRandomEvent();
    [[nodiscard]] EventType ShuffleRandom() const;
    void GameEndedEvent() { _gameEnded = true; }
    void EndShock(); // a direct hit cut short by the end of the match gives the screen back

    engine::Color _emissionOldColor{}; // the bulb's colour, as created
    std::map<EventType, std::unique_ptr<BaseEvent>> _events;
    BaseEvent* _currentEvent{nullptr};
    bool _isTranslate{false}; // an event change is in progress, until the new event's Enter has finished
    float _timer{0.0f};
    std::optional<engine::Rng> _randomTime; // the pauses; made on creation, seeded like every generator then
    int _randomTimeValue{0};
    bool _lightsOff{false};
    bool _gameEnded{false};
    bool _stopped{false};      // the end of the match has stopped the tasks
    float offsetExplode{0.0f}; // the last explosion point's offset, +-0.2
    int _minTimeBetweenEvents{0};
    int _maxTimeBetweenEvents{0};
    engine::Subscription _gameEndedSubscription;
};

} // namespace Vorlo::Root::Durak::DurakEvents
