#include "game/shell/EntryPoints.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace Vorlo::Root::EntryPoint {

void MenuEntryPoint::Run() {
    engine::Engine::Current().GetTime().SetTimeScale(1.0f);
}

} // namespace Vorlo::Root::EntryPoint
