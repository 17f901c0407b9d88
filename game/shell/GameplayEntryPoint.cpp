#include "game/shell/GameplayEntryPoint.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/shared/PlayerConfig.h"

namespace Vorlo::Root::EntryPoint {

void GameplayEntryPoint::Run() {
    engine::Engine::Current().GetTime().SetTimeScale(1.0f);
    Vorlo::Root::Durak::PlayerConfig::ResetForMatch(); // the rules' flags (GameRules) carry over as they are
    durakManager->SetActive(true);
}

} // namespace Vorlo::Root::EntryPoint
