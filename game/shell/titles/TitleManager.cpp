/*
 * Hands the credits' start to a task, so that ShowTitles runs a frame after OnStart has reset the
 * time scale.
 */
#include "game/shell/titles/TitleManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/shell/titles/TitleAnimation.h"

namespace Vorlo::Titles {

void TitleManager::OnStart() {
    GetEngine().GetTime().SetTimeScale(1.0f);
    StartTask(BeginIen());
}

engine::Task TitleManager::BeginIen() {
    co_await engine::NextFrame();
    _animationSystem->ShowTitles();
}

} // namespace Vorlo::Titles
