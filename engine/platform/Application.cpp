#include "engine/platform/Application.h"

namespace engine {

void Application::RequestQuit() {
    if (_quitRequested) return;
    _quitRequested = true;
    if (onQuitRequested) onQuitRequested();
}

} // namespace engine
