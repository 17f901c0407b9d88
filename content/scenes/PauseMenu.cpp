/*
 * Builds the pause menu's object tree once, closed, and wires its parts to one GameMenuManager on
 * the canvas. The manager is made first because the buttons and the volume control keep a pointer
 * back to it, while it receives pointers to the group, panel, levers, slider, cover and settings
 * panel as they are made. The backdrop and panel share a group that starts without input, and the
 * fade cover lies outside that group. Opening, sliding and fading are left to the manager.
 */
#include "content/scenes/PauseMenu.h"

#include "content/scenes/LanguageSelectorUi.h"
#include "content/scenes/LocalisedText.h"
#include "content/scenes/MenuWidgets.h"
#include "content/scenes/SettingsPanel.h"
#include "content/scenes/ShellUi.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/input/PadMenuFocus.h"
#include "game/screens/GameMenuManager.h"
#include "game/screens/InGameMenuButtons.h"
#include "game/screens/SoundVolumeBtn.h"
#include "game/shell/AnimationEntity.h"

#include <string>

namespace content {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using namespace content::shell;
using Layout = PauseMenuLayout;

constexpr float PANEL_SWAY_AMPLITUDE = 0.08f; // reference pixels per step: the panel drifts a few pixels
constexpr float PANEL_SWAY_FREQUENCY = 1.2f;
const Color BACKDROP{0.0f, 0.0f, 0.0f, 0.0f}; // faded to GameMenuManager::BACKDROP_ALPHA while open
const Color PANEL_FACE = Palette::PANEL.WithAlpha(0.96f);

// The helper of the same name in MenuWidgets.cpp is in an unnamed namespace and can't be reached
// from here.
engine::ui::RectTransform* Centred(engine::Scene& scene, const std::string& name, engine::Transform& parent, Vector2 at,
                                   Vector2 size) {
    return UiRect(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
}

// Action is the component that carries out the click; it needs a gameMenuManager member. The
// result is the InGameMenu::Button added beside it, which the turning pointer works with, and not
// the engine's button.
template <class Action>
Vorlo::InGameMenu::Button* MenuButton(engine::Scene& scene, engine::Transform& panel, Vorlo::GameMenuManager& menu,
                                      const char* name, const char* label, const char* key, float y) {
    // The width is the shared one but the height is 58: rows are 68 apart, so 10 pixels stay free,
    // where the default height of 68 would make the buttons touch.
    engine::ui::Button* button =
        MakeMenuButton(scene, panel, name, label, key, {0, y}, {MenuWidgetLayout::BUTTON_WIDTH, Layout::BUTTON_HEIGHT});
    button->Object().AddComponent<Action>()->gameMenuManager = &menu;
    return button->Object().AddComponent<Vorlo::InGameMenu::Button>();
}

// An indicator: a lever the menu turns to show the setting, taking no clicks.
SceneObject* Indicator(engine::Scene& scene, engine::Transform& panel, const char* name, const char* heading,
                       const char* key, float x, float y) {
    const Lever lever = MakeLever(scene, panel, name, heading, key, {x, y});
    // MakeLever puts its pointer-taking image on the very object it returns as the lever, so the
    // image is found here and switched off.
    lever.lever->GetComponent<engine::ui::Image>()->raycastTarget = false;
    return lever.lever;
}

} // namespace

// The address of `hints` is kept in the menu, so the hint manager must outlive it.
Vorlo::GameMenuManager* BuildPauseMenu(engine::Scene& scene, Vorlo::HintManager& hints) {
    SceneObject* canvas = scene.CreateObject("PauseCanvas");
    auto* pauseCanvas = canvas->AddComponent<engine::ui::Canvas>();
    pauseCanvas->sortOrder = Layout::CANVAS_ORDER;
    // The box is the panel's place when open, in the middle of the screen, not its resting place
    // at HIDDEN_Y.
    FollowUiScale(*pauseCanvas, {CentredBox({Layout::PANEL_WIDTH, Layout::PANEL_HEIGHT})});
    auto* menu = canvas->AddComponent<Vorlo::GameMenuManager>();
    menu->_hintManager = &hints;
    menu->_openTime = Layout::OPEN_TIME;

    // The menu's group, hidden until opened; the backdrop takes the pointer so no click reaches the table.
    auto* groupRect = UiStretch(scene, "PauseGroup", canvas->GetTransform());
    auto* group = groupRect->Object().AddComponent<engine::ui::CanvasGroup>();
    // While closed, the group must let the pointer through, or the full-screen backdrop would
    // catch clicks meant for the table even though it can't be seen. The group's alpha is not
    // touched here: the backdrop starts transparent, and the panel's lower edge rests 1100 - 350 =
    // 750 above the middle.
    group->interactable = false;
    group->blocksRaycasts = false;
    menu->_group = group;
    engine::Transform& root = groupRect->GetTransform();
    menu->_backgroundImage = AddImage(UiStretch(scene, "PauseBackdrop", root)->Object(), BACKDROP, nullptr, true);

    // An empty marker that tells the menu where the closed panel belongs. The panel is created at
    // the same HIDDEN_Y, so the two must change together.
    auto* hidden = Centred(scene, "PauseHiddenPosition", root, {0, Layout::HIDDEN_Y}, {0, 0});
    menu->_toFadePosition = &hidden->Object();
    auto* panelRect =
        Centred(scene, Layout::PANEL, root, {0, Layout::HIDDEN_Y}, {Layout::PANEL_WIDTH, Layout::PANEL_HEIGHT});
    menu->_menuObject = &panelRect->Object();
    // The sway sits on the panel itself, so the frame, buttons and levers drift as one piece. The
    // menu keeps a pointer to it.
    auto* sway = panelRect->Object().AddComponent<Vorlo::AnimationEntity>();
    sway->_amplitude = PANEL_SWAY_AMPLITUDE;
    sway->_frequency = PANEL_SWAY_FREQUENCY;
    menu->_backgroundAnimate = sway;
    engine::Transform& panel = panelRect->GetTransform();
    AddImage(UiStretch(scene, "Border", panel)->Object(), Palette::BRASS.WithAlpha(0.4f));
    // The face is 4 smaller than the border in each direction, which leaves a brass edge 2 pixels
    // wide all round.
    AddImage(UiRect(scene, "Face", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-4, -4})->Object(), PANEL_FACE);
    AddVignette(scene, panel);

