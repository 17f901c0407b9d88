#include "content/scenes/TableHud.h"

#include "content/scenes/LocalisedText.h"
#include "content/scenes/ShellUi.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Publisher.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/MatchIndicator.h"
#include "game/hud/TableCardTags.h"
#include "game/table/GamepadGlyph.h"
#include "game/table/GamepadInput.h"

namespace content {

namespace {
constexpr int HUD_CANVAS_ORDER = 5; // over the table, under the result screen
constexpr const char* HUD_CANVAS = "TableHud";
} // namespace

GamepadInput* BuildTableHud(engine::Scene& scene) {
    using namespace content::shell;
    using Layout = TableHudLayout;
    engine::SceneObject* canvas = scene.CreateObject(HUD_CANVAS);
    auto* hud = canvas->AddComponent<engine::ui::Canvas>();
    hud->sortOrder = HUD_CANVAS_ORDER;
    // The cancel plate with the pad's button left of it; the indicator and the table's aids add theirs.
    FollowUiScale(*hud, {{{1, 0},
                          {1, 0},
                          {-Layout::MARGIN, Layout::MARGIN},
                          {Layout::CANCEL_WIDTH + 12.0f + Layout::CANCEL_HEIGHT, Layout::CANCEL_HEIGHT}}});
    auto* gamepad = canvas->AddComponent<GamepadInput>();
    gamepad->openPrivacyPage = [] { engine::CurrentPublisher().OpenPrivacyPage(); };

    const engine::Vector2 size{Layout::CANCEL_WIDTH, Layout::CANCEL_HEIGHT};
    auto* plate = UiRect(scene, "CancelButton", canvas->GetTransform(), {1, 0}, {1, 0}, {1, 0},
                         {-Layout::MARGIN, Layout::MARGIN}, size);
    engine::Transform& p = plate->GetTransform();
    AddImage(UiStretch(scene, "Frame", p)->Object(), Palette::BRASS.WithAlpha(0.35f));
    AddImage(UiRect(scene, "Face", p, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-4, -4})->Object(),
             Palette::PANEL.WithAlpha(0.85f));
    engine::ui::Text* mouseWording =
        Localise(*AddLabel(UiRect(scene, "Label", p, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, -8})->Object(),
                           Layout::CANCEL_TEXT, 26, Palette::PAPER),
                 "hud.cancel");
    engine::ui::Text* padWording =
        Localise(*AddLabel(UiRect(scene, "PadLabel", p, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, -8})->Object(),
                           Layout::PAD_CANCEL_TEXT, 26, Palette::PAPER),
                 "hud.cancel.pad");
    padWording->Object().SetActive(false);
    // With a controller connected, the pad's own Cancel button beside the plate, and the plate's words
    // for the pad: the badge says which button.
    GamepadGlyph* glyph = BuildPadGlyph(scene, p, engine::GamepadButton::East, 0.0f, 0.5f,
                                        -12.0f - Layout::CANCEL_HEIGHT / 2, Layout::CANCEL_HEIGHT);
    glyph->mouseWording = &mouseWording->Object();
    glyph->padWording = &padWording->Object();
    plate->Object().SetActive(false); // shown while a card is held
    gamepad->cancelButton = &plate->Object();
    return gamepad;
}

GamepadGlyph* BuildPadGlyph(engine::Scene& scene, engine::Transform& parent, engine::GamepadButton button,
                            float anchorX, float anchorY, float offsetX, float size, engine::ui::Text* fadeWith) {
    using namespace content::shell;
    // The component sits on a holder that stays active, so it can show the badge when a pad arrives.
    auto* holder = UiRect(scene, "PadGlyph", parent, {anchorX, anchorY}, {anchorX, anchorY}, {0.5f, 0.5f}, {offsetX, 0},
                          {size, size});
    auto* badge = UiStretch(scene, "Badge", holder->GetTransform());
    AddImage(badge->Object(), Palette::BRASS.WithAlpha(0.6f), RoundBadgeTexture());
    auto* face = UiRect(scene, "Face", badge->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-6, -6});
    engine::ui::Image* plate = AddImage(face->Object(), Palette::PANEL.WithAlpha(0.9f), RoundBadgeTexture());
    engine::ui::Text* label =
        AddLabel(UiStretch(scene, "Label", face->GetTransform())->Object(), "", int(size * 0.5f), Palette::PAPER, true);
    label->SetAlignment(engine::HorizontalAlignment::Centre, engine::VerticalAlignment::Middle);
    auto* glyph = holder->Object().AddComponent<GamepadGlyph>();
    glyph->button = button;
    glyph->badge = &badge->Object();
    glyph->label = label;
    glyph->plate = plate;
    glyph->fadeWith = fadeWith;
    badge->Object().SetActive(false);
    return glyph;
}

