#include "game/match/MatchSound.h"

namespace Vorlo::Root::Durak {

// The audio manager (game/audio) plays effects by name; until it is part of the build the match is silent.
void MatchSound::PlayCard() {}

} // namespace Vorlo::Root::Durak
