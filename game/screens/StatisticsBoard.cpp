/*
 * Turns a PlayerStatistics object, or none, into texts and a bar chart. OnCreate wires the button
 * and calls Show once; the screen is not refreshed afterwards unless Show is called again. The
 * button and Escape meet in Back, where _leaving lets a single scene change through.
 */
#include "game/screens/StatisticsBoard.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shared/Scenes.h"
#include "game/shell/GameStart.h"
#include "game/stats/PlayerStatistics.h"

#include <fmt/format.h>

#include <cmath>

namespace Vorlo {

void StatisticsBoard::Validate(engine::Validation& v) const {
    // All ten texts share one message, so a failure does not tell which of them is unset.
    for (auto* t : {matches, wins, losses, draws, streak, bestStreak, points, fastestWin, trumpWins, emptyNote})
        v.Require(t, "a statistics text");
    v.Require(backButton, "backButton");
}

void StatisticsBoard::OnCreate() {
    _backClick = backButton->onClick.Subscribe([this] { Back(); });
    Show(PlayerStatistics::Current());
}

void StatisticsBoard::OnUpdate() {
    if (GetEngine().GetInput().GetKeyDown(engine::Key::Escape)) Back();
}

void StatisticsBoard::Back() {
    if (_leaving) return;
    _leaving = true;
    if (Root::GameStart* start = Root::GameStart::GetInstance()) start->ChangeScene(Root::Scenes::MENU);
}

std::string StatisticsBoard::Duration(float seconds) {
    // Rounds to whole seconds before splitting, so 59.6 becomes 60 and reads 1:00 rather than
    // 0:60. Negative input counts as 0. For 3729 the parts are 3729 / 3600 = 1, 62 % 60 = 2 and 9,
    // giving 1:02:09.
    const int total = int(std::lround(std::max(0.0f, seconds)));
    if (total >= 3600) return fmt::format("{}:{:02}:{:02}", total / 3600, total / 60 % 60, total % 60);
    return fmt::format("{}:{:02}", total / 60, total % 60);
}

void StatisticsBoard::Show(const PlayerStatistics* stats) {
    // Takes the getter as a member pointer so that the null check stands in one place: without
    // statistics every count reads 0.
    const auto count = [stats](int (PlayerStatistics::*get)() const) { return stats ? (stats->*get)() : 0; };
    matches->SetText(std::to_string(count(&PlayerStatistics::Matches)));
    wins->SetText(std::to_string(count(&PlayerStatistics::Wins)));
    losses->SetText(std::to_string(count(&PlayerStatistics::Losses)));
    draws->SetText(std::to_string(count(&PlayerStatistics::Draws)));
    streak->SetText(std::to_string(count(&PlayerStatistics::Streak)));
    bestStreak->SetText(std::to_string(count(&PlayerStatistics::BestStreak)));
    points->SetText(std::to_string(count(&PlayerStatistics::Points)));
    // Empty without statistics or without a recorded fastest time; the text then shows a dash,
    // since 0:00 would look like a real time.
    const std::optional<float> fastest = stats ? stats->FastestWin() : std::nullopt;
    fastestWin->SetText(fastest ? Duration(*fastest) : "\u2014");
    const std::array<int, 4> byTrump = stats ? stats->TrumpWins() : std::array<int, 4>{};
    // In MastTypes order: hearts, diamonds, clubs, spades.
    trumpWins->SetText(
        fmt::format("\u2665 {}   \u2666 {}   \u2663 {}   \u2660 {}", byTrump[0], byTrump[1], byTrump[2], byTrump[3]));

    const std::vector<PlayerStatistics::Result> history =
        stats ? stats->History() : std::vector<PlayerStatistics::Result>{};
    emptyNote->Object().SetActive(history.empty());
    // The newest result stands at the right end; older places to its left stay empty until played.
    const std::size_t offset = bars.size() > history.size() ? bars.size() - history.size() : 0;
    // With 10 bars and 3 results the offset is 7: bars 0 to 6 are hidden, bar 7 shows history[0]
    // and bar 9 the newest, history[2].
    for (std::size_t i = 0; i < bars.size(); ++i) {
        engine::ui::Image* bar = bars[i];
        auto* rect = bar->Object().GetComponent<engine::ui::RectTransform>();
        if (i < offset) {
            bar->Object().SetActive(false);
            continue;
        }
        // Switched on explicitly because an earlier Show may have hidden this bar.
        bar->Object().SetActive(true);
        const PlayerStatistics::Result r = history[i - offset];
        // The width set in the scene is kept; only the height, pivot and colour depend on the
        // result.
        const float width = rect->SizeDelta().x;
        if (r == PlayerStatistics::Result::Win) {
            // The pivot sits on the middle line, so a pivot at the bar's lower edge makes a win
            // rise from it, one at the upper edge makes a loss hang below, and a centred one lays
            // a draw across it.
            rect->SetPivot({0.5f, 0.0f});
            rect->SetSizeDelta({width, barHeight});
            bar->color = winColor;
        } else if (r == PlayerStatistics::Result::Loss) {
            rect->SetPivot({0.5f, 1.0f});
            rect->SetSizeDelta({width, barHeight});
            bar->color = lossColor;
        } else {
            rect->SetPivot({0.5f, 0.5f});
            rect->SetSizeDelta({width, drawHeight});
            bar->color = drawColor;
        }
    }
}

} // namespace Vorlo
