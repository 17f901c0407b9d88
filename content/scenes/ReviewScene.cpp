/*
 * Builds the widgets of the match review and hands them to a ReviewScreen, which fills and
 * arranges them at run time. BuildReviewScene sets up a canvas with one centred area, and
 * everything visible hangs under that area at fixed heights. The cards are made in advance as four
 * rows of slots and the round's lines as empty texts. The review gets pointers to these, together
 * with the steps and colours it needs to lay out a round. No match data is read here.
 */
#include "content/scenes/ReviewScene.h"

#include "content/scenes/LocalisedText.h"
#include "content/scenes/ShellUi.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/review/ReviewScreen.h"

#include <string>

namespace content {

namespace {

using namespace content::shell;
using engine::Color;
using engine::Vector2;
using Layout = ReviewSceneLayout;
using Vorlo::Review::ReviewScreen;

// Row starts its labels in black; the review is given both colours further down, so that it can
// colour a slot by the suit it shows.
const Color CARD_RED{0.72f, 0.16f, 0.14f};
const Color CARD_BLACK{0.12f, 0.11f, 0.10f};

// A row of face-up cards, laid out by the review as a round needs them.
std::vector<ReviewScreen::CardSlot> Row(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                                        int count, float y) {
    // The cards are all created at x = 0, so a row is one stack in the middle until the review
    // moves the rects apart.
    std::vector<ReviewScreen::CardSlot> slots;
    for (int i = 0; i < count; ++i) {
        auto* rect =
            UiCentred(scene, name + std::to_string(i), parent, {0, y}, {Layout::CARD_WIDTH, Layout::CARD_HEIGHT});
        ReviewScreen::CardSlot slot;
        slot.rect = rect;
        slot.face = AddImage(rect->Object(), Color(1, 1, 1), NoteCardTexture());
        // The index in the upper left corner, as on a real card, so that a cover laid over the card leaves it
        // readable; a large pip in the middle.
        auto* label = UiRect(scene, "Index", rect->GetTransform(), {0, 1}, {0, 1}, {0, 1}, {6, -4}, {34, 62});
        slot.label = AddLabel(label->Object(), "", 24, CARD_BLACK, true);
        // Set 8 right and 14 down from the card's middle, away from the index.
        auto* pip =
            UiRect(scene, "Pip", rect->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {8, -14}, {50, 50});
        slot.pip = AddLabel(pip->Object(), "", 40, CARD_BLACK, false);
        slots.push_back(slot);
    }
    return slots;
}

// For words that change with the round: the text starts empty and gets no localisation key, since
// the review writes it.
engine::ui::Text* Line(engine::Scene& scene, engine::Transform& parent, const char* name, float y, int size,
                       const Color& color, bool bold = false) {
    return AddLabel(UiCentred(scene, name, parent, {0, y}, {1600, 44})->Object(), "", size, color, bold);
}

} // namespace

void BuildReviewScene(engine::Scene& scene) {
    engine::Transform& canvas = BuildScreenCanvas(scene, {CentredBox(Layout::SIZE)});
    auto* rootRect = UiCentred(scene, "Review", canvas, {0, 0}, Layout::SIZE);
    engine::Transform& root = rootRect->GetTransform();

    Localise(*AddLabel(UiCentred(scene, "Title", root, {0, 470}, {900, 80})->Object(), "Match review", 52,
                       Palette::BRASS, true),
             "review.title", 0.5f);
    auto* review = scene.CreateObject("ReviewScreen")->AddComponent<ReviewScreen>();
    review->roundLine = Line(scene, root, "RoundLine", 415, 28, Palette::AMBER, true);

    // Headings stay the same for every round, so they carry a key and the review holds no pointer
    // to them. They stand 85 above a row's middle: half a card is 55 and half the heading's box
    // 18, which leaves a gap of 12.
    const auto heading = [&](const char* name, const char* text, const char* key, float y) {
        Localise(*AddLabel(UiCentred(scene, name, root, {0, y}, {700, 36})->Object(), text, 22, Palette::MUTED, true),
                 key);
    };
    heading("SoldierHeading", "THE SOLDIER'S HAND", "review.soldier.hand", Layout::SOLDIER_ROW_Y + 85);
    heading("TableHeading", "THE TABLE AS THE ROUND ENDED", "review.table", Layout::TABLE_ROW_Y + 85);
    heading("PlayerHeading", "YOUR HAND", "review.your.hand", Layout::PLAYER_ROW_Y + 85);
    // A felt under the table's row.
    AddImage(UiCentred(scene, "Felt", root, {0, Layout::TABLE_ROW_Y - 12}, {980, 170})->Object(),
             Color(0.16f, 0.20f, 0.13f, 0.55f));
    review->soldierHand = Row(scene, root, "SoldierCard", Layout::HAND_SLOTS, Layout::SOLDIER_ROW_Y);
    review->attacks = Row(scene, root, "AttackCard", Layout::TABLE_SLOTS, Layout::TABLE_ROW_Y);
    // Made after the attacks, so that a cover is drawn over the card it beats. Both rows start at
    // the same height; coverShift is what sets them apart.
    review->covers = Row(scene, root, "CoverCard", Layout::TABLE_SLOTS, Layout::TABLE_ROW_Y);
    review->playerHand = Row(scene, root, "PlayerCard", Layout::HAND_SLOTS, Layout::PLAYER_ROW_Y);
    // Seventeen cards at the full step of 86 span 16 * 86 + 78 = 1454, within the width of 1500.
    // All 36 would span 3088, so a large hand has to overlap.
    review->handStep = Layout::CARD_WIDTH + 8;
    review->handWidth = 1500;
    // With a cover shifted by 34 a pair is 78 + 34 = 112 wide, so a step of 138 leaves 26 between
    // pairs, and six pairs take 5 * 138 + 112 = 802 of the felt's 980. The shift of 42 down puts a
    // cover's lower edge at -57, level with the felt's.
    review->tableStep = Layout::CARD_WIDTH + 60;
    review->coverShift = {34, -42};
    review->redSuit = CARD_RED;
    review->blackSuit = CARD_BLACK;

    review->attackerLine = Line(scene, root, "AttackerLine", -300, 30, Palette::PAPER, true);
    review->outcomeLine = Line(scene, root, "OutcomeLine", -345, 28, Palette::BRASS);
    review->refillLine = Line(scene, root, "RefillLine", -388, 24, Palette::MUTED);
    // Localise returns the text, so the review gets the same object that carries the key. The note
    // stands at the height of the table's row, in place of the cards.
    review->emptyNote = Localise(*AddLabel(UiCentred(scene, "EmptyNote", root, {0, 40}, {1200, 50})->Object(),
                                           "There is no match to review yet", 30, Palette::MUTED),
                                 "review.none");

    // The arrows either side of the way back.
    const auto arrow = [&](const char* name, bool right, float x) {
        auto* rect = UiCentred(scene, name, root, {x, -465}, {84, 72});
        AddImage(UiCentred(scene, std::string(name) + "Frame", root, {x, -465}, {88, 76})->Object(),
                 Palette::BRASS.WithAlpha(0.3f));
        // The final argument makes this image take the pointer. It sits on the button's own object
        // and is the graphic the button tints.
        auto* face = AddImage(rect->Object(), Color(0.42f, 0.32f, 0.19f), nullptr, true);
        auto* button = rect->Object().AddComponent<engine::ui::Button>();
        button->targetGraphic = face;
        button->colors.normal = Color(0.42f, 0.42f, 0.42f);
        button->colors.highlighted = Color(1.0f, 1.0f, 1.0f);
        button->colors.pressed = Color(0.75f, 0.75f, 0.75f);
        button->colors.disabled = Color(0.25f, 0.25f, 0.25f, 0.6f);
        button->colors.fadeDuration = 0.08f;
        AddImage(UiCentred(scene, "Arrow", rect->GetTransform(), {0, 0}, {34, 34})->Object(), Palette::PAPER,
                 ArrowTexture(right));
        return button;
    };
    review->previousButton = arrow(Layout::PREVIOUS_BUTTON, false, -250);
    review->nextButton = arrow(Layout::NEXT_BUTTON, true, 250);
    // The label uses a key outside the review's own, so a change to that entry in the table
    // changes this button too.
    review->backButton = AddButton(scene, root, Layout::BACK_BUTTON, "Back", "stats.back", {0, -465}, {300, 72});
    Localise(*AddLabel(UiCentred(scene, "KeysHint", root, {0, -520}, {900, 30})->Object(),
                       "\u2190 \u2192  to step through the rounds", 20, Palette::MUTED),
             "review.keys");
}

} // namespace content
