#pragma once
// The statistics screen ("Statistics"): the player's counts across runs and a chart of the last 50 results,
// on the menu's dark ground, with a button back to the menu.
namespace engine {
class Scene;
}

namespace content {

struct StatisticsSceneLayout final {
    static constexpr float PANEL_WIDTH = 1180.0f;
    static constexpr float PANEL_HEIGHT = 860.0f;
    static constexpr float ROW_HEIGHT = 58.0f;
    static constexpr float FIRST_ROW_Y = 220.0f; // from the panel's middle
    static constexpr float COLUMN_X = 285.0f;    // each column's middle, either side of the panel's middle
    static constexpr float COLUMN_WIDTH = 500.0f;
    static constexpr float CHART_Y = -185.0f; // the chart's middle line
    static constexpr float BAR_WIDTH = 14.0f;
    static constexpr float BAR_STEP = 19.0f; // 50 bars: 950 reference pixels
    static constexpr float BAR_HEIGHT = 48.0f;
    static constexpr float BACK_Y = -355.0f;
    static constexpr const char* BACK_BUTTON = "BackButton";
};

void BuildStatisticsScene(engine::Scene& scene);

} // namespace content
