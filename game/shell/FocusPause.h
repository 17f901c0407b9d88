#pragma once
// Stops the match while the game's window is not in the player's hands (it lost the keyboard focus, as it
// does when minimised or when another window is clicked). Where the match has a pause menu, the loss is
// passed on as MainEventBus::FocusLost and the menu opens as Escape would; the player resumes by choice, so
// the focus coming back does nothing. Without a pause menu listening, this component pauses the match
// itself: the match, the hints, the shelling and the props wait on PlayerConfig.GamePaused, and go on when
// the focus comes back; it ends only a pause it began (a pause already up is left alone). The time scale is
// not touched. Outside a match there is nothing to stop.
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
