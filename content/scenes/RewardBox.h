#pragma once
// The reward box: its manager, which lives for the whole run, and the form the publisher's SDK asks for
// (answer "1001"). The form dims the screen and shows, on a plate in the menu's colours, a supply crate,
// a bar that fills as the player keeps pressing the Open button, and a line saying so. It is built hidden
// and never shows on the desktop, whose publisher does not answer.
namespace engine {
class Scene;
}

namespace content {

struct RewardBoxLayout {
    static constexpr int CANVAS_ORDER = 100; // over everything of every scene
    static constexpr float PLATE_WIDTH = 760.0f;
    static constexpr float PLATE_HEIGHT = 620.0f;
    static constexpr float CRATE_SIZE = 250.0f;
    static constexpr float BAR_WIDTH = 560.0f;
    static constexpr float BAR_HEIGHT = 26.0f;
    static constexpr float BUTTON_WIDTH = 320.0f;
    static constexpr float BUTTON_HEIGHT = 78.0f;
};

// Adds the manager and its hidden form to the scene; a copy in a later scene removes itself.
void AddRewardBox(engine::Scene& scene);

} // namespace content
