#pragma once
// The pause menu of a match (GameMenuManager): a dark backdrop over the table, and a panel that slides down
// into the middle of the screen with the word "Paused", Resume, Settings and Main menu with the pointer that
// turns towards the button under the pointer, two levers showing whether hints and story mode are on, the volume
// slider and the language selector. It draws over everything of the match, the direct hit's black-out and
// the opening's cover included, and leaving for the main menu fades the screen to black. Settings opens the
// settings panel (content/scenes/SettingsPanel.h) in the pause panel's place.
namespace engine {
class Scene;
}

namespace Vorlo {
class GameMenuManager;
class HintManager;
} // namespace Vorlo

namespace content {

struct PauseMenuLayout {
    static constexpr const char* RESUME_BUTTON = "ResumeButton";
    static constexpr const char* SETTINGS_BUTTON = "PauseSettingsButton";
    static constexpr const char* EXIT_BUTTON = "PauseExitButton";
    static constexpr const char* PANEL = "PausePanel";
    static constexpr int CANVAS_ORDER = 25;      // over the result (10), the black-out (15) and the start cover (20)
    static constexpr float PANEL_WIDTH = 680.0f; // reference pixels
    static constexpr float PANEL_HEIGHT = 700.0f;
    static constexpr float HIDDEN_Y = 1100.0f;      // the panel rests this far above the middle while closed
    static constexpr float OPEN_TIME = 0.45f;       // real seconds of the slide either way
    static constexpr float FIRST_BUTTON_Y = 190.0f; // Resume; Settings and Main menu follow BUTTON_STEP apart
    static constexpr float BUTTON_STEP = 68.0f;
    static constexpr float BUTTON_HEIGHT = 58.0f;
};

Vorlo::GameMenuManager* BuildPauseMenu(engine::Scene& scene, Vorlo::HintManager& hints);

} // namespace content
