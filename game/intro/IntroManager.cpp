/*
 * Forwards the run request to the IntroAnimation it was given.
 */
#include "game/intro/IntroManager.h"

#include "game/intro/IntroAnimation.h"

namespace Vorlo::Intro {

void IntroManager::RunAnimationSystem() {
    _introAnimationSystem->StartAnimation();
}

} // namespace Vorlo::Intro
