/*
 * Forwards the card sound to the current audio manager at full level.
 */
#include "game/audio/MatchSound.h"

#include "game/audio/AudioManager.h"

namespace Vorlo::Root::Durak {

void MatchSound::PlayCard() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SoundEffects::CARD);
}

} // namespace Vorlo::Root::Durak
