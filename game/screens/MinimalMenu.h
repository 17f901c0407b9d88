#pragma once
// The main menu until the full one is built: start a match, watch the credits, or quit. The panel fades in
// from the second frame on (the scene change that loaded the menu kills every tween right after the first). Start plays
// the card sound and leads to the story intro when story mode is on (and the game has an intro scene), otherwise
// straight to the match; Credits leads to the titles. Leaving fades the panel out before the scene change, and once the
// player has chosen to leave every button does nothing, so a double click never starts two scene changes.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tasks/Task.h"

#include <string>

namespace engine::ui {
class Button;
class CanvasGroup;
} // namespace engine::ui

namespace Vorlo::Options {
class SettingsMenu;
}

namespace Vorlo {

class MinimalMenu final : public engine::Component {
public:
    static constexpr float FADE_IN = 0.6f;   // real seconds of the panel's fade in
    static constexpr float FADE_OUT = 0.35f; // real seconds of its fade out before a scene change

    // Set by the scene builder.
    engine::ui::CanvasGroup* panel{nullptr};
    engine::ui::Button* startButton{nullptr};
    engine::ui::Button* creditsButton{nullptr};
    engine::ui::Button* quitButton{nullptr};
    engine::ui::Button* settingsButton{nullptr}; // opens the settings panel in the menu's place (optional)
    Options::SettingsMenu* settings{nullptr};

    void StartGame();   // "出牌", then the intro or the match
    void ShowCredits(); // the titles
    void Quit();        // asks the application to end

    [[nodiscard]] bool Leaving() const { return _leaving; }
    [[nodiscard]] static std::string StartScene(); // where Start leads with the current settings

    void Validate(engine::Validation& v) const override;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Task FadeInIen();
    void Leave(const std::string& scene);
    engine::Task LeaveIen(std::string scene);

    bool _leaving{false};
    engine::Subscription _startClick;
    engine::Subscription _creditsClick;
    engine::Subscription _quitClick;
    engine::Subscription _settingsClick;
    engine::Subscription _settingsClosed;
};

} // namespace Vorlo
