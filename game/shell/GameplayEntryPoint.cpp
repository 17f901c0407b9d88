#include "game/shell/GameplayEntryPoint.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/shared/PlayerConfig.h"

namespace Vorlo::Root::EntryPoint {

void GameplayEntryPoint::Run() {
    using Vorlo::Root::Durak::PlayerConfig;
    engine::Engine::Current().GetTime().SetTimeScale(1.0f);
    PlayerConfig::CameraBubble = true;
    PlayerConfig::CameraControl = true;
    PlayerConfig::BlockOutline = false;
    PlayerConfig::BlockInteraction = false;
    PlayerConfig::GamePaused = false;
    PlayerConfig::HintShows = false;
    PlayerConfig::BlockPlayer = false;
    PlayerConfig::EnableBlockerInteraction = true;
    PlayerConfig::ArtilleryShock = false;
    PlayerConfig::FirstBlockEnded = true;
    durakManager->SetActive(true);
}

} // namespace Vorlo::Root::EntryPoint
