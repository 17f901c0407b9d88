#pragma once
// The match's moves and waits at the player's animation speed: every card move and every wait of the
// match's states goes through Paced, so that at any speed they keep their proportions and the match plays
// the same, only sooner. The opening's cover and the interface's fades keep their own times.
#include "game/settings/UserSettings.h"

namespace Vorlo::Root::Durak {

[[nodiscard]] inline float Paced(float seconds) {
    return Assets::Game::Scripts::Localization::UserSettings::Current().Options().Paced(seconds);
}

} // namespace Vorlo::Root::Durak
