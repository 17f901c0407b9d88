/*
 * Turns a Blast into its effects on the cards, lamp, sound and dust, and supplies the camera shake
 * and the decay. Land sets the manager's shake strength outright and nothing here lowers it until
 * DecayShake runs, so a strike has to call both, in that order.
 */
#include "game/events/BaseEvent.h"

#include "engine/gfx/Camera.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/AudioManager.h"
#include "game/events/EventManager.h"
#include "game/settings/UserSettings.h"
#include "game/table/CardShaker.h"

namespace Vorlo::Root::Durak::DurakEvents {

void BaseEvent::Land(const Blast& blast) {
    ++_strikes;
    CardShaker::GetInstance().AddPower(blast.shakeValue);
    manager.CurrentShakeValue = blast.shakeValue;
    manager.ropeRigidbody->AddExplosionForce(blast.force, manager.GetRandomExplodePosition(), EXPLOSION_RADIUS,
                                             UPWARDS_MODIFIER, engine::ForceMode::Impulse);
    // Sound and dust are optional: without an audio manager, a clip or a particle system that
    // effect is skipped and the strike still lands.
    if (AudioManager* audio = AudioManager::Instance(); audio && blast.sound)
        audio->PlaySFX(blast.sound, blast.loudness);
    if (manager.ceilingDust && blast.dust > 0) manager.ceilingDust->Emit(blast.dust);
}

engine::TweenHandle BaseEvent::ShakeCamera(float strength, int vibrato) {
    // Reduced motion calms the view, not the match: the shake lasts as long at any strength.
    strength *= Assets::Game::Scripts::Localization::UserSettings::Current().Options().MotionFactor();
    return engine::DOShakePosition(manager.sourceCamera->GetTransform(), 1.0f, strength, vibrato, SHAKE_RANDOMNESS,
                                   true, engine::ShakeRandomness::Full);
}

void BaseEvent::DecayShake(float from) {
    EventManager* scheduler = &manager;
    // The tween outlives this call, so the lambdas hold the start value and the manager pointer by
    // copy, not references to locals.
    engine::To([from] { return from; }, [scheduler](float v) { scheduler->CurrentShakeValue = v; }, 0.0f, DECAY_TIME,
               &scheduler->CurrentShakeValue, scheduler)
        .SetUnscaled();
}

} // namespace Vorlo::Root::Durak::DurakEvents
