/*
 * Turns the application's focus changes into either an event for the pause menu or a direct change
 * of GamePaused. _pausedByFocus carries that choice from the loss to the next gain.
 */
#include "game/shell/FocusPause.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "game/shared/MainEventBus.h"
#include "game/shared/PlayerConfig.h"
#include "game/shared/Scenes.h"

namespace Vorlo::Root {

using Durak::PlayerConfig;

void FocusPause::OnCreate() {
    _focus = GetEngine().GetApplication().focusChanged.Subscribe([this](bool focused) { OnFocus(focused); });
}

void FocusPause::OnDestroy() {
    // The callback captures this, so the subscription must not outlive the component.
    _focus.Reset();
}

void FocusPause::OnFocus(bool focused) {
    if (!focused) {
        if (GetEngine().Scenes().ActiveScene().Name() != Scenes::GAMEPLAY) return;
        if (MainEventBus::FocusLost.ListenerCount() > 0) {
            engine::Log::Debug("the window lost the focus: the pause menu opens");
            MainEventBus::FocusLost.Raise();
            return;
        }
        // Returning with _pausedByFocus still false keeps the next focus gain from lifting a pause
        // begun elsewhere.
        if (PlayerConfig::GamePaused) return;
        PlayerConfig::GamePaused = true;
        _pausedByFocus = true;
        engine::Log::Debug("the window lost the focus: the match waits");
        return;
    }
    if (!_pausedByFocus) return;
    _pausedByFocus = false;
    PlayerConfig::GamePaused = false;
    engine::Log::Debug("the window has the focus again: the match goes on");
}

} // namespace Vorlo::Root
