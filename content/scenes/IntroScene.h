#pragma once
// "IntroScene": the story told before a match when story mode is on. Against the dugout's lamp-lit board
// wall the game's title shows while the lamp comes up; then five dialog boxes fade in one under another,
// each with its own icon bobbing beside its text; then a pointing finger in the lower right corner asks for
// a key, and everything fades slowly to black before the match.
namespace engine {
class Scene;
}

namespace content {

struct IntroSceneLayout {
    static constexpr float BOX_WIDTH = 1240.0f; // reference pixels of a 1080-line screen (1440 wide at 4:3)
    static constexpr float BOX_HEIGHT = 118.0f;
    static constexpr float BOX_GAP = 20.0f;
    static constexpr float COLUMN_TOP = 190.0f; // from the top of the screen to the first box
    static constexpr float ICON_SIZE = 88.0f;
    static constexpr float ICON_COLUMN = 128.0f; // the icon's column at the box's left
    static constexpr float TEXT_RIGHT = 44.0f;
    static constexpr int TEXT_SIZE = 32;
    static constexpr int PROMPT_SIZE = 26;
    static constexpr float PROMPT_MARGIN = 56.0f; // from the right and bottom edges
    // Real seconds each box is read, by its length in the longer languages; the last one is not held.
    static constexpr float DELAYS[5] = {3.6f, 4.0f, 4.6f, 4.8f, 4.0f};
};

void BuildIntroScene(engine::Scene& scene);

} // namespace content
