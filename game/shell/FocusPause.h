#pragma once
// Stops the match while the game's window is not in the player's hands (it lost the keyboard focus, as it
// does when minimised or when another window is clicked): the match, the hints, the shelling and the props wait on
// PlayerConfig.GamePaused, as they do for the pause menu, and go on when the focus comes back. The time
// scale is not touched. Outside a match there is nothing to stop.
//
// It ends only a pause it began: if the flag was already up (the pause menu is open) it leaves it alone.
// The engine's Application raises the focus changes; the pause menu may later take the same signal to
// open itself instead, and then this component goes.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Vorlo::Root {

class FocusPause final : public engine::Component {
public:
    [[nodiscard]] bool PausedByFocus() const { return _pausedByFocus; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnFocus(bool focused);

    engine::Subscription _focus;
    bool _pausedByFocus{false}; // this component raised GamePaused and will lower it
};

} // namespace Vorlo::Root
