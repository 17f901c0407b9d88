/*
 * Builds the hint panel's object tree on a canvas of its own and wires it to the components that
 * run it. One HintManager sits on the canvas object and is handed the panel's group, the text and
 * the card picture; a HintContinuePrompt on the prompt's object points back to that manager.
 * Nothing moves or shows here: the group starts at zero alpha and the text empty, and changing
 * them is left to those components.
 */
#include "content/scenes/HintPanel.h"

#include "content/scenes/LocalisedText.h"
#include "content/scenes/ShellUi.h"
#include "content/scenes/TableHud.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/tutorial/HintContinuePrompt.h"
#include "game/tutorial/HintManager.h"

#include <cmath>

namespace content {

namespace {
using namespace content::shell;
using engine::Vector2;
using Layout = HintPanelLayout;
} // namespace

Vorlo::HintManager* BuildHintPanel(engine::Scene& scene) {
    engine::SceneObject* canvas = scene.CreateObject("HintCanvas");
    auto* hintCanvas = canvas->AddComponent<engine::ui::Canvas>();
    hintCanvas->sortOrder = Layout::CANVAS_ORDER;
    // The rectangle passed here repeats the anchors, offset and size given to HintPanel below, so
    // a change to one has to be made to the other.
    FollowUiScale(*hintCanvas, {{{0.5f, 1}, {0.5f, 1}, {0, -Layout::TOP_MARGIN}, {Layout::WIDTH, Layout::HEIGHT}}});
    auto* manager = canvas->AddComponent<Vorlo::HintManager>();

    // The panel hangs from the top edge; it never takes the pointer (a key or a click anywhere reads on).
    auto* panelRect = UiRect(scene, "HintPanel", canvas->GetTransform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                             {0, -Layout::TOP_MARGIN}, {Layout::WIDTH, Layout::HEIGHT});
    auto* group = panelRect->Object().AddComponent<engine::ui::CanvasGroup>();
    group->alpha = 0.0f;
    group->interactable = false;
    group->blocksRaycasts = false;
    engine::Transform& panel = panelRect->GetTransform();
    // Frame fills the panel and Face, made after it and so drawn over it, is 4 smaller each way: 2
    // pixels of brass stay visible along every edge.
    AddImage(UiStretch(scene, "Frame", panel)->Object(), Palette::BRASS.WithAlpha(0.45f));
    AddImage(UiRect(scene, "Face", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-4, -4})->Object(),
             Palette::PANEL.WithAlpha(0.95f));
    AddImage(
        UiRect(scene, "Rule", panel, {0, 0}, {0, 1}, {0.5f, 0.5f}, {Layout::TEXT_LEFT - 22.0f, 0}, {2, -40})->Object(),
        Palette::BRASS.WithAlpha(0.35f));

    // The card beside the text, a hint's mark on it. Its sway drifts it up by up to twice the amplitude's
    // reach, so it starts that reach below the middle and sways about the middle.
    const float reach = Layout::SWAY_AMPLITUDE * 1.08f / (Layout::SWAY_FREQUENCY * 0.02f);
    // The column left of the rule is 150 - 22 = 128 wide, so the card's middle is at 64. The reach
    // is 0.22 * 1.08 / (2.4 * 0.02) = 4.95, which puts the card about 5 pixels low at the start.
    auto* cardRect = UiRect(scene, "HintCard", panel, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f},
                            {(Layout::TEXT_LEFT - 22.0f) * 0.5f, -reach}, {Layout::CARD_WIDTH, Layout::CARD_HEIGHT});
    engine::ui::Image* card = AddImage(cardRect->Object(), Palette::PAPER, NoteCardTexture());
    AddLabel(UiStretch(scene, "Mark", cardRect->GetTransform())->Object(), "?", 54, Palette::SUIT_RED, true);

    // With stretched anchors the size is what is taken off the panel: 1180 - 190 = 990 wide and
    // 196 - 64 = 132 high, its top left corner 150 in and 24 down.
    auto* textRect = UiRect(scene, "HintText", panel, {0, 0}, {1, 1}, {0, 1}, {Layout::TEXT_LEFT, -Layout::TEXT_TOP},
                            {-(Layout::TEXT_LEFT + Layout::TEXT_RIGHT), -(Layout::TEXT_TOP + Layout::TEXT_BOTTOM)});
    engine::ui::Text* text =
        AddLabel(textRect->Object(), "", Layout::TEXT_SIZE, Palette::PAPER, false, engine::HorizontalAlignment::Left);
    text->SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    text->SetWrap(true);
    text->SetLineSpacing(1.08f);
    text->SetLanguage(""); // the language shown
    text->SetBestFit(true, 18);

    // The prompt stands 8 above the panel's bottom and is 30 high, so it ends at 38, just inside
    // the 40 that TEXT_BOTTOM keeps free of hint text.
    auto* promptRect =
        UiRect(scene, "HintPrompt", panel, {1, 0}, {1, 0}, {1, 0}, {-Layout::TEXT_RIGHT + 10.0f, 8}, {520, 30});
    engine::ui::Text* promptText =
        Localise(*AddLabel(promptRect->Object(), "Press any key", Layout::PROMPT_SIZE, Palette::AMBER.WithAlpha(0.0f),
                           false, engine::HorizontalAlignment::Right),
                 "tutorial.continue");
    // With a controller connected, its south button beside the prompt: any of its buttons moves on too.
    BuildPadGlyph(scene, promptRect->GetTransform(), engine::GamepadButton::South, 1.0f, 0.5f, 24.0f, 34.0f,
                  promptText);
    auto* prompt = promptRect->Object().AddComponent<Vorlo::HintContinuePrompt>();
    prompt->_hintManager = manager;
    prompt->_text = promptText;

    manager->_hintGroup = group;
    manager->_hintText = text;
    manager->_hintImage = card;
    manager->_delayBetweenHints = Layout::DELAY_BETWEEN_HINTS;
    // These must stay the same two constants the card's starting offset was worked out from, or
    // the sway is no longer centred on the column.
    manager->_sinusAmplitude = Layout::SWAY_AMPLITUDE;
    manager->_sinusFrequency = Layout::SWAY_FREQUENCY;
    return manager;
}

} // namespace content