    Localise(*AddLabel(Centred(scene, "PauseTitle", panel, {0, 290}, {600, 84})->Object(), "Paused", 56, Palette::BRASS,
                       true),
             "pause.title", 0.5f);
    // The title's box ends at 290 - 42 = 248, so the rule at 244 runs just beneath it.
    AddImage(Centred(scene, "TitleRule", panel, {0, 244}, {340, 2})->Object(), Palette::BRASS.WithAlpha(0.5f));

    // Resume, Settings and Main menu, and the pointer left of them that turns towards the one under the
    // pointer.
    const auto y = [](int index) { return Layout::FIRST_BUTTON_Y - Layout::BUTTON_STEP * float(index); };
    // The order matters: a braced list is evaluated left to right, so the buttons are created from
    // top to bottom, at 190, 122 and 54, and the controller's focus list below takes the same
    // order.
    std::vector<Vorlo::InGameMenu::Button*> buttons{
        MenuButton<Vorlo::InGameMenu::ResumeButton>(scene, panel, *menu, Layout::RESUME_BUTTON, "Resume",
                                                    "pause.resume", y(0)),
        MenuButton<Vorlo::InGameMenu::SettingsButton>(scene, panel, *menu, Layout::SETTINGS_BUTTON, "Settings",
                                                      "menu.settings", y(1)),
        MenuButton<Vorlo::InGameMenu::ExitButton>(scene, panel, *menu, Layout::EXIT_BUTTON, "Main menu", "pause.menu",
                                                  y(2)),
    };
    // The pointer starts level with Settings, the middle row. Its centre is at -(210 + 58) = -268
    // and it is 76 wide, so 20 pixels separate it from the buttons' left edge at -210.
    auto* pointer =
        Centred(scene, "PausePointer", panel, {-(MenuWidgetLayout::BUTTON_WIDTH * 0.5f + 58.0f), y(1)}, {76, 38});
    AddImage(pointer->Object(), Palette::BRASS, PointerTexture());
    // A controller's focus through the three, Resume first.
    auto* focus = panelRect->Object().AddComponent<Vorlo::Pad::PadMenuFocus>();
    // The focus needs the engine's buttons, which sit on the same objects as the InGameMenu ones
    // in the list.
    for (Vorlo::InGameMenu::Button* b : buttons)
        focus->buttons.push_back(b->GetComponent<engine::ui::Button>());
    menu->padFocus = focus;
    auto* rotated = panelRect->Object().AddComponent<Vorlo::InGameMenu::RotatedButton>();
    rotated->_buttons = buttons;
    rotated->_rotatedButton = &pointer->Object();

    AddImage(Centred(scene, "SettingsRule", panel, {0, 6}, {340, 2})->Object(), Palette::BRASS.WithAlpha(0.35f));
    // The levers are 300 apart because each label box reaches 92 + 55 = 147 from its lever's foot.
    // The Off box of Hints ends at -3 and the On box of Story begins at 3, so they don't overlap.
    menu->_hintBtn = Indicator(scene, panel, "HintIndicator", "Hints", "menu.hints", -150, -120);
    menu->_storyBtn = Indicator(scene, panel, "StoryIndicator", "Story", "menu.story", 150, -120);
    menu->_soundSlider = MakeVolumeSlider(scene, panel, {0, -206});
    // The slider and the menu are linked both ways: the menu holds the slider, and the volume
    // component on the slider's object holds the menu.
    menu->_soundSlider->Object().AddComponent<Vorlo::SoundVolumeBtn>()->menuManager2 = menu;
    Localise(*AddLabel(Centred(scene, "LanguageHeading", panel, {0, -258}, {360, 30})->Object(), "Language", 22,
                       Palette::AMBER, true),
             "menu.language");
    BuildLanguageSelector(scene, panel, {0, -300});

    // The cover of the way back to the main menu: black, faded in over the leave.
    auto* cover = UiStretch(scene, "PauseFadeCover", canvas->GetTransform());
    // The cover has its own group under the canvas, so its fade does not depend on the pause
    // group's state. The image is opaque black and the group's alpha alone sets how dark the
    // screen gets. It is created after the pause group so that it lies over the panel.
    auto* coverGroup = cover->Object().AddComponent<engine::ui::CanvasGroup>();
    coverGroup->alpha = 0.0f;
    coverGroup->interactable = false;
    coverGroup->blocksRaycasts = false;
    AddImage(cover->Object(), Color(0, 0, 0, 1));
    menu->_fadeInGroup = coverGroup;
    // The settings panel is built from the scene alone, not under this canvas, and the menu
    // reaches it through this pointer.
    menu->settings = BuildSettingsPanel(scene);
    return menu;
}

} // namespace content
