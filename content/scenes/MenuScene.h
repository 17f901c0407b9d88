#pragma once
// "Menu": the main menu. Behind it the dugout at night, the table under its lamp, seen from the entrance by
// a menu camera that sways a little; two trails of the game's cards fall and tumble down the sides of the
// screen in front of it. In the middle the menu's panel: the title, the column of Start, Settings, Statistics,
// Scoreboard, Credits and Quit with the scroll pointer turning towards the button under the pointer, the hints and
// story levers, the volume slider and the language selector; the two links sit in the bottom corners. Every text
// follows the language. The screen fades in from black.
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"

namespace engine {
class Scene;
}

namespace content {

struct MenuSceneLayout {
    static constexpr const char* START_BUTTON = "StartButton";
    static constexpr const char* SCORE_BUTTON = "ScoreButton";
    static constexpr const char* CREDITS_BUTTON = "CreditsButton";
    static constexpr const char* QUIT_BUTTON = "QuitButton";
    static constexpr const char* SETTINGS_BUTTON = "SettingsButton";
    static constexpr const char* STATISTICS_BUTTON = "StatisticsButton";
    static constexpr const char* HINT_LEVER = "HintLever";
    static constexpr const char* STORY_LEVER = "StoryLever";
    static constexpr const char* VOLUME_SLIDER = "VolumeSlider";
    static constexpr const char* DISCORD_LINK = "DiscordLink";
    static constexpr const char* SCOREBOARD_LINK = "ScoreboardLink";
    static constexpr float PANEL_WIDTH = 760.0f; // reference pixels
    static constexpr float PANEL_HEIGHT = 900.0f;
    static constexpr float TITLE_Y = 390.0f;        // the title's centre, from the panel's
    static constexpr float FIRST_BUTTON_Y = 220.0f; // Start; the other five follow BUTTON_STEP apart
    static constexpr float BUTTON_STEP = 61.0f;
    static constexpr float BUTTON_HEIGHT = 52.0f;
    static constexpr int BUTTON_COUNT = 6;
    static constexpr float LEVERS_Y = -250.0f; // the levers' feet
    static constexpr float LEVERS_X = 170.0f;  // either side of the middle
    static constexpr float VOLUME_Y = -326.0f;
    static constexpr float LANGUAGE_Y = -402.0f;
    // The links in the bottom corners (anchorX 0 or 1) and the studio's line between them.
    static constexpr float LINK_Y = 56.0f; // their centres above the screen's bottom
    static constexpr engine::Vector2 LINK_SIZE{320.0f, 56.0f};
    static constexpr float LINK_INSET = 200.0f; // a link's centre from its side of the screen
    static constexpr engine::Vector2 FOOTER_SIZE{760.0f, 40.0f};
    static constexpr engine::ui::FitBox LinkBox(float anchorX) {
        return {{anchorX, 0}, {0.5f, 0.5f}, {anchorX == 0.0f ? LINK_INSET : -LINK_INSET, LINK_Y}, LINK_SIZE};
    }

    // The 3D view: the camera stands by the entrance looking down the table; the trails fall TRAIL_DEPTH in
    // front of it, TRAIL_X to either side, each card falling 1.2 m in TRAIL_SPEED x 1.2 seconds.
    static constexpr engine::Vector3 CAMERA_POSITION{0.0f, 1.48f, -0.95f};
    static constexpr engine::Vector3 CAMERA_EULER{17.0f, 0.0f, 0.0f};
    static constexpr float CAMERA_FIELD_OF_VIEW = 60.0f;
    static constexpr float TRAIL_DEPTH = 0.92f;
    static constexpr float TRAIL_X = 0.6f;
    static constexpr float TRAIL_SPEED = 10.0f;
};

void BuildMenuScene(engine::Scene& scene);

} // namespace content
