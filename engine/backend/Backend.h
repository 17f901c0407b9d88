#pragma once
// What the frame loop needs from a platform: events into Input, the length of a frame, drawing, sound.
#include "engine/core/Math.h"

namespace engine {

class AudioMixer;
class Engine;
class Input;

class Backend {
public:
    virtual ~Backend() = default;

    // Pumps the platform's events into input. Returns false once the user closed the window.
    virtual bool PollEvents(Input& input) = 0;
    // Real seconds the coming frame covers (a virtual clock gives a fixed step).
    virtual double FrameSeconds() = 0;
    // Draws the frame (nothing on a backend without graphics).
    virtual void Render(Engine& /*engine*/) {}
    // Presents the frame and paces the loop.
    virtual void EndFrame() {}
    [[nodiscard]] virtual AudioMixer& Mixer() = 0;
    [[nodiscard]] virtual bool HasGraphics() const { return false; }
    [[nodiscard]] virtual Vector2 ScreenSize() const = 0; // drawable size in pixels
};

} // namespace engine
