#include "content/scenes/MenuScene.h"

#include "content/scenes/LanguageSelectorUi.h"
#include "content/scenes/LocalisedText.h"
#include "content/scenes/SettingsPanel.h"
#include "content/scenes/ShellUi.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/options/PadMenuFocus.h"
#include "game/screens/MinimalMenu.h"
#include "game/shell/EntryPoints.h"

#include <string>

namespace content {

namespace {

using engine::Color;
using engine::Vector2;
using namespace content::shell;

Color WithAlpha(const Color& c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

// A button: a faint brass frame, a dark warm face that brightens under the pointer, and its label.
engine::ui::Button* MakeButton(engine::Scene& scene, engine::Transform& panel, const char* name,
                               const std::string& label, const char* key, float y) {
    const Vector2 size{MenuSceneLayout::BUTTON_WIDTH, MenuSceneLayout::BUTTON_HEIGHT};
    auto* frame = UiRect(scene, std::string(name) + "Frame", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y},
                         size + Vector2(4, 4));
    AddImage(frame->Object(), WithAlpha(Palette::BRASS, 0.3f));

    auto* rect = UiRect(scene, name, panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, size);
    // The tint multiplies this colour: the face is this warm brown under the pointer, darker at rest.
    auto* face = AddImage(rect->Object(), Color(0.42f, 0.32f, 0.19f), nullptr, true);
    auto* button = rect->Object().AddComponent<engine::ui::Button>();
    button->targetGraphic = face;
    button->colors.normal = Color(0.42f, 0.42f, 0.42f);
    button->colors.highlighted = Color(1.0f, 1.0f, 1.0f);
    button->colors.pressed = Color(0.75f, 0.75f, 0.75f);
    button->colors.disabled = Color(0.3f, 0.3f, 0.3f, 0.5f);
    button->colors.fadeDuration = 0.08f;

    auto* labelRect = UiRect(scene, "Label", rect->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, -8});
    Localise(*AddLabel(labelRect->Object(), label, 34, Palette::PAPER, true), key);
    return button;
}

} // namespace

void BuildMenuScene(engine::Scene& scene) {
    scene.renderSettings.backgroundColor = Palette::BACKGROUND;
    // The music starts with the menu; the manager survives scene changes and a second copy removes itself.
    scene.CreateObject("AudioManager")->AddComponent<AudioManager>();
    AddLocalizationManager(scene); // before the texts, so they find the table filled
    scene.CreateObject("EntryPoint")->AddComponent<Vorlo::Root::EntryPoint::MenuEntryPoint>();

    engine::SceneObject* canvasObject = scene.CreateObject("Canvas");
    canvasObject->AddComponent<engine::ui::Canvas>();
    engine::Transform& canvas = canvasObject->GetTransform();
    AddBackground(scene, canvas);
    AddVignette(scene, canvas);

    const Vector2 panelSize{MenuSceneLayout::PANEL_WIDTH, MenuSceneLayout::PANEL_HEIGHT};
    auto* panelRect = UiRect(scene, "Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, panelSize);
    auto* group = panelRect->Object().AddComponent<engine::ui::CanvasGroup>();
    engine::Transform& panel = panelRect->GetTransform();
    AddImage(UiStretch(scene, "Border", panel)->Object(), WithAlpha(Palette::BRASS, 0.35f));
    auto* inner = UiRect(scene, "Face", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-4, -4});
    AddImage(inner->Object(), Palette::PANEL);

    auto text = [&](const char* name, const std::string& s, Vector2 at, Vector2 size, int font, const Color& c,
                    bool bold) {
        auto* r = UiRect(scene, name, panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
        return AddLabel(r->Object(), s, font, c, bold);
    };
    using Layout = MenuSceneLayout;
    Localise(*text("Title", "Durak in the dugout", {0, Layout::TITLE_Y}, {780, 100}, 62, Palette::BRASS, true),
             "menu.title", 0.5f);
    Localise(*text("Subtitle", "A game of cards under fire", {0, Layout::TITLE_Y - 60}, {780, 44}, 28, Palette::MUTED,
                   false),
             "menu.subtitle");
    const char* suits[] = {"\u2660", "\u2665", "\u2666", "\u2663"};
    for (int i = 0; i < 4; ++i) {
        const bool red = i == 1 || i == 2;
        text(("Suit" + std::to_string(i)).c_str(), suits[i], {-90.0f + 60.0f * float(i), Layout::TITLE_Y - 112},
             {50, 50}, 34, red ? Palette::SUIT_RED : Palette::PAPER, false);
    }
    AddImage(
        UiRect(scene, "Rule", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, Layout::TITLE_Y - 154}, {380, 2})
            ->Object(),
        WithAlpha(Palette::BRASS, 0.5f));

    auto* menu = scene.CreateObject("Menu")->AddComponent<Vorlo::MinimalMenu>();
    menu->panel = group;
    const float y = Layout::FIRST_BUTTON_Y;
    const float step = Layout::BUTTON_STEP;
    menu->startButton = MakeButton(scene, panel, Layout::START_BUTTON, "Start", "menu.start", y);
    menu->settingsButton = MakeButton(scene, panel, Layout::SETTINGS_BUTTON, "Settings", "menu.settings", y - step);
    menu->creditsButton = MakeButton(scene, panel, Layout::CREDITS_BUTTON, "Credits", "menu.credits", y - 2 * step);
    menu->quitButton = MakeButton(scene, panel, Layout::QUIT_BUTTON, "Quit", "menu.quit", y - 3 * step);
    menu->settings = BuildSettingsPanel(scene);
    // The controller's focus, on the panel so that it rests while the settings stand in the panel's place.
    panelRect->Object().AddComponent<Vorlo::Options::PadMenuFocus>()->buttons = {
        menu->startButton, menu->settingsButton, menu->creditsButton, menu->quitButton};

    // The language, under the buttons: a small heading over the selector.
    Localise(*text("LanguageHeading", "LANGUAGE", {0, Layout::LANGUAGE_Y + 46}, {420, 30}, 20, Palette::AMBER, true),
             "menu.language");
    BuildLanguageSelector(scene, panel, {0, Layout::LANGUAGE_Y});

    auto* footer = UiRect(scene, "Footer", canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-80, 40});
    Localise(*AddLabel(footer->Object(), "Made by the Vorlo studio", 20, Palette::MUTED), "menu.footer");
}

} // namespace content
