#pragma once
// The gameplay scene's result screen: a darkened screen with a panel in the menu's colours, the win, loss
// or draw title, a row of suits and a rule, the Menu and Replay buttons, and the story form's prompt (a
// pointing finger under a ripple). The WinManager on its canvas runs it; every text starts transparent
// and is faded in by it.
//
// With story mode on, the match ends in the credits and not with a choice, and the screen shows at once
// over the soldier's last scene: a lighter backdrop, and no buttons or plate behind the words. Both forms
// are built; the result screen shows the one the story setting asks for as it opens.
namespace engine {
class Scene;
}

namespace Vorlo::Root::Durak {
class WinManager;
}

namespace content {

// The texts are the localisation table's under their keys; the English ones stand until the table fills them.
struct ResultScreenLayout {
    static constexpr const char* WIN_TITLE = "You won";
    static constexpr const char* LOSE_TITLE = "You are the fool";
    static constexpr const char* DRAW_TITLE = "Nobody is the fool"; // both hands emptied at once
    static constexpr const char* MENU_LABEL = "Menu";
    static constexpr const char* REPLAY_LABEL = "Replay";
    static constexpr const char* REVIEW_LABEL = "Review";
    static constexpr const char* WIN_KEY = "result.win";
    static constexpr const char* LOSE_KEY = "result.lose";
    static constexpr const char* DRAW_KEY = "result.draw";
    static constexpr const char* MENU_KEY = "result.menu";
    static constexpr const char* REPLAY_KEY = "result.replay";
    static constexpr const char* REVIEW_KEY = "result.review";
    static constexpr float PANEL_WIDTH = 860.0f; // reference pixels of a 1080-line screen
    static constexpr float PANEL_HEIGHT = 470.0f;
    static constexpr float BUTTON_WIDTH = 250.0f; // three in a row: menu, review, replay
    static constexpr float BUTTON_GAP = 24.0f;
    static constexpr float BUTTON_HEIGHT = 76.0f;
};

[[nodiscard]] Vorlo::Root::Durak::WinManager* BuildResultScreen(engine::Scene& scene);

} // namespace content
