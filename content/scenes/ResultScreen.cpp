#include "content/scenes/ResultScreen.h"

#include "content/scenes/LocalisedText.h"
#include "content/scenes/ShellUi.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/input/PadMenuFocus.h"
#include "game/screens/MenuButton.h"
#include "game/screens/RestartButton.h"
#include "game/screens/ReviewButton.h"
#include "game/screens/WinManager.h"
#include "game/shell/AnimationEntity.h"

#include <string>

namespace content {

namespace {

using namespace content::shell;
using engine::Color;
using engine::Vector2;
using Vorlo::Root::Durak::WinManager;
using Layout = ResultScreenLayout;

constexpr int RESULT_CANVAS_ORDER = 10;       // over the table, under the opening's start cover
constexpr float FINGER_SWAY_AMPLITUDE = 0.6f; // reference pixels per physics step
constexpr float FINGER_SWAY_FREQUENCY = 4.0f; // radians per second
const Color BACKDROP{0.0f, 0.0f, 0.0f, 0.62f};
const Color STORY_BACKDROP{0.0f, 0.0f, 0.0f, 0.3f};
const Color LOSS_RED{0.80f, 0.30f, 0.24f};

Color Transparent(const Color& c) {
    return c.WithAlpha(0.0f);
}

// A result button as the main menu draws its buttons: a faint brass frame, a dark warm face that brightens
// under the pointer, and a label that the result screen fades in.
template <class Handler>
engine::ui::Text* ResultButton(engine::Scene& scene, engine::Transform& parent, const char* name, const char* label,
                               const char* key, float x, float y, WinManager* manager) {
    const Vector2 size{Layout::BUTTON_WIDTH, Layout::BUTTON_HEIGHT};
    AddImage(UiCentred(scene, std::string(name) + "Frame", parent, {x, y}, size + Vector2(4, 4))->Object(),
             Palette::BRASS.WithAlpha(0.3f));
    auto* rect = UiCentred(scene, name, parent, {x, y}, size);
    auto* face = AddImage(rect->Object(), Color(0.42f, 0.32f, 0.19f), nullptr, true);
    auto* button = rect->Object().AddComponent<engine::ui::Button>();
    button->targetGraphic = face;
    button->colors.normal = Color(0.42f, 0.42f, 0.42f);
    button->colors.highlighted = Color(1.0f, 1.0f, 1.0f);
    button->colors.pressed = Color(0.75f, 0.75f, 0.75f);
    button->colors.fadeDuration = 0.08f;
    rect->Object().AddComponent<Handler>()->_winManager = manager;
    return Localise(
        *AddLabel(
            UiRect(scene, "Label", rect->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-16, -8})->Object(),
            label, 34, Transparent(Palette::PAPER), true),
        key);
}

} // namespace

