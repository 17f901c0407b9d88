#pragma once
// The gameplay scene's hint panel: a plate across the top of the screen, clear of the table and the hand,
// in the menu's colours, with a small playing card on its left that sways while a hint is read, the hint's
// text typed out beside it, and a "press any key" line in its lower right corner that shows once a key
// would move on. It is drawn over everything of the match, the start cover included, so the first hint can
// be read while the dugout fades in. The HintManager on its canvas runs it.
namespace engine {
class Scene;
}

namespace Vorlo {
class HintManager;
}

namespace content {

struct HintPanelLayout {
    static constexpr int CANVAS_ORDER = 25; // over the start cover (20) and the result screen (10)
    static constexpr float WIDTH = 1180.0f; // reference pixels of a 1080-line screen
    static constexpr float HEIGHT = 196.0f;
    static constexpr float TOP_MARGIN = 34.0f; // from the top of the screen
    static constexpr float CARD_WIDTH = 84.0f; // the swaying card picture
    static constexpr float CARD_HEIGHT = 112.0f;
    static constexpr float TEXT_LEFT = 150.0f; // the text's box, from the panel's left edge
    static constexpr float TEXT_RIGHT = 40.0f; // and right edge
    static constexpr float TEXT_TOP = 24.0f;
    static constexpr float TEXT_BOTTOM = 40.0f; // room for the prompt below the text
    static constexpr int TEXT_SIZE = 31;
    static constexpr int PROMPT_SIZE = 20;
    static constexpr float DELAY_BETWEEN_HINTS = 1.2f; // real seconds a hint shows before a key moves on
    static constexpr float SWAY_AMPLITUDE = 0.22f;     // the card's sway: about 10 pixels and 4 degrees
    static constexpr float SWAY_FREQUENCY = 2.4f;      // radians per second
};

Vorlo::HintManager* BuildHintPanel(engine::Scene& scene);

} // namespace content
