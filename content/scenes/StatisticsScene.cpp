/*
 * Builds the statistics screen once: a framed panel with two columns of counts, a chart with one
 * bar per remembered match, and a back button. The builder creates the objects and hands their
 * texts, bar images, colours and bar height to a StatisticsBoard component through its public
 * fields. The figures set here are only placeholders, since no statistics are read apart from the
 * history length, which fixes the number of bars. Positions are offsets from the panel's middle,
 * with y growing upwards.
 */
#include "content/scenes/StatisticsScene.h"

#include "content/scenes/LocalisedText.h"
#include "content/scenes/ShellUi.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/StatisticsBoard.h"
#include "game/stats/PlayerStatistics.h"

#include <string>

namespace content {

namespace {

using namespace content::shell;
using engine::Color;
using engine::Vector2;
using Layout = StatisticsSceneLayout;

const Color LOSS_RED{0.76f, 0.30f, 0.24f};

} // namespace

void BuildStatisticsScene(engine::Scene& scene) {
    // The fit box has the panel's own size, so the two must change together.
    engine::Transform& canvas = BuildScreenCanvas(scene, {CentredBox({Layout::PANEL_WIDTH, Layout::PANEL_HEIGHT})});
    auto* panelRect = UiCentred(scene, "Panel", canvas, {0, 0}, {Layout::PANEL_WIDTH, Layout::PANEL_HEIGHT});
    engine::Transform& panel = panelRect->GetTransform();
    AddImage(UiStretch(scene, "Border", panel)->Object(), Palette::BRASS.WithAlpha(0.35f));
    // Stretched over the panel but 4 smaller each way, the face leaves a border 2 wide on every
    // side.
    AddImage(UiRect(scene, "Face", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-4, -4})->Object(), Palette::PANEL);

    const float top = Layout::PANEL_HEIGHT * 0.5f;
    Localise(*AddLabel(UiCentred(scene, "Title", panel, {0, top - 80}, {900, 90})->Object(), "Statistics", 58,
                       Palette::BRASS, true),
             "stats.title", 0.5f);
    AddImage(UiCentred(scene, "Rule", panel, {0, top - 135}, {380, 2})->Object(), Palette::BRASS.WithAlpha(0.5f));

