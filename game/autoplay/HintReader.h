#pragma once
// Reads the tutorial hints of a match as a person does: it waits until a hint has been typed out in full
// and has shown long enough for a key to move on (the display's delay), pauses a moment as if finishing
// the last words, and taps a key (down for one frame, up in the next), or with a controller the pad's A,
// the button the hint's badge names. A hint is never hurried. Without a hint display in the scene (a
// stand-in that only raises the flag) it taps at once, every other frame.
#include "engine/core/Handle.h"

namespace engine {
class Engine;
}

namespace Vorlo {
class HintManager;
}

namespace Vorlo::Bot {

class HintReader final {
public:
    static constexpr int READ_PAUSE_FRAMES = 12; // after the text is complete and the delay has passed

    explicit HintReader(engine::Engine& engine);

    bool pad{false}; // move on with the pad's A instead of a key

    void AfterFrame(); // between frames, while a hint shows: feeds the next frame's key
    void LetGo();      // between frames, once no hint shows: the key is let go if it was down

    [[nodiscard]] int Read() const { return _read; } // hints moved on from with a key

private:
    [[nodiscard]] HintManager* Display();
    void Press(bool down); // the key, or the pad's A

    engine::Engine& _engine;
    engine::Handle<HintManager> _display;
    bool _looked{false}; // the scene was searched for a display
    bool _keyDown{false};
    int _paused{0}; // frames of the reading pause so far
    int _read{0};
};

} // namespace Vorlo::Bot
