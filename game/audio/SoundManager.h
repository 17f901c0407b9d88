#pragma once
// Hooks that the scene changes call around loading a scene. The game has no audio events to pause or
// release, so they do nothing; they stay as the one place to add such behaviour.
namespace Vorlo::Assets::Game::Scripts {

class SoundManager final {
public:
    [[nodiscard]] static SoundManager& GetInstance() {
        static SoundManager instance;
        return instance;
    }
    void StopAllEvents() {}
    void StopAllEventsImmediately() {}
    void UnpauseAllEvents() {}
    void ReleaseHandle() {}
};

} // namespace Vorlo::Assets::Game::Scripts