    auto* board = scene.CreateObject("StatisticsBoard")->AddComponent<Vorlo::StatisticsBoard>();
    // A row: its name on the left of the column, its value on the right.
    const auto row = [&](const char* name, const char* label, const char* key, int column, int index) {
        // Column 0 is the left one and any other number means the right one. The left column is
        // centred on -285 and spans -535 to -35.
        const float x = (column == 0 ? -1.0f : 1.0f) * Layout::COLUMN_X;
        const float y = Layout::FIRST_ROW_Y - float(index) * Layout::ROW_HEIGHT;
        // Label and value boxes are each 420 wide and shifted 40 apart from the centre, so
        // together they fill the 500 of the column. They overlap in the middle, which leaves a
        // long label and a long value able to meet there.
        auto* labelRect =
            UiCentred(scene, std::string(name) + "Label", panel, {x - 40, y}, {Layout::COLUMN_WIDTH - 80, 50});
        Localise(*AddLabel(labelRect->Object(), label, 30, Palette::PAPER, false, engine::HorizontalAlignment::Left),
                 key);
        auto* valueRect =
            UiCentred(scene, std::string(name) + "Value", panel, {x + 40, y}, {Layout::COLUMN_WIDTH - 80, 50});
        AddImage(UiCentred(scene, std::string(name) + "Line", panel, {x, y - 26}, {Layout::COLUMN_WIDTH, 1})->Object(),
                 Palette::BRASS.WithAlpha(0.18f));
        // Only the value's text goes back to the board; the label is already bound to its
        // localisation key.
        return AddLabel(valueRect->Object(), "0", 32, Palette::BRASS, true, engine::HorizontalAlignment::Right);
    };
    // The left column uses indices 0 to 4, from y 220 down to -12. The right one stops at 2
    // because the trump heading and counts below are placed by hand at 3 and 4, so another
    // right-hand row would land on them.
    board->matches = row("Matches", "Matches", "stats.matches", 0, 0);
    board->wins = row("Wins", "Wins", "stats.wins", 0, 1);
    board->losses = row("Losses", "Losses", "stats.losses", 0, 2);
    board->draws = row("Draws", "Draws", "stats.draws", 0, 3);
    board->points = row("Points", "Points", "stats.points", 0, 4);
    board->streak = row("Streak", "Current streak", "stats.streak", 1, 0);
    board->bestStreak = row("BestStreak", "Best streak", "stats.best", 1, 1);
    board->fastestWin = row("FastestWin", "Fastest win", "stats.fastest", 1, 2);
    // The trump suits take a row of their own under the heading: four suits and their counts.
    Localise(*AddLabel(UiCentred(scene, "TrumpsLabel", panel,
                                 {Layout::COLUMN_X - 40, Layout::FIRST_ROW_Y - 3 * Layout::ROW_HEIGHT},
                                 {Layout::COLUMN_WIDTH - 80, 50})
                           ->Object(),
                       "Wins by trump suit", 30, Palette::PAPER, false, engine::HorizontalAlignment::Left),
             "stats.trumps");
    board->trumpWins =
        AddLabel(UiCentred(scene, "TrumpsValue", panel,
                           {Layout::COLUMN_X, Layout::FIRST_ROW_Y - 4 * Layout::ROW_HEIGHT}, {Layout::COLUMN_WIDTH, 50})
                     ->Object(),
                 "", 32, Palette::BRASS, true, engine::HorizontalAlignment::Right);

    // The chart: a win rises above the line, a loss hangs below it, a draw is a mark on it; newest right.
    const float chartWidth = Layout::BAR_STEP * float(Vorlo::PlayerStatistics::HISTORY);
    // With the middle line at -185 the heading is centred on -101; its lower edge at -121 stays 16
    // above a bar reaching the full 48.
    Localise(*AddLabel(UiCentred(scene, "ChartHeading", panel, {0, Layout::CHART_Y + Layout::BAR_HEIGHT + 36},
                                 {chartWidth, 40})
                           ->Object(),
                       "The last 50 matches", 24, Palette::AMBER, true),
             "stats.last");
    AddImage(UiCentred(scene, "ChartLine", panel, {0, Layout::CHART_Y}, {chartWidth + 20, 2})->Object(),
             Palette::MUTED.WithAlpha(0.6f));
    for (int i = 0; i < Vorlo::PlayerStatistics::HISTORY; ++i) {
        // The half step centres each bar in its slot: with 50 bars the first is at -465.5 and the
        // last at 465.5.
        const float x = -chartWidth * 0.5f + Layout::BAR_STEP * (float(i) + 0.5f);
        auto* bar = UiCentred(scene, "Bar" + std::to_string(i), panel, {x, Layout::CHART_Y}, {Layout::BAR_WIDTH, 1});
        // Pushed from left to right, so an index in the list is also the slot's place in the
        // chart.
        board->bars.push_back(AddImage(bar->Object(), Palette::BRASS));
    }
    board->barHeight = Layout::BAR_HEIGHT;
    board->winColor = Palette::BRASS;
    board->lossColor = LOSS_RED;
    board->drawColor = Palette::MUTED;
    board->emptyNote =
        Localise(*AddLabel(UiCentred(scene, "EmptyNote", panel, {0, Layout::CHART_Y + 30}, {chartWidth, 44})->Object(),
                           "No matches played yet", 26, Palette::MUTED),
                 "stats.empty");
    board->backButton =
        AddButton(scene, panel, Layout::BACK_BUTTON, "Back", "stats.back", {0, Layout::BACK_Y}, {300, 72});
}

} // namespace content
