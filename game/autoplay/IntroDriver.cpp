/*
 * Polls the intro once a frame and feeds it timed taps. A pending release comes first and takes
 * the whole call; then a new intro resets the per-visit state, and the prompt takes precedence
 * over any box. Once the prompt is answered, the driver only waits for the intro to finish so that
 * it can count and log it.
 */
#include "game/autoplay/IntroDriver.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/intro/Dialog.h"
#include "game/intro/IntroAnimation.h"

namespace Vorlo::Bot {

IntroDriver::IntroDriver(engine::Engine& engine, std::uint64_t seed) : _engine(engine), _random(seed) {}

double IntroDriver::Now() const {
    return _engine.GetTime().UnscaledTime();
}

void IntroDriver::Press(bool down) {
    if (pad)
        _engine.GetInput().FeedGamepadButton(engine::GamepadButton::South, down);
    else
        _engine.GetInput().FeedKey(engine::Key::Space, down);
}

void IntroDriver::Tap() {
    Press(true);
    _keyDown = true;
}

void IntroDriver::AfterFrame(Intro::IntroAnimation& intro) {
    if (_keyDown) { // a tap lasts one frame
        Press(false);
        _keyDown = false;
        return;
    }
    if (&intro != _intro.Get()) { // a new visit of the intro scene
        _intro = &intro;
        _box = nullptr;
        _promptAt = -1;
        _answered = false;
        _hurriedHere = 0;
        _startedAt = Now();
    }
    if (_answered) {
        // _promptAt doubles as the flag that this intro is still to be counted; without clearing
        // it, _watched would grow every frame.
        if (intro.Finished() && _promptAt >= 0) {
            ++_watched;
            engine::Log::Info("autoplay: intro watched in {:.1f} s, {} of {} boxes hurried", Now() - _startedAt,
                              _hurriedHere, intro._dialogs.size());
            _promptAt = -1; // logged once
        }
        return;
    }
    if (intro.FingerShown()) {
        if (_promptAt < 0) _promptAt = Now();
        if (Now() - _promptAt >= PROMPT_READ) {
            Tap();
            _answered = true;
        }
        return;
    }
    const auto* box = intro.CurrentDialog();
    // A hurry still pending when its box stops animating is not tapped, and the next box
    // overwrites it.
    if (!box || !box->IsAnimating) return;
    if (box != _box) { // a box has begun to be read: hurry it, or let it run
        _box = box;
        const bool last = box == intro._dialogs.back();
        // A draw of 500 gives 0.8 + 1.6 * 0.5 = 1.6 seconds of reading before the tap.
        _hurryAt = !last && _random.Next(0, 100) < HURRY_CHANCE
                       ? Now() + HURRY_AFTER_MIN + (HURRY_AFTER_MAX - HURRY_AFTER_MIN) * _random.Next(0, 1001) / 1000.0
                       : -1;
    }
    if (_hurryAt >= 0 && Now() >= _hurryAt) {
        Tap();
        _hurryAt = -1;
        ++_hurriedHere;
        ++_hurried;
    }
}

} // namespace Vorlo::Bot
