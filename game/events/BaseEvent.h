#pragma once
// One kind of shelling. The scheduler (EventManager) owns one instance of each kind, runs an event's Enter
// when it draws it and its Exit only when the next one starts; an event never runs twice at once. The
// events reach the camera, the rope-hung lamp, the overlay and the shake strength through their manager,
// and share what every strike does as it lands.
#include "engine/tasks/Task.h"
#include "engine/tween/Tween.h"

namespace Vorlo::Root::Durak::DurakEvents {

class EventManager;

// What lands with a strike.
struct Blast {
    float shakeValue{0.0f};     // added to the cards' tremor; the shake strength that dims the lamp, decaying
    float force{0.0f};          // the explosion's impulse on the rope-hung lamp (newton-seconds at the blast)
    const char* sound{nullptr}; // the explosion's clip
    float loudness{1.0f};       // 0..1 of the effects' volume
    int dust{0};                // motes of earth shaken from the roof
};

class BaseEvent {
public:
    static constexpr float EXPLOSION_RADIUS = 0.5f; // the impulse falls off to nothing this far from the blast
    static constexpr float UPWARDS_MODIFIER = 0.0f;
    static constexpr float SHAKE_RANDOMNESS = 50.0f; // degrees a camera shake's direction may stray
    static constexpr float DECAY_TIME = 5.0f;        // real seconds the shake strength takes back to 0

    explicit BaseEvent(EventManager& eventManager) : manager(eventManager) {}
    virtual ~BaseEvent() = default;
    BaseEvent(const BaseEvent&) = delete;
    BaseEvent& operator=(const BaseEvent&) = delete;

    virtual engine::Task Enter() = 0; // the event happens
    virtual engine::Task Exit() = 0;  // clean-up before the next event

    [[nodiscard]] int Strikes() const { return _strikes; } // how often this kind has landed in this match

protected:
    // The strike lands: the cards tremble harder, the lamp dims and swings, the explosion sounds and earth
    // trickles from the roof.
    void Land(const Blast& blast);
    // The camera's position shakes about its rest for a second, fading out (scaled time).
    engine::TweenHandle ShakeCamera(float strength, int vibrato);
    // The shake strength falls from `from` to 0 over DECAY_TIME of real time; it runs beside the event.
    void DecayShake(float from);

    EventManager& manager;

private:
    int _strikes{0};
};

} // namespace Vorlo::Root::Durak::DurakEvents
