/*
 * Keeps the quit, focus and minimised flags and drops repeats, so listeners hear only of changes.
 */
#include "engine/platform/Application.h"

namespace engine {

void Application::RequestQuit() {
    if (_quitRequested) return;
    // Set first, so a request made inside the callback returns at once.
    _quitRequested = true;
    if (onQuitRequested) onQuitRequested();
}

void Application::SetFocused(bool focused) {
    if (focused == _focused) return;
    _focused = focused;
    focusChanged.Raise(focused);
}

void Application::SetMinimised(bool minimised) {
    if (minimised == _minimised) return;
    _minimised = minimised;
    minimisedChanged.Raise(minimised);
}

} // namespace engine
