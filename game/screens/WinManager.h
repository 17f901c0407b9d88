#pragma once
// The result screen. Without the story a panel fades in with the win, loss or draw title and two buttons
// (back to the menu, play again). With the story a won match ends with the soldier's death; after the title
// has shown for a while a pointing finger asks for any key, which leads to the credits. A draw (both hands
// emptied at once: nobody is the fool) has its own title and takes no points; with the story the soldier
// lives, the story has not ended, and the key leads back to the menu. Every wait and fade here runs in real
// time. The story setting is read once, as the screen opens: it picks the form, and the scene holds both.
//
// Timeline (real seconds after Win, Lose or Draw):
//   no story:    titles switched 0.5, panel fades 0.5-2.0, texts fade in 2.0-3.0, then a button leaves
//   story, win:  titles 0, panel at once, texts 0-1, prompt from 5 (fades in over 1.5), any key: credits
//   story, loss: titles 0, panel at once, texts 13.497-14.497, prompt from 15.997, any key: credits
//   story, draw: titles 0, panel at once, texts 0-1, prompt from 2.5, any key: the menu
#include "engine/core/Component.h"
#include "game/stats/PlayerStatistics.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
} // namespace engine::ui

namespace Vorlo {
class AnimationEntity;
}

namespace Vorlo::Root::Durak {

class WinManager final : public engine::Component {
public:
    static constexpr float POPUP_DELAY = 0.5f;
    static constexpr float PANEL_FADE_TIME = 1.5f;
    static constexpr float TEXT_FADE_TIME = 1.0f;
    static constexpr float STORY_LOSS_WAIT = 13.497f; // the soldier's scene before the loss texts
    static constexpr float STORY_WIN_PROMPT_WAIT = 5.0f;
    static constexpr float STORY_LOSS_PROMPT_WAIT = 2.5f;
    static constexpr float STORY_DRAW_PROMPT_WAIT = 2.5f; // no soldier's scene to watch: the prompt comes soon
    static constexpr float PROMPT_FADE_IN_TIME = 1.5f;
    static constexpr float PROMPT_FADE_OUT_TIME = 0.3f;
    static constexpr float LEAVE_WAIT = 1.0f;
    static constexpr int LOSS_POINTS = -25;

    // Set by the scene builder.
    engine::ui::CanvasGroup* _group{nullptr};  // the whole result screen
    std::vector<engine::ui::Text*> _lowerText; // the lower block (button labels and the like)
    std::vector<engine::ui::Text*> _winText;   // shown after a win; the first one fades in
    std::vector<engine::ui::Text*> _loseText;  // shown after a loss; the first one fades in
    std::vector<engine::ui::Text*> _drawText;  // shown after a draw; the first one fades in
    engine::ui::Image* _arcImage{nullptr};     // the story form's prompt
    engine::ui::Image* _fingerImage{nullptr};
    AnimationEntity* _fingerAnimate{nullptr};      // sways the finger while the prompt waits
    std::vector<engine::SceneObject*> _choiceForm; // shown only without the story (the buttons and the like)
    std::vector<engine::SceneObject*> _storyForm;  // shown only with the story

    void Win();
    void Lose();
    void Draw(); // nobody is the fool
    void MenuButtonPressed();
    void RestartButtonPressed();
    void ReviewButtonPressed(); // the match just ended, round by round

    [[nodiscard]] bool FingerShown() const { return _fingerShown; }
    [[nodiscard]] bool IsLeaving() const { return _isTranslate; }
    [[nodiscard]] const std::string& RequestedScene() const { return _requestedScene; } // empty until it leaves

    void Validate(engine::Validation& v) const override;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    enum class Outcome { Win, Loss, Draw };

    engine::Task ShowPopup(Outcome outcome, float delay);
    engine::Task FadeToScene(std::string scene);
    void ShowForm(bool story);
    void AppearAllText();
    void FadeAllText();
    void ChangeScene(const std::string& scene);
    void RecordStatistics(PlayerStatistics::Result result, int points); // into the stored statistics, if loaded

    bool _isTranslate{false};      // a scene change has begun: the buttons do nothing
    bool _fingerShown{false};      // the prompt shows and waits for a key
    bool _skipAllTriggered{false}; // a key went down while the prompt showed
    std::string _requestedScene;   // the scene this screen asked for
    double _matchStart{0.0};       // scaled seconds when the match's scene began
};

} // namespace Vorlo::Root::Durak
