#pragma once
// "Menu": the stand-in main menu. A dark, vignetted screen with a card-table panel in the middle: the
// game's title, the four suits, and the Start, Credits and Quit buttons, which light up under the pointer.
namespace engine {
class Scene;
}

namespace content {

struct MenuSceneLayout {
    static constexpr const char* START_BUTTON = "StartButton";
    static constexpr const char* CREDITS_BUTTON = "CreditsButton";
    static constexpr const char* QUIT_BUTTON = "QuitButton";
    static constexpr float PANEL_WIDTH = 840.0f; // reference pixels
    static constexpr float PANEL_HEIGHT = 650.0f;
    static constexpr float BUTTON_WIDTH = 440.0f;
    static constexpr float BUTTON_HEIGHT = 76.0f;
};

void BuildMenuScene(engine::Scene& scene);

} // namespace content
