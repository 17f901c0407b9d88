#pragma once
// The statistics screen: fills its texts and its chart of the last results from the stored statistics when
// it opens, and leads back to the menu with its button or Escape. With no statistics loaded (a tool, a test)
// it shows the counts of a first start.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

namespace Vorlo {

class PlayerStatistics;

class StatisticsBoard final : public engine::Component {
public:
    // Set by the scene builder.
    engine::ui::Text* matches{nullptr};
    engine::ui::Text* wins{nullptr};
    engine::ui::Text* losses{nullptr};
    engine::ui::Text* draws{nullptr};
    engine::ui::Text* streak{nullptr};
    engine::ui::Text* bestStreak{nullptr};
    engine::ui::Text* points{nullptr};
    engine::ui::Text* fastestWin{nullptr};
    engine::ui::Text* trumpWins{nullptr};
    std::vector<engine::ui::Image*> bars; // one per kept result, oldest left; pivot at the chart's middle line
    engine::ui::Text* emptyNote{nullptr}; // shown while no match has been played
    engine::ui::Button* backButton{nullptr};
    float barHeight{50.0f}; // reference pixels of a win's bar above the line (a loss's below)
    float drawHeight{8.0f}; // a draw's mark, on the line
    engine::Color winColor;
    engine::Color lossColor;
    engine::Color drawColor;

    void Show(const PlayerStatistics* stats); // fills the screen from stats (null: a first start)
    void Back();                              // to the menu

    [[nodiscard]] static std::string Duration(float seconds); // "4:07", "1:02:09"

    void Validate(engine::Validation& v) const override;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    engine::Subscription _backClick;
    bool _leaving{false};
};

} // namespace Vorlo
