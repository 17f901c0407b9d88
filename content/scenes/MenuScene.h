#pragma once
// "Menu": the stand-in main menu. A dark, vignetted screen with a card-table panel in the middle: the
// game's title, the four suits, the Start, Settings, Credits and Quit buttons, which light up under the pointer, and
// the language selector under them. Every text follows the language.
namespace engine {
class Scene;
}

namespace content {

struct MenuSceneLayout {
    static constexpr const char* START_BUTTON = "StartButton";
    static constexpr const char* CREDITS_BUTTON = "CreditsButton";
    static constexpr const char* QUIT_BUTTON = "QuitButton";
    static constexpr const char* SETTINGS_BUTTON = "SettingsButton";
    static constexpr float PANEL_WIDTH = 840.0f; // reference pixels
    static constexpr float PANEL_HEIGHT = 780.0f;
    static constexpr float TITLE_Y = 302.0f;       // the title's centre, from the panel's
    static constexpr float FIRST_BUTTON_Y = 80.0f; // Start; Settings, Credits and Quit follow BUTTON_STEP apart
    static constexpr float BUTTON_STEP = 88.0f;
    static constexpr float LANGUAGE_Y = -310.0f; // the language selector
    static constexpr float BUTTON_WIDTH = 440.0f;
    static constexpr float BUTTON_HEIGHT = 76.0f;
};

void BuildMenuScene(engine::Scene& scene);

} // namespace content
