/*
 * Builds the settings panel as a tree of UI elements on a canvas of its own and hands its parts to
 * a SettingsMenu component, which is returned to the caller. A table supplies each row's texts,
 * while the row's enum value picks the slot in the menu's arrays where its button, value text and
 * focus mark go. The panel is left inactive once wired, so a menu can build it early and open it
 * later. The preview scene fills the text table first, lays down a background, then builds the
 * same panel and activates it directly.
 */
#include "content/scenes/SettingsPanel.h"

#include "content/scenes/LanguageSelectorUi.h"
#include "content/scenes/LocalisedText.h"
#include "content/scenes/ShellUi.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/options/SettingsMenu.h"

#include <string>

namespace content {

namespace {

using engine::Color;
using engine::Vector2;
using namespace content::shell;
using Layout = SettingsPanelLayout;
using Row = Vorlo::Options::SettingsMenu::Row;

// One line of the panel. The strings are literals, so the pointers stay valid for the whole run;
// name becomes the scene object's name, and key selects the translated text.
struct RowText {
    Row row;
    const char* name;
    const char* label; // English, until the table's text arrives
    const char* key;
};

// Screen order from top to bottom, which need not match the enum's order. The twelve rows are
// centred from y = 335 down to 335 - 11 * 60 = -325. A thirteenth would land at -385 and overlap
// the Back button, which spans -439 to -371, so adding one means changing the layout too.
constexpr RowText ROWS[] = {
    {Row::FourColour, "FourColour", "Four-colour deck", "settings.fourcolour"},
    {Row::HighContrast, "HighContrast", "High-contrast cards", "settings.contrast"},
    {Row::Motion, "Motion", "Motion", "settings.motion"},
    {Row::Speed, "Speed", "Animation speed", "settings.speed"},
    {Row::UiScale, "UiScale", "Interface size", "settings.uiscale"},
    {Row::Assist, "Assist", "Show playable cards", "settings.assist"},
    {Row::Refusals, "Refusals", "Explain refused moves", "settings.refusals"},
    {Row::Opponent, "Opponent", "Opponent", "menu.opponent"},
    {Row::Hints, "Hints", "Hints", "menu.hints"},
    {Row::Story, "Story", "Story", "menu.story"},
    {Row::Volume, "Volume", "Volume", "menu.volume"},
    {Row::Language, "Language", "Language", "settings.language"},
};

// A button with a dark warm face that brightens under the pointer, as the menu's.
engine::ui::Button* FaceButton(engine::Scene& scene, engine::Transform& parent, const char* name, Vector2 at,
                               Vector2 size) {
    // The frame is a sibling made before the face, 4 larger each way, so 2 pixels of brass show on
    // every side. Being a sibling, it doesn't follow the button's object when that is hidden or
    // moved.
    auto* frame = UiRect(scene, std::string(name) + "Frame", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at,
                         size + Vector2(4, 4));
    AddImage(frame->Object(), Palette::BRASS.WithAlpha(0.3f));
    auto* rect = UiRect(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
    auto* face = AddImage(rect->Object(), Color(0.42f, 0.32f, 0.19f), nullptr, true);
    auto* button = rect->Object().AddComponent<engine::ui::Button>();
    button->targetGraphic = face;
    // The tint multiplies the face's colour: at rest the red is 0.42 * 0.42, about 0.18, and under
    // the pointer the full 0.42. Only targetGraphic is tinted, so the frame keeps its shade.
    button->colors.normal = Color(0.42f, 0.42f, 0.42f);
    button->colors.highlighted = Color(1.0f, 1.0f, 1.0f);
    button->colors.pressed = Color(0.75f, 0.75f, 0.75f);
    button->colors.fadeDuration = 0.08f;
    return button;
}

} // namespace

Vorlo::Options::SettingsMenu* BuildSettingsPanel(engine::Scene& scene) {
    engine::SceneObject* canvasObject = scene.CreateObject("SettingsCanvas");
    auto* canvas = canvasObject->AddComponent<engine::ui::Canvas>();
    canvas->sortOrder = Layout::CANVAS_ORDER;
    // The plate is the one region that has to stay on the screen as the interface grows. At scale
    // 1 on a 1080-line screen it leaves (1080 - 950) / 2 = 65 pixels above and below.
    FollowUiScale(*canvas, {CentredBox({Layout::PANEL_WIDTH, Layout::PANEL_HEIGHT})});
    auto* menu = canvasObject->AddComponent<Vorlo::Options::SettingsMenu>();

    // The root covers the screen: a dim over whatever is under it, which also keeps the pointer from it.
    engine::ui::RectTransform* root = UiStretch(scene, Layout::ROOT, canvasObject->GetTransform());
    AddImage(root->Object(), Color(0.0f, 0.0f, 0.0f, 0.6f), nullptr, true);
    // The menu sits on the canvas object and the panel it shows or hides is this child, so hiding
    // the panel doesn't deactivate the menu component itself.
    menu->panel = &root->Object();

    auto* plate = UiRect(scene, "Plate", root->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                         {Layout::PANEL_WIDTH, Layout::PANEL_HEIGHT});
    engine::Transform& panel = plate->GetTransform();
    AddImage(UiStretch(scene, "Border", panel)->Object(), Palette::BRASS.WithAlpha(0.35f));
    // Stretched anchors with a size delta of -4 inset the face by 2 pixels a side, which leaves
    // the border behind it visible as a thin rim.
    AddImage(UiRect(scene, "Face", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-4, -4})->Object(),
             Palette::PANEL.WithAlpha(0.98f));

