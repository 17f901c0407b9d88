#pragma once
// The settings panel as any menu shows it: a dark card-table plate over a dimmed screen, on a canvas of its
// own above the scene's others, with the title, one row per setting (its name on the left, its value on a
// button on the right that steps it on; the focused row marked by a brass bar), the language selector and
// a Back button. Hidden until its SettingsMenu is opened; every text follows the language.
namespace engine {
class Scene;
}

namespace Vorlo::Options {
class SettingsMenu;
}

namespace content {

struct SettingsPanelLayout {
    static constexpr const char* ROOT = "SettingsPanel";
    static constexpr int CANVAS_ORDER = 40;       // over a menu, a pause menu and the table's screens
    static constexpr float PANEL_WIDTH = 1000.0f; // reference pixels of a 1080-line screen
    static constexpr float PANEL_HEIGHT = 950.0f;
    static constexpr float TITLE_Y = 420.0f; // centres, from the panel's
    static constexpr float FIRST_ROW_Y = 335.0f;
    static constexpr float ROW_STEP = 60.0f;
    static constexpr float ROW_WIDTH = 860.0f;
    static constexpr float ROW_HEIGHT = 54.0f;
    static constexpr float VALUE_WIDTH = 300.0f; // the value button, at the row's right end
    static constexpr float BACK_Y = -405.0f;
    static constexpr float BACK_WIDTH = 360.0f;
    static constexpr float BACK_HEIGHT = 68.0f;
    static constexpr int TITLE_SIZE = 50;
    static constexpr int LABEL_SIZE = 28;
};

inline constexpr const char* SETTINGS_SCENE = "Settings"; // the panel alone, open (durak --scene Settings)

// The panel on `scene`, closed. A menu opens it with SettingsMenu::Open and hears SettingsMenu::Closed.
Vorlo::Options::SettingsMenu* BuildSettingsPanel(engine::Scene& scene);
// A preview: the panel open over the menu's dark ground, its Back leading nowhere.
void BuildSettingsScene(engine::Scene& scene);

} // namespace content
