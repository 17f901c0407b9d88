#pragma once
// The story intro's timeline. After an opening wait the boxes fade in one after another, in story order;
// each one's icon bobs while the box is read, for the box's Delay or until 0.5 s after a key, whichever
// comes first (a key during a box's fade-in does nothing). The last box is shown but not held. Then a
// prompt with a pointing finger waits for a key, everything fades slowly to black and the match begins.
// A player can hurry each box but cannot skip the whole story at once: a key counts for the prompt only
// once the prompt is up.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tasks/Task.h"

#include <vector>

namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
} // namespace engine::ui

namespace Vorlo {
class AnimationEntity;
}

namespace Vorlo::Assets::Game::Scripts::Durak {
class Dialog;
}

namespace Vorlo::Intro {

class IntroAnimation final : public engine::Component {
public:
    using Dialog = Vorlo::Assets::Game::Scripts::Durak::Dialog;

    static constexpr float OPENING_WAIT = 8.2f;    // scaled seconds before the first box
    static constexpr float BOX_FADE_IN = 1.0f;     // real seconds of a box's fade-in
    static constexpr float BOB_REACH = 2.5f;       // world units (screen pixels) an icon bobs each way
    static constexpr float BOB_UP = 0.8f;          // scaled seconds: to the top ...
    static constexpr float BOB_DOWN = 1.6f;        // ... down through the middle to the bottom ...
    static constexpr float BOB_BACK = 0.8f;        // ... and back to the middle
    static constexpr float HURRIED_HOLD = 0.5f;    // real seconds a box stays after a key
    static constexpr float ICON_RETURN = 0.8f;     // scaled seconds of an icon's way home after its box
    static constexpr float BETWEEN_BOXES = 0.4f;   // scaled seconds after a box, before the next
    static constexpr float BEFORE_PROMPT = 2.0f;   // scaled seconds after the last box
    static constexpr float PROMPT_FADE_IN = 1.5f;  // real seconds
    static constexpr float PROMPT_FADE_OUT = 0.3f; // real seconds, once a key answered it
    static constexpr float CLOSING_FADE = 5.0f;    // real seconds of the fade to black
    static constexpr float BEFORE_MATCH = 0.2f;    // scaled seconds of black before the match loads

    // Set by the scene builder; the three lists run in story order, one entry per box.
    std::vector<Dialog*> _dialogs;
    std::vector<AnimationEntity*> _textIcons;      // the bobbing icon of each box (only its position is used)
    std::vector<engine::ui::CanvasGroup*> _groups; // fading one in shows its box
    engine::ui::CanvasGroup* _group{nullptr};      // the whole intro, faded out at the end
    engine::ui::Image* _skipImage{nullptr};        // the prompt's ripple
    engine::ui::Image* _fingerImage{nullptr};      // the prompt's pointing finger
    engine::ui::Text* _skipText{nullptr};          // the prompt's words; fade with the pictures
    AnimationEntity* _fingerAnimation{nullptr};    // the finger's sway while the prompt waits

    void StartAnimation(); // starts the timeline; a second call does nothing

    [[nodiscard]] bool Started() const { return _started; }
    [[nodiscard]] const Dialog* CurrentDialog() const { return _currentDialog; }
    [[nodiscard]] bool FingerShown() const { return _fingerShown; } // the prompt is up and waits for a key
    [[nodiscard]] bool Finished() const { return _finished; }       // the change to the match was asked for

    void Validate(engine::Validation& v) const override;

protected:
    void OnUpdate() override;

private:
    engine::Task AnimationIen();
    engine::Task ShowBox(std::size_t index);
    void FadePrompt(float alpha, float duration);

    Dialog* _currentDialog{nullptr};
    bool _fastSkipBlocks{false}; // a key went down while the current box was read
    bool _fingerShown{false};
    bool _skipAllPressed{false}; // a key went down while the prompt was up
    float _timer{0.0f};          // real seconds spent on the current box
    bool _started{false};
    bool _finished{false};
};

} // namespace Vorlo::Intro
