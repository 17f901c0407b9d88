/*
 * One flag says which light burns, and each accepted click flips it and runs the matching swap.
 * LightTrigger relies on IncreaseTimer being called, for without it the delay never passes.
 */
#include "game/props/LightSwitcher.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/gfx/ParticleSystem.h"
#include "game/audio/AudioManager.h"
#include "game/events/EventManager.h"

namespace Vorlo::Assets::Game::Scripts::Durak {

namespace {
void Play(const char* effect) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(effect);
}
} // namespace

void LightSwitcher::Validate(engine::Validation& v) const {
    v.Require(_artilleryEventManager, "_artilleryEventManager");
    v.Require(_constantLampLight, "_constantLampLight");
    v.Require(_constantLampCardsLight, "_constantLampCardsLight");
}

void LightSwitcher::OnCreate() {
    // The start goes through the normal swap, so it puts the lantern out and plays the sound, but
    // it does not count as a switch.
    _isOn = false;
    ShakeLightsOn();
}

void LightSwitcher::LightTrigger() {
    // A refused click leaves the timer running: after one at 0.6 s, another at 1.1 s is accepted.
    if (_delayTimer < DELAY_BETWEEN_LIGHTS) return;
    _delayTimer = 0.0f;
    ++_switches;
    if (_isOn) {
        _isOn = false;
        ShakeLightsOn();
    } else {
        _isOn = true;
        ShakeLightsOff();
    }
}

void LightSwitcher::IncreaseTimer() {
    _delayTimer += GetEngine().GetTime().DeltaTime();
}

void LightSwitcher::ShakeLightsOn() {
    _artilleryEventManager->ShakeLightsOn();
    _constantLampCardsLight->SetActive(false);
    _constantLampLight->Object().SetActive(false);
    _constantLampLight->Stop();
    Play(SoundEffects::LIGHT_ON);
}

void LightSwitcher::ShakeLightsOff() {
    _artilleryEventManager->ShakeLightsOff();
    _constantLampCardsLight->SetActive(true);
    // The flame's object is made active before its particles are started below.
    _constantLampLight->Object().SetActive(true);
    Play(SoundEffects::LIGHT_OFF);
    _constantLampLight->Play();
}

} // namespace Vorlo::Assets::Game::Scripts::Durak
