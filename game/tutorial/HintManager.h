#pragma once
// The hint display of a match: tutorial hints queue up as they are raised (MainEventBus::AddHint) and
// show one at a time in a panel, each typed out letter by letter (whole UTF-8 characters, never half of
// one). While a hint is on screen the player's input, the prop outlines and the camera are blocked; a key
// press (any key, mouse button or pad button except the pause menu's Escape and Start) moves on to the
// next hint, or closes the last, once the hint has shown for more than _delayBetweenHints seconds. A press
// while the text is still typing hurries it (the rest comes at once) and counts as the delay having just
// passed, so that press never also moves on: the next one does. The display stands still during a direct
// hit's shock and while the game is paused; typing waits out a pause too. A hint the hit's HideAll faded out
// fades back in when the shock ends. The picture beside the text sways while a hint is current.
//
// Every frame, unless shocked or paused, the display writes the blocks: set while a hint is current;
// released (and the camera given back) when none is, once the opening's block is over
// (PlayerConfig::FirstBlockEnded) and closing a hint may give input back (EnableBlockerInteraction).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tasks/Task.h"
#include "game/shared/Hint.h"

#include <deque>
#include <optional>
#include <string>

namespace engine {
class Input;
}

namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
} // namespace engine::ui

namespace Vorlo {

class HintManager final : public engine::Component {
public:
    using Hint = Game::Scripts::Durak::Hint;

    static constexpr float TEXT_SPEED = 0.05f;           // real seconds per letter
    static constexpr float HURRIED_TEXT_SPEED = 0.001f;  // after a key press: the rest of the text at once
    static constexpr float FADE_TIME = 0.15f;            // real seconds of the panel's fade either way
    static constexpr float TYPING_DELAY = 0.1f;          // scaled seconds between the panel being up and the text
    static constexpr float TILT_PER_SINE = 20.0f;        // degrees of the picture's tilt per unit of its sine
    static constexpr float SCREEN_HEIGHT_UNIT = 1000.0f; // screen pixels at which the sway's step is taken as is

    // Set by the scene builder.
    engine::ui::CanvasGroup* _hintGroup{nullptr}; // the panel, faded between 0 and 1
    float _delayBetweenHints{1.0f};               // real seconds a hint shows before a key may move on
    engine::ui::Text* _hintText{nullptr};         // receives the typed text
    engine::ui::Image* _hintImage{nullptr};       // the picture beside the text
    float _sinusAmplitude{0.0f};                  // the picture's sway: its size
    float _sinusFrequency{0.0f};                  // and its speed, radians per second

    void HintAdded(const Hint& hint); // queues it, or shows it at once when none shows (MainEventBus::AddHint)
    void ShowAll();                   // the panel fades back in, if a hint is current (the pause menu closed)
    void HideAll();                   // the panel fades out (the pause menu opened, a direct hit)
    void ClearAll();                  // HideAll, and the current hint and its text are gone

    // What the player sees.
    [[nodiscard]] const Hint* CurrentHint() const { return _currentHint ? &*_currentHint : nullptr; }
    [[nodiscard]] std::size_t Queued() const { return _hints.size(); }         // raised and not yet shown
    [[nodiscard]] bool TextComplete() const { return _currentHint && _typed; } // typed out in full
    // A key press now would move on to the next hint or close the last.
    [[nodiscard]] bool MayMoveOn() const { return _currentHint && _delayTimer > _delayBetweenHints; }

    // A key press as the hints count it, in this frame's input.
    [[nodiscard]] static bool KeyPressed(const engine::Input& input);

    void Validate(engine::Validation& v) const override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;

private:
    void ShowHint(Hint hint);
    static void BlockForHint(); // the flags of a hint on screen: input, outlines and camera blocked
    void StartFade(float alpha);
    void StopTyping();
    engine::Task AnimateText(engine::ui::Text* text, std::string hintText); // types the looked-up text
    engine::Task FadeBackground(float alpha);
    void AnimationHintImage();

    std::deque<Hint> _hints;          // raised and not yet shown, first in first out
    std::optional<Hint> _currentHint; // on display
    float _delayTimer{0.0f};          // real seconds since the current hint was shown
    float _timer{0.0f};               // running time of the sway
    float _ySinus{0.0f};              // the sway's last step, up
    float _zSinus{0.0f};              // and its tilt, degrees
    bool _textAnimating{false};       // a text is being typed
    bool _typed{false};               // the current hint's text is typed out
    float _textSpeed{TEXT_SPEED};
    bool _isFading{false};   // a fade-out of the panel is running
    bool _wasShocked{false}; // a direct hit's shock was on at the last frame
    engine::TaskHandle _fadeBackgroundCoroutine;
    engine::TaskHandle _animateTextCoroutine;
    engine::Subscription _hintAdded;
};

} // namespace Vorlo
