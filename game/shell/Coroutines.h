#pragma once
// The host of the start-up flow's frame tasks. It lives on "[COROUTINES]", which survives every scene
// change, so a scene change can outlive the scene that asked for it.
#include "engine/core/Component.h"

namespace Vorlo::Root {

class Coroutines final : public engine::Component {};

} // namespace Vorlo::Root
