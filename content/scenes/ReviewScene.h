#pragma once
// The review of the last match ("Review"): round by round, both hands face up, the table as the round
// ended, and what happened, on the menu's dark ground, with arrows to step and a button back to the menu.
#include "engine/core/Math.h"

namespace engine {
class Scene;
}

namespace content {

struct ReviewSceneLayout final {
    static constexpr engine::Vector2 SIZE{1800.0f, 1040.0f}; // the review's area, reference pixels
    static constexpr float CARD_WIDTH = 78.0f;
    static constexpr float CARD_HEIGHT = 110.0f;
    static constexpr int HAND_SLOTS = 36; // a hand never holds more than the deck
    static constexpr int TABLE_SLOTS = 6; // attacks in a round
    static constexpr float SOLDIER_ROW_Y = 250.0f;
    static constexpr float TABLE_ROW_Y = 40.0f;
    static constexpr float PLAYER_ROW_Y = -190.0f;
    static constexpr const char* PREVIOUS_BUTTON = "PreviousRound";
    static constexpr const char* NEXT_BUTTON = "NextRound";
    static constexpr const char* BACK_BUTTON = "BackButton";
};

void BuildReviewScene(engine::Scene& scene);

} // namespace content
