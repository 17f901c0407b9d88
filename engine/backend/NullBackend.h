#pragma once
// No window, no GL, no sound device: a virtual clock with a fixed frame step (1/60 s unless set) and a
// recording mixer, so that a test steps N frames deterministically.
#include "engine/audio/AudioMixer.h"
#include "engine/backend/Backend.h"

namespace engine {

class NullBackend final : public Backend {
public:
    static constexpr double DEFAULT_STEP = 1.0 / 60.0;

    explicit NullBackend(double frameStep = DEFAULT_STEP, Vector2 screenSize = {1920, 1080})
        : _step(frameStep), _screen(screenSize) {}

    bool PollEvents(Input&) override { return true; }
    double FrameSeconds() override { return _step; }
    void EndFrame() override { _mixer.Advance(_step); } // sounds play on the same virtual clock as the frames
    [[nodiscard]] AudioMixer& Mixer() override { return _mixer; }
    [[nodiscard]] Vector2 ScreenSize() const override { return _screen; }

    void SetFrameStep(double seconds) { _step = seconds; }
    void SetScreenSize(Vector2 size) { _screen = size; }
    [[nodiscard]] NullMixer& Recorder() { return _mixer; }

private:
    double _step;
    Vector2 _screen;
    NullMixer _mixer;
};

} // namespace engine
