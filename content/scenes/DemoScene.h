#pragma once
// "Demo": what the renderer can do, in one look. A lamp-lit wooden table in a dark, foggy room; a fan of
// cards lying on it (faces over their coplanar backs); a flickering electric lamp with a glowing bulb; a
// candle whose flame is a particle system; and a UI panel with one line in each of the game's twelve
// languages.
#include "engine/core/Math.h"

#include <array>
#include <string_view>

namespace engine {
class Scene;
}

namespace content {

inline constexpr const char* DEMO_SCENE = "Demo";

struct DemoLine {
    std::string_view language; // the tag that picks the fonts
    std::string_view text;
};

// English, Russian, Ukrainian, Polish, German, French, Spanish, Portuguese, Italian, Chinese, Japanese, Korean.
[[nodiscard]] const std::array<DemoLine, 12>& DemoLines();

// Where the builder puts things, for tests that look at the picture.
struct DemoLayout {
    static constexpr int CARD_COUNT = 5;
    static constexpr int FACE_ORDER = 50; // the first card's face; the next one's is one higher
    static constexpr int BACK_ORDER = 39;
    static constexpr float LINE_HEIGHT = 44.0f; // reference pixels between two lines of the panel
    static constexpr int FONT_SIZE = 28;
};

void BuildDemoScene(engine::Scene& scene);

} // namespace content
