#pragma once
// The application's own state that the frame loop reads: whether someone asked it to stop. The quit
// button, a window close and a signal all end up in RequestQuit; the loop finishes the current frame
// and then returns, so that nothing is torn down in the middle of a frame.
#include <functional>

namespace engine {

class Application final {
public:
    void RequestQuit(); // idempotent: only the first request calls onQuitRequested
    [[nodiscard]] bool QuitRequested() const { return _quitRequested; }

    std::function<void()> onQuitRequested; // tests observe the request; the engine may save settings here

private:
    bool _quitRequested{false};
};

} // namespace engine