Vorlo::Hud::MatchIndicator* BuildMatchIndicator(engine::Scene& scene, Vorlo::CardDealerManager& dealer) {
    using namespace content::shell;
    using Layout = TableHudLayout;
    engine::SceneObject* canvas = scene.FindObject(HUD_CANVAS);
    if (!canvas) canvas = scene.CreateObject(HUD_CANVAS);
    auto* hud = canvas->GetComponent<engine::ui::Canvas>();
    if (!hud) {
        hud = canvas->AddComponent<engine::ui::Canvas>();
        hud->sortOrder = HUD_CANVAS_ORDER;
        FollowUiScale(*hud);
    }
    // The plate and, under it, the soldier's last action.
    hud->fitBoxes.push_back({{0, 1},
                             {0, 1},
                             {Layout::MARGIN, -Layout::MARGIN},
                             {Layout::INDICATOR_WIDTH, Layout::INDICATOR_HEIGHT + 8 + 34}});

    auto* panel = UiRect(scene, "MatchIndicator", canvas->GetTransform(), {0, 1}, {0, 1}, {0, 1},
                         {Layout::MARGIN, -Layout::MARGIN}, {Layout::INDICATOR_WIDTH, Layout::INDICATOR_HEIGHT});
    engine::Transform& p = panel->GetTransform();
    auto* indicator = panel->Object().AddComponent<Vorlo::Hud::MatchIndicator>();
    indicator->dealer = &dealer;
    indicator->group = panel->Object().AddComponent<engine::ui::CanvasGroup>();
    indicator->group->interactable = false;
    indicator->group->blocksRaycasts = false; // the table stays under the pointer
    // A dark, barely framed plate: it sits on the dugout's wall and should not pull the eye from the table.
    AddImage(UiStretch(scene, "Frame", p)->Object(), Palette::BRASS.WithAlpha(0.18f));
    AddImage(UiRect(scene, "Face", p, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-4, -4})->Object(),
             Palette::PANEL.WithAlpha(0.72f));

    // Three lines from the top: the trump with its sign, the deck, whose move it is; then, under the plate,
    // what the soldier did last.
    const float pad = Layout::INDICATOR_PADDING, lineWidth = Layout::INDICATOR_WIDTH - 2 * pad;
    auto line = [&](const char* name, float top, float left, float height, int size, const engine::Color& colour,
                    bool bold = false) {
        auto* rect = UiRect(scene, name, p, {0, 1}, {0, 1}, {0, 1}, {pad + left, -top}, {lineWidth - left, height});
        return AddLabel(rect->Object(), "", size, colour, bold, engine::HorizontalAlignment::Left);
    };
    indicator->trumpSign = line("TrumpSign", 10, 0, 52, Layout::TRUMP_SIGN_SIZE, Palette::PAPER);
    indicator->trumpText = line("Trump", 10, Layout::SIGN_WIDTH, 52, Layout::LINE_SIZE, Palette::PAPER, true);
    indicator->deckText = line("Deck", 60, 0, 34, Layout::LINE_SIZE, Palette::MUTED);
    indicator->turnText = line("Turn", 94, 0, 34, Layout::LINE_SIZE, Palette::BRASS);
    indicator->actionText =
        line("SoldiersAction", Layout::INDICATOR_HEIGHT + 8, 0, 34, Layout::ACTION_SIZE, Palette::AMBER);
    indicator->redSuit = Palette::SUIT_RED;
    indicator->blackSuit = Palette::PAPER;
    return indicator;
}

Vorlo::Hud::TableCardTags* BuildTableCardTags(engine::Scene& scene, Vorlo::CardDealerManager& dealer) {
    using namespace content::shell;
    using Layout = TableHudLayout;
    engine::SceneObject* canvasObject = scene.FindObject(HUD_CANVAS);
    if (!canvasObject) return nullptr;
    auto* canvas = canvasObject->GetComponent<engine::ui::Canvas>();
    // Under the match indicator's panel in the canvas's order, so that a tag never covers the panel.
    auto* root = UiStretch(scene, "TableCardTags", canvasObject->GetTransform());
    root->GetTransform().SetSiblingIndex(0);
    auto* tags = root->Object().AddComponent<Vorlo::Hud::TableCardTags>();
    tags->dealer = &dealer;
    tags->canvas = canvas;
    tags->redInk = Palette::SUIT_RED;
    for (int i = 0; i < Layout::TAG_COUNT; ++i) {
        // A slip of the cards' own paper with a dark edge, the rank and suit in the face's ink.
        auto* rect = UiRect(scene, "Tag", root->GetTransform(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0},
                            {Layout::TAG_WIDTH, Layout::TAG_HEIGHT});
        AddImage(UiStretch(scene, "Edge", rect->GetTransform())->Object(), Palette::PANEL.WithAlpha(0.8f));
        Vorlo::Hud::TableCardTags::Tag tag;
        tag.rect = rect;
        tag.plate = AddImage(
            UiRect(scene, "Paper", rect->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-3, -3})->Object(),
            engine::Color(0.93f, 0.89f, 0.80f));
        tag.text = AddLabel(UiStretch(scene, "Index", rect->GetTransform())->Object(), "", Layout::TAG_TEXT_SIZE,
                            tags->blackInk, true);
        rect->Object().SetActive(false);
        tags->tags.push_back(tag);
    }
    return tags;
}

} // namespace content
