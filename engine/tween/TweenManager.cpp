#include "engine/tween/TweenManager.h"

namespace engine {
void TweenManager::Advance(float, float) {}
void TweenManager::KillAll() {}
} // namespace engine
