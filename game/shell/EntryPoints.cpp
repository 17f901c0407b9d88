/*
 * Resets the engine's time scale once the menu has loaded, and asks the current publisher to hide
 * its panel when gameplay starts.
 */
#include "game/shell/EntryPoints.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Publisher.h"

namespace Vorlo::Root::EntryPoint {

void MenuEntryPoint::Run() {
    engine::Engine::Current().GetTime().SetTimeScale(1.0f);
}

} // namespace Vorlo::Root::EntryPoint

void GameScene::OnStart() {
    engine::CurrentPublisher().HideCompliancePanel();
}
