#pragma once
// The application's own state that the frame loop reads: whether someone asked it to stop, and what the
// desktop did to its window. The quit button, a window close and a signal all end up in RequestQuit; the
// loop finishes the current frame and then returns, so that nothing is torn down in the middle of a frame.
//
// The window's focus and whether it is minimised are set by the backend from the window system's events
// (a backend without a window leaves the window focused and shown). Each change is raised once on its
// event, at the start of the frame whose input it came with, so a game can pause when the player looks
// away and go on when they come back.
#include "engine/core/Event.h"

#include <functional>

namespace engine {

class Application final {
public:
    void RequestQuit(); // idempotent: only the first request calls onQuitRequested
    [[nodiscard]] bool QuitRequested() const { return _quitRequested; }

    std::function<void()> onQuitRequested; // tests observe the request; the engine may save settings here

    [[nodiscard]] bool Focused() const { return _focused; }     // the window has the keyboard focus
    [[nodiscard]] bool Minimised() const { return _minimised; } // the window is minimised (or hidden)
    void SetFocused(bool focused);                              // by the backend; raises focusChanged on a change
    void SetMinimised(bool minimised);                          // by the backend; raises minimisedChanged on a change

    Event<bool> focusChanged;     // true: the focus came back
    Event<bool> minimisedChanged; // true: the window was minimised

private:
    bool _quitRequested{false};
    bool _focused{true};
    bool _minimised{false};
};

} // namespace engine
