#pragma once
// "TitleScene": the credits. On a dark ground the column of credits rolls up from below the screen until
// its last line, "Thank you for playing", rests at the centre; the top and bottom of the screen fade the
// lines in and out. A skip prompt with a pointing finger waits in the bottom-right corner.
namespace engine {
class Scene;
}

namespace content {

struct TitleSceneLayout {
    static constexpr float COLUMN_WIDTH = 1500.0f; // reference pixels
    static constexpr float START_BELOW = 40.0f;    // the column's top starts this far below the screen
    static constexpr float ROLL_SPEED = 66.0f;     // reference pixels per second: read at a calm pace
    static constexpr float EDGE_FADE = 190.0f;     // height of the top and bottom fades
};

void BuildTitleScene(engine::Scene& scene);

} // namespace content
