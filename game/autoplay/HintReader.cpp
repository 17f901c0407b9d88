/*
 * Turns the state of the hint display into single taps: one AfterFrame call presses and the next
 * only releases, so LetGo must be called once hints stop, or the last press stays down.
 */
#include "game/autoplay/HintReader.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "game/tutorial/HintManager.h"

namespace Vorlo::Bot {

HintReader::HintReader(engine::Engine& engine) : _engine(engine) {}

// The scene is searched on the first call only, and a search that finds nothing is not repeated.
HintManager* HintReader::Display() {
    if (!_looked) {
        _looked = true;
        _display = _engine.Scenes().ActiveScene().FindFirst<HintManager>();
    }
    return _display.Get();
}

void HintReader::LetGo() {
    if (!_keyDown) return;
    Press(false);
    _keyDown = false;
}

void HintReader::Press(bool down) {
    if (pad)
        _engine.GetInput().FeedGamepadButton(engine::GamepadButton::South, down);
    else
        _engine.GetInput().FeedKey(engine::Key::Enter, down);
}

void HintReader::AfterFrame() {
    if (_keyDown) {
        LetGo();
        return;
    }
    HintManager* display = Display();
    if (display) {
        // A condition that fails restarts the count, so the tap comes on the twelfth ready frame
        // in a row.
        if (!display->CurrentHint() || !display->TextComplete() || !display->MayMoveOn()) {
            _paused = 0;
            return;
        }
        if (++_paused < READ_PAUSE_FRAMES) return;
        _paused = 0;
    }
    Press(true);
    _keyDown = true;
    ++_read;
}

} // namespace Vorlo::Bot
