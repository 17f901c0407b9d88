#pragma once
// The credits roll. ShowTitles starts it: the column of credits rises from below the screen to its end
// point in real time, the last line rests a moment, everything fades out and the game returns to the main
// menu. Half a second after the start a skip prompt (a pointing finger and its ripple) fades in; from then
// on any key, mouse or pad button skips: the prompt goes at once, the titles fade out over 2 s while they
// keep rolling, and the game returns to the menu. The scene change runs through GameStart, whose instance
// is taken on the first frame.
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
} // namespace engine::ui

namespace Vorlo {
class AnimationEntity;
}

namespace Vorlo::Root {
class GameStart;
}

namespace Vorlo::Titles {

class TitleAnimation final : public engine::Component {
public:
    static constexpr float SKIP_AFTER = 0.5f;      // real seconds before a key may skip
    static constexpr float PROMPT_FADE_IN = 1.5f;  // real seconds of the skip prompt's fade in
    static constexpr float PROMPT_FADE_OUT = 0.3f; // real seconds of its fade out on a skip
    static constexpr float SKIP_FADE_OUT = 2.0f;   // real seconds of the titles' fade out on a skip

    // Set by the scene builder.
    engine::ui::CanvasGroup* _titlesGroup{nullptr}; // everything that rolls; faded out at the end
    engine::SceneObject* _titlesTransform{nullptr}; // the column of credits, starting below the screen
    engine::SceneObject* _endPoint{nullptr};        // a sibling of the column: where the column stops
    engine::ui::Image* _fingerImage{nullptr};       // the skip prompt's pointing finger
    engine::ui::Image* _arcImage{nullptr};          // the ripple in front of the finger
    engine::ui::Text* _skipText{nullptr};           // the prompt's words
    AnimationEntity* _fingerAnimation{nullptr};     // the finger's sway, every physics step of the roll
    float rollDuration{40.0f};                      // real seconds from the start to the end point
    float holdDuration{3.0f};                       // real seconds the last line rests at the end
    float fadeOutDuration{2.0f};                    // real seconds of the closing fade

    void ShowTitles(); // marks the titles begun and starts the roll; a second call does nothing

    [[nodiscard]] bool TitlesBegan() const { return _titlesBegan; }
    [[nodiscard]] bool Skipping() const { return _skipping; }
    [[nodiscard]] float TitlesTimer() const { return _titlesTimer; }

    void Validate(engine::Validation& v) const override;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;

private:
    engine::Task TitlesIen();
    engine::Task SkipIen();
    void FadePrompt(float alpha, float duration, float delay);
    void ReturnToMenu(); // once: later calls (a key during the change) do nothing

    bool _titlesBegan{false};
    bool _skipping{false};
    bool _returned{false};    // the change to the menu has been asked for
    float _titlesTimer{0.0f}; // real seconds since the titles began
    engine::TaskHandle _titlesTask;
    Vorlo::Root::GameStart* _gameHandler{nullptr};
};

} // namespace Vorlo::Titles