    auto* title = UiRect(scene, "Title", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, Layout::TITLE_Y},
                         {Layout::ROW_WIDTH, 70});
    Localise(*AddLabel(title->Object(), "SETTINGS", Layout::TITLE_SIZE, Palette::BRASS, true), "settings.title");
    AddImage(UiRect(scene, "Rule", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, Layout::TITLE_Y - 46}, {380, 2})
                 ->Object(),
             Palette::BRASS.WithAlpha(0.5f));

    // Label and value share the row without touching: the label is 860 - 300 - 30 = 530 wide and
    // starts at 24, so it ends at 554 from the row's left, and the button begins at 560. valueX is
    // measured from the row's centre instead: 430 - 150 = 280.
    const float labelWidth = Layout::ROW_WIDTH - Layout::VALUE_WIDTH - 30.0f;
    const float valueX = Layout::ROW_WIDTH * 0.5f - Layout::VALUE_WIDTH * 0.5f;
    for (std::size_t i = 0; i < std::size(ROWS); ++i) {
        const RowText& r = ROWS[i];
        const float y = Layout::FIRST_ROW_Y - float(i) * Layout::ROW_STEP;
        auto* rowRect = UiRect(scene, r.name, panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y},
                               {Layout::ROW_WIDTH, Layout::ROW_HEIGHT});
        engine::Transform& row = rowRect->GetTransform();
        // The focus mark: a faint band across the row and a brass bar at its left end.
        auto* mark = UiStretch(scene, "Focus", row);
        // Indexed by the row's enum value, not by i, so reordering the table can't pair a setting
        // with another's mark. The bar is a child of this band, so deactivating the band's object
        // takes both away.
        menu->focusMarks[std::size_t(r.row)] = AddImage(mark->Object(), Palette::BRASS.WithAlpha(0.08f));
        AddImage(UiRect(scene, "Bar", mark->GetTransform(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {6, 0})->Object(),
                 Palette::BRASS);

        auto* labelRect =
            UiRect(scene, "Label", row, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {24, 0}, {labelWidth, Layout::ROW_HEIGHT});
        Localise(*AddLabel(labelRect->Object(), r.label, Layout::LABEL_SIZE, Palette::PAPER, false,
                           engine::HorizontalAlignment::Left),
                 r.key);

        // The language row takes a selector in place of a value button. Its focus mark is already
        // stored, but its entries in buttons and values are not filled here, so code walking those
        // arrays has to allow for that.
        if (r.row == Row::Language) {
            menu->language = BuildLanguageSelector(scene, row, {valueX - 60.0f, 0});
            continue;
        }
        engine::ui::Button* value = FaceButton(scene, row, "Value", {valueX, 0}, {Layout::VALUE_WIDTH, 48});
        menu->buttons[std::size_t(r.row)] = value;
        auto* valueLabel =
            UiRect(scene, "Text", value->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-16, -4});
        engine::ui::Text* text = AddLabel(valueLabel->Object(), "", Layout::LABEL_SIZE, Palette::PAPER, true);
        // Replaces the English tag AddLabel has just put on the text, so it must come after that
        // call. The label starts empty; what it shows is written through menu->values.
        text->SetLanguage("");
        text->SetBestFit(true, Layout::LABEL_SIZE / 2);
        menu->values[std::size_t(r.row)] = text;
    }

    engine::ui::Button* back =
        FaceButton(scene, panel, "BackButton", {0, Layout::BACK_Y}, {Layout::BACK_WIDTH, Layout::BACK_HEIGHT});
    auto* backLabel = UiRect(scene, "Label", back->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, -8});
    Localise(*AddLabel(backLabel->Object(), "Back", 32, Palette::PAPER, true), "settings.back");
    menu->buttons[std::size_t(Row::Back)] = back;
    // Back has no band, only a bar beside it: its centre is at -180 - 20 = -200, clear of the
    // button's left edge at -180. It is a child of the panel, not of the button.
    auto* backMark = UiRect(scene, "BackFocus", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                            {-Layout::BACK_WIDTH * 0.5f - 20.0f, Layout::BACK_Y}, {6, Layout::BACK_HEIGHT});
    menu->focusMarks[std::size_t(Row::Back)] = AddImage(backMark->Object(), Palette::BRASS);

    // Done last, once the menu's pointers are set; they remain valid while the panel is inactive.
    root->Object().SetActive(false); // until a menu opens it
    return menu;
}

void BuildSettingsScene(engine::Scene& scene) {
    scene.renderSettings.backgroundColor = Palette::BACKGROUND;
    AddLocalizationManager(scene); // before the texts, so they find the table filled
    engine::SceneObject* canvas = scene.CreateObject("Canvas");
    FollowUiScale(*canvas->AddComponent<engine::ui::Canvas>());
    AddBackground(scene, canvas->GetTransform());
    AddVignette(scene, canvas->GetTransform());
    // Activates the panel's object directly rather than going through SettingsMenu::Open, so
    // nothing that Open does beyond this happens in the preview.
    BuildSettingsPanel(scene)->panel->SetActive(true);
}

} // namespace content
