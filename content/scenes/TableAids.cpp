#include "content/scenes/TableAids.h"

#include "content/scenes/MatchRig.h"
#include "content/scenes/ShellUi.h"
#include "content/scenes/TableHud.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/input/PadPrompts.h"
#include "game/input/PadTableFocus.h"
#include "game/match/CardDealerManager.h"
#include "game/options/CardFaceRestyle.h"
#include "game/options/PlayableCardAssist.h"
#include "game/options/RefusalNotice.h"
#include "game/table/GamepadGlyph.h"

namespace content {

void BuildTableAids(engine::Scene& scene, Vorlo::CardDealerManager& dealer, const MatchStage& stage) {
    using namespace content::shell;
    using Layout = TableAidsLayout;

    engine::SceneObject* canvas = scene.FindObject("TableHud");
    if (canvas) {
        // The table's HUD (the indicator, the cancel plate, this line) takes the player's interface size, as
        // far as this line stays clear of the others.
        if (auto* c = canvas->GetComponent<engine::ui::Canvas>()) {
            c->followsUiScale = true;
            c->fitBoxes.push_back({{0.5f, Layout::REFUSAL_HEIGHT_SHARE},
                                   {0.5f, 0.5f},
                                   {0, 0},
                                   {Layout::REFUSAL_WIDTH, Layout::REFUSAL_HEIGHT}});
        }
        // A dark plate across the middle of the screen's lower half, over the hand and under the table's row.
        const engine::Vector2 anchor{0.5f, Layout::REFUSAL_HEIGHT_SHARE};
        auto* plate = UiRect(scene, "RefusalNotice", canvas->GetTransform(), anchor, anchor, {0.5f, 0.5f}, {0, 0},
                             {Layout::REFUSAL_WIDTH, Layout::REFUSAL_HEIGHT});
        engine::Transform& p = plate->GetTransform();
        auto* notice = plate->Object().AddComponent<Vorlo::Options::RefusalNotice>();
        notice->group = plate->Object().AddComponent<engine::ui::CanvasGroup>();
        notice->group->interactable = false;
        notice->group->blocksRaycasts = false; // the table stays under the pointer
        AddImage(UiStretch(scene, "Frame", p)->Object(), Palette::BRASS.WithAlpha(0.3f));
        AddImage(UiRect(scene, "Face", p, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-4, -4})->Object(),
                 Palette::PANEL.WithAlpha(0.88f));
        notice->line = AddLabel(UiRect(scene, "Line", p, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-32, -8})->Object(), "",
                                Layout::REFUSAL_SIZE, Palette::PAPER);
        notice->line->SetLanguage(""); // the UI's language, as the localised labels
        notice->line->SetBestFit(true, Layout::REFUSAL_SIZE / 2);
    }

    engine::SceneObject* aids = scene.CreateObject("TableAids", &dealer.Object().GetTransform());
    aids->AddComponent<Vorlo::Options::PlayableCardAssist>()->dealer = &dealer;
    auto* pad = aids->AddComponent<Vorlo::Pad::PadTableFocus>();
    pad->dealer = &dealer;
    pad->pot = stage.medicaments;
    pad->lamp = stage.lamp;
    if (canvas) {
        // With a pad connected, the buttons by where they act: the right shoulder by the knife, A by the focus.
        auto* prompts = aids->AddComponent<Vorlo::Pad::PadPrompts>();
        prompts->dealer = &dealer;
        prompts->focus = pad;
        prompts->canvas = canvas->GetComponent<engine::ui::Canvas>();
        const auto badge = [&](engine::GamepadButton button) {
            GamepadGlyph* glyph =
                BuildPadGlyph(scene, canvas->GetTransform(), button, 0.0f, 0.0f, 0.0f, TableAidsLayout::PROMPT_SIZE);
            glyph->Object().SetActive(false);
            return glyph->Object().GetComponent<engine::ui::RectTransform>();
        };
        prompts->knifeBadge = badge(engine::GamepadButton::RightShoulder);
        prompts->actionBadge = badge(engine::GamepadButton::South);
        // Beside the knife's badge, what the knife does now, on a dark plate as the table's other notes.
        auto* note = UiRect(scene, "KnifeNote", prompts->knifeBadge->GetTransform(), {1, 0.5f}, {1, 0.5f}, {0, 0.5f},
                            {8, 0}, {Layout::NOTE_WIDTH, Layout::NOTE_HEIGHT});
        AddImage(note->Object(), Palette::PANEL.WithAlpha(0.8f));
        prompts->knifeText = AddLabel(
            UiRect(scene, "Line", note->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -4})->Object(), "",
            Layout::NOTE_SIZE, Palette::PAPER, false, engine::HorizontalAlignment::Left);
        prompts->knifeText->SetLanguage(""); // the UI's language, as the localised labels
        prompts->knifeText->SetBestFit(true, Layout::NOTE_SIZE / 2);
    }
    if (stage.cardFaces) {
        auto* restyle = aids->AddComponent<Vorlo::Options::CardFaceRestyle>();
        restyle->dealer = &dealer;
        restyle->faces = stage.cardFaces;
    }
}

} // namespace content
