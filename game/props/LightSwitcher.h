#pragma once
// Swaps the flickering electric lamp for the steady storm lantern and back, at most once a second. The match
// begins with the electric lamp on ("点灯"); an accepted click on the lamp puts it out and lights the lantern
// (its flame, and its warm light on the cards; "熄灯"), the next one swaps them back. A click sooner than
// DELAY_BETWEEN_LIGHTS of scaled time after the last accepted one, or than that long after the start, is
// ignored. The table input advances the clock every frame and reports the clicks on the lamp.
#include "engine/core/Component.h"
#include "game/shared/LampSwitch.h"

namespace engine {
class ParticleSystem;
}

namespace Vorlo::Root::Durak::DurakEvents {
class EventManager;
}

namespace Vorlo::Assets::Game::Scripts::Durak {

class LightSwitcher final : public engine::Component, public Vorlo::Root::Durak::LampSwitch {
public:
    static constexpr float DELAY_BETWEEN_LIGHTS = 1.0f; // least scaled seconds between two switches

    // ---- set by the scene builder ----
    Vorlo::Root::Durak::DurakEvents::EventManager* _artilleryEventManager{nullptr}; // owns the electric light
    engine::ParticleSystem* _constantLampLight{nullptr};   // the lantern's flame, on an object of its own
    engine::SceneObject* _constantLampCardsLight{nullptr}; // the lantern's light on the cards

    void LightTrigger() override;  // a click on the lamp
    void IncreaseTimer() override; // once per frame, from the table input
    [[nodiscard]] bool LanternLit() const { return _isOn; }
    [[nodiscard]] int Switches() const { return _switches; } // accepted clicks in this match

    void Validate(engine::Validation& v) const override;

protected:
    void OnCreate() override;

private:
    void ShakeLightsOn();  // the electric lamp on, the lantern out
    void ShakeLightsOff(); // the electric lamp out, the lantern lit

    float _delayTimer{0.0f}; // scaled seconds since the last switch
    bool _isOn{false};       // the lantern burns and the electric lamp is off
    int _switches{0};
};

} // namespace Vorlo::Assets::Game::Scripts::Durak
