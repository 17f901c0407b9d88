#pragma once
// The gameplay scene's holder of the gamepad actions and its on-screen cancel button: a small plate in the
// lower right corner that says how to put a held card back. The table input shows it while the player
// holds a card and hides it once the card is laid or dropped back.
class GamepadInput;

namespace engine {
class Scene;
}

namespace content {

struct TableHudLayout {
    static constexpr const char* CANCEL_TEXT = "Right click: put the card back";
    static constexpr float CANCEL_WIDTH = 470.0f; // reference pixels of a 1080-line screen
    static constexpr float CANCEL_HEIGHT = 58.0f;
    static constexpr float MARGIN = 36.0f; // from the screen's right and bottom edges
};

GamepadInput* BuildTableHud(engine::Scene& scene);

} // namespace content