WinManager* BuildResultScreen(engine::Scene& scene) {
    engine::SceneObject* canvas = scene.CreateObject("ResultCanvas");
    auto* resultCanvas = canvas->AddComponent<engine::ui::Canvas>();
    resultCanvas->sortOrder = RESULT_CANVAS_ORDER;
    FollowUiScale(*resultCanvas, {CentredBox({Layout::PANEL_WIDTH, Layout::PANEL_HEIGHT}, {0, 30})});
    auto* manager = canvas->AddComponent<WinManager>();

    // The whole screen, faded in and made to take the pointer by the result screen.
    engine::SceneObject* screen = scene.CreateObject("ResultPanel", &canvas->GetTransform());
    auto* group = screen->AddComponent<engine::ui::CanvasGroup>();
    group->alpha = 0.0f;
    group->interactable = false;
    group->blocksRaycasts = false;
    manager->_group = group;
    engine::Transform& root = screen->GetTransform();
    // The backdrop takes the pointer, so that no click reaches the table under the result. The story form
    // shows at once over the soldier's last scene, so it darkens less and draws no plate behind its words.
    // Both forms are built; the result screen shows one of them as it opens. Until then the choice is shown.
    engine::SceneObject* backdrop =
        &AddImage(UiStretch(scene, "Backdrop", root)->Object(), BACKDROP, nullptr, true)->Object();
    engine::SceneObject* storyBackdrop =
        &AddImage(UiStretch(scene, "StoryBackdrop", root)->Object(), STORY_BACKDROP, nullptr, true)->Object();
    storyBackdrop->SetActive(false);
    AddVignette(scene, root);

    auto* panelRect = UiCentred(scene, "Panel", root, {0, 30}, {Layout::PANEL_WIDTH, Layout::PANEL_HEIGHT});
    engine::Transform& panel = panelRect->GetTransform();
    engine::SceneObject* plate = &UiStretch(scene, "Plate", panel)->Object();
    AddImage(UiStretch(scene, "Border", plate->GetTransform())->Object(), Palette::BRASS.WithAlpha(0.35f));
    AddImage(UiRect(scene, "Face", plate->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-4, -4})->Object(),
             Palette::PANEL);
    AddImage(UiCentred(scene, "Rule", plate->GetTransform(), {0, 2}, {420, 2})->Object(),
             Palette::BRASS.WithAlpha(0.5f));

    const auto title = [&](const char* name, const char* text, const char* key, int size, const Color& color) {
        return Localise(*AddLabel(UiCentred(scene, name, panel, {0, 120}, {800, 120})->Object(), text, size,
                                  Transparent(color), true),
                        key, 0.5f);
    };
    manager->_winText = {title("WinTitle", Layout::WIN_TITLE, Layout::WIN_KEY, 84, Palette::BRASS)};
    manager->_loseText = {title("LoseTitle", Layout::LOSE_TITLE, Layout::LOSE_KEY, 76, LOSS_RED)};
    manager->_drawText = {title("DrawTitle", Layout::DRAW_TITLE, Layout::DRAW_KEY, 76, Palette::PAPER)};
    engine::ui::Text* suits = AddLabel(UiCentred(scene, "Suits", panel, {0, 40}, {400, 50})->Object(),
                                       "\u2660  \u2665  \u2666  \u2663", 34, Transparent(Palette::MUTED));
    manager->_lowerText = {suits};

    // The choice after the match; with the story the credits follow instead.
    engine::SceneObject* buttons = &UiCentred(scene, "Buttons", panel, {0, -110}, {Layout::PANEL_WIDTH, 100})->Object();
    engine::Transform& row = buttons->GetTransform();
    const float x = Layout::BUTTON_WIDTH + Layout::BUTTON_GAP;
    manager->_lowerText.push_back(ResultButton<Vorlo::Root::Durak::MenuButton>(
        scene, row, "MenuButton", Layout::MENU_LABEL, Layout::MENU_KEY, -x, 0, manager));
    manager->_lowerText.push_back(ResultButton<Vorlo::Root::Durak::ReviewButton>(
        scene, row, "ReviewButton", Layout::REVIEW_LABEL, Layout::REVIEW_KEY, 0, 0, manager));
    manager->_lowerText.push_back(ResultButton<Vorlo::Root::Durak::RestartButton>(
        scene, row, "RestartButton", Layout::REPLAY_LABEL, Layout::REPLAY_KEY, x, 0, manager));
    // The controller's focus along the row, Replay first.
    auto* pad = buttons->AddComponent<Vorlo::Pad::PadMenuFocus>();
    pad->horizontal = true;
    for (const char* name : {"MenuButton", "ReviewButton", "RestartButton"})
        pad->buttons.push_back(row.Find(name)->Object().GetComponent<engine::ui::Button>());
    pad->startFocus = 2;
    manager->_choiceForm = {backdrop, plate, buttons};
    manager->_storyForm = {storyBackdrop};

    // The story form's prompt: a finger pointing up at a ripple, asking for any key.
    auto* arc = UiCentred(scene, "Arc", panel, {0, -66}, {72, 72});
    manager->_arcImage = AddImage(arc->Object(), Transparent(Palette::BRASS), ArcTexture());
    // The picture's index finger stands left of its middle; the shift puts the fingertip under the ripple.
    auto* finger = UiCentred(scene, "Finger", panel, {0.1f * 96.0f, -142}, {96, 96});
    manager->_fingerImage = AddImage(finger->Object(), Transparent(Palette::PAPER), FingerTexture());
    auto* sway = finger->Object().AddComponent<Vorlo::AnimationEntity>();
    sway->_amplitude = FINGER_SWAY_AMPLITUDE;
    sway->_frequency = FINGER_SWAY_FREQUENCY;
    manager->_fingerAnimate = sway;
    return manager;
}

} // namespace content
