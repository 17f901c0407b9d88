#include "content/scenes/MenuScene.h"

#include "content/scenes/Dugout.h"
#include "content/scenes/LanguageSelectorUi.h"
#include "content/scenes/LocalisedText.h"
#include "content/scenes/MenuWidgets.h"
#include "content/scenes/SampleScene.h"
#include "content/scenes/SampleSceneArt.h"
#include "content/scenes/SettingsPanel.h"
#include "content/scenes/ShellUi.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/input/PadMenuFocus.h"
#include "game/screens/ClearOfPanel.h"
#include "game/screens/HintStoryButtons.h"
#include "game/screens/LinkButtons.h"
#include "game/screens/MenuManager.h"
#include "game/screens/SoundVolumeBtn.h"
#include "game/screens/UpperButtons.h"
#include "game/shell/AnimationEntity.h"
#include "game/shell/CardTrailManager.h"
#include "game/shell/EntryPoints.h"
#include "game/table/CardHandler.h"

#include <string>

namespace content {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using namespace content::shell;
using Layout = MenuSceneLayout;

constexpr int FADE_CANVAS_ORDER = 50;                    // the opening's black cover, over everything
constexpr float CAMERA_SWAY_AMPLITUDE = 0.00022f;        // metres per physics step at a 1080-line screen: a few cm
constexpr float CAMERA_SWAY_FREQUENCY = 0.55f;           // radians per second: one slow breath in some 11 s
constexpr float CARD_BACK_OFFSET = 0.0008f;              // metres between a trail card's face and its back
const Color TRAIL_CARD_PAPER{0.78f, 0.74f, 0.68f};       // the cards in the lamplight, short of glaring white
const Color PANEL_FACE = Palette::PANEL.WithAlpha(1.0f); // opaque: the lamp hangs right behind the title

// A falling card: the root the trail moves, the visual holder, and the face and the back a hair apart and
// turned away from each other, so the card shows its face from one side and its back from the other while
// it tumbles.
engine::Prefab TrailCard(std::shared_ptr<engine::Material> material) {
    return [material = std::move(material)](engine::Scene& scene, engine::Transform* parent) {
        SceneObject* root = scene.CreateObject("TrailCard", parent);
        SceneObject* visual = scene.CreateObject("Visual", &root->GetTransform());
        SceneObject* face = scene.CreateObject("Face", &visual->GetTransform());
        SceneObject* back = scene.CreateObject("Back", &visual->GetTransform());
        back->GetTransform().SetLocalPosition({0, 0, CARD_BACK_OFFSET});
        back->GetTransform().SetLocalEulerAngles({0, 180, 0});
        auto* handler = root->AddComponent<Vorlo::Root::Durak::CardHandler>();
        handler->cardSprite = face->AddComponent<engine::SpriteRenderer>();
        handler->backgroundSprite = back->AddComponent<engine::SpriteRenderer>();
        handler->cardSprite->material = material;
        handler->backgroundSprite->material = material;
        return root;
    };
}

Vorlo::CardTrailManager* BuildTrail(engine::Scene& scene, const char* name, const engine::Transform& eye, float side,
                                    const engine::Prefab& card) {
    // The middle of the fall, TOP_ABOVE - (TOP_ABOVE + BOTTOM_BELOW) / 2 below the trail object, lies on the
    // view's centre line, so the cards come in above the screen and leave below it.
    using Trail = Vorlo::CardTrailManager;
    const float middle = (Trail::TOP_ABOVE + Trail::BOTTOM_BELOW) * 0.5f - Trail::TOP_ABOVE;
    const Vector3 centre = eye.Position() + eye.Forward() * Layout::TRAIL_DEPTH;
    SceneObject* object = scene.CreateObject(name);
    object->GetTransform().SetPosition(centre + Vector3(side * Layout::TRAIL_X, middle, 0.0f));
    auto* trail = object->AddComponent<Trail>();
    trail->cardPrefab = card;
    trail->cardStorage = DeckAsset();
    trail->backgroundSprites = CardBackSprites();
    trail->speed = Layout::TRAIL_SPEED;
    return trail;
}

// The 3D behind the menu: the dugout, the swaying camera and the two trails.
void BuildView(engine::Scene& scene, Vorlo::MenuManager& menu) {
    BuildDugout(scene, nullptr);
    SceneObject* eye = scene.CreateObject("MenuCamera");
    eye->GetTransform().SetPosition(Layout::CAMERA_POSITION);
    eye->GetTransform().SetEulerAngles(Layout::CAMERA_EULER);
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->fieldOfView = Layout::CAMERA_FIELD_OF_VIEW;
    camera->fitAspect = 16.0f / 9.0f; // narrower screens keep the width and open upwards and downwards
    camera->nearClipPlane = 0.05f;
    camera->farClipPlane = 20.0f;
    auto* sway = eye->AddComponent<Vorlo::AnimationEntity>();
    sway->_amplitude = CAMERA_SWAY_AMPLITUDE;
    sway->_frequency = CAMERA_SWAY_FREQUENCY;
    menu._backgroundAnimate = sway;

    auto material = engine::Material::Create(engine::ShaderNames::SPRITE, TRAIL_CARD_PAPER);
    material->name = "TrailCard";
    const engine::Prefab card = TrailCard(material);
    menu.leftCardTrailManager = BuildTrail(scene, "LeftCardTrail", eye->GetTransform(), -1.0f, card);
    menu.rightCardTrailManager = BuildTrail(scene, "RightCardTrail", eye->GetTransform(), 1.0f, card);
}

engine::ui::RectTransform* Centred(engine::Scene& scene, const std::string& name, engine::Transform& parent, Vector2 at,
                                   Vector2 size) {
    return UiRect(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
}

engine::ui::Text* Label(engine::Scene& scene, engine::Transform& parent, const char* name, const std::string& text,
                        const char* key, Vector2 at, Vector2 size, int font, const Color& color, bool bold,
                        float minShare = 0.55f) {
    return Localise(*AddLabel(Centred(scene, name, parent, at, size)->Object(), text, font, color, bold), key,
                    minShare);
}

template <class B>
engine::ui::Button* Upper(engine::Scene& scene, engine::Transform& panel, Vorlo::MenuManager& menu, const char* name,
                          const char* label, const char* key, int index) {
    engine::ui::Button* button =
        MakeMenuButton(scene, panel, name, label, key, {0, Layout::FIRST_BUTTON_Y - Layout::BUTTON_STEP * float(index)},
                       {MenuWidgetLayout::BUTTON_WIDTH, Layout::BUTTON_HEIGHT});
    button->Object().AddComponent<B>()->menuManager = &menu;
    return button;
}

template <class T>
T* Toggle(engine::Scene& scene, engine::Transform& panel, Vorlo::MenuManager& menu, const char* name,
          const char* heading, const char* key, float x) {
    const Lever lever = MakeLever(scene, panel, name, heading, key, {x, Layout::LEVERS_Y});
    lever.lever->AddComponent<engine::ui::Button>()->transition = engine::ui::ButtonTransition::None;
    auto* toggle = lever.lever->AddComponent<T>();
    toggle->_menuManager = &menu;
    toggle->_textOn = lever.on;
    toggle->_textOff = lever.off;
    return toggle;
}

// A small link in a bottom corner of the screen.
template <class L>
void Link(engine::Scene& scene, engine::Transform& canvas, const char* name, const char* label, const char* key,
          float anchorX) {
    const engine::ui::FitBox box = Layout::LinkBox(anchorX);
    auto* corner =
        UiRect(scene, std::string(name) + "Corner", canvas, box.anchor, box.anchor, box.pivot, box.position, box.size);
    engine::ui::Button* button = MakeMenuButton(scene, corner->GetTransform(), name, label, key, {0, 0}, {300, 48}, 22);
    button->Object().AddComponent<L>();
}

} // namespace

void BuildMenuScene(engine::Scene& scene) {
    // The music starts with the menu; the manager survives scene changes and a second copy removes itself.
    scene.CreateObject("AudioManager")->AddComponent<AudioManager>();
    AddLocalizationManager(scene); // before the texts, so they find the table filled
    scene.CreateObject("EntryPoint")->AddComponent<Vorlo::Root::EntryPoint::MenuEntryPoint>();

    auto* menu = scene.CreateObject("MenuManager")->AddComponent<Vorlo::MenuManager>();
    BuildView(scene, *menu);

    SceneObject* canvasObject = scene.CreateObject("Canvas");
    // The panel and the two links stay on screen and apart; the studio's line between the links gives way
    // to the panel where the size leaves no room under it.
    auto* menuCanvas = canvasObject->AddComponent<engine::ui::Canvas>();
    const engine::ui::FitBox panelPlace = CentredBox({Layout::PANEL_WIDTH, Layout::PANEL_HEIGHT});
    FollowUiScale(*menuCanvas, {panelPlace, Layout::LinkBox(0.0f), Layout::LinkBox(1.0f)});
    engine::Transform& canvas = canvasObject->GetTransform();
    AddVignette(scene, canvas);

    const Vector2 panelSize{Layout::PANEL_WIDTH, Layout::PANEL_HEIGHT};
    auto* marker = Centred(scene, "FadeMenuPosition", canvas, {0, 0}, {0, 0});
    menu->FadeMenuPosition = &marker->Object();
    auto* panelRect = Centred(scene, "MenuPanel", canvas, {0, 0}, panelSize);
    menu->menu = &panelRect->Object();
    engine::Transform& panel = panelRect->GetTransform();
    AddImage(UiStretch(scene, "Border", panel)->Object(), Palette::BRASS.WithAlpha(0.35f));
    AddImage(UiRect(scene, "Face", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-4, -4})->Object(), PANEL_FACE);

    // The title block.
    Label(scene, panel, "Title", "Durak in the dugout", "menu.title", {0, Layout::TITLE_Y}, {700, 96}, 64,
          Palette::BRASS, true, 0.5f);
    Label(scene, panel, "Subtitle", "A game of cards under fire", "menu.subtitle", {0, Layout::TITLE_Y - 58}, {700, 40},
          28, Palette::MUTED, false);
    const char* suits[] = {"\u2660", "\u2665", "\u2666", "\u2663"};
    for (int i = 0; i < 4; ++i) {
        const bool red = i == 1 || i == 2;
        AddLabel(Centred(scene, "Suit" + std::to_string(i), panel, {-84.0f + 56.0f * float(i), Layout::TITLE_Y - 104},
                         {48, 44})
                     ->Object(),
                 suits[i], 30, red ? Palette::SUIT_RED : Palette::PAPER);
    }
    AddImage(Centred(scene, "Rule", panel, {0, Layout::TITLE_Y - 134}, {380, 2})->Object(),
             Palette::BRASS.WithAlpha(0.5f));

    // The column, and the scroll pointer left of it that turns towards the button under the pointer; a
    // controller's focus steps through the column (on the panel, so it rests while the settings stand in the
    // panel's place).
    using namespace Vorlo::Buttons::Upper;
    auto* focus = panel.Object().AddComponent<Vorlo::Pad::PadMenuFocus>();
    focus->buttons = {
        Upper<StartButton>(scene, panel, *menu, Layout::START_BUTTON, "Start", "menu.start", 0),
        Upper<SettingsButton>(scene, panel, *menu, Layout::SETTINGS_BUTTON, "Settings", "menu.settings", 1),
        Upper<StatisticsButton>(scene, panel, *menu, Layout::STATISTICS_BUTTON, "Statistics", "menu.statistics", 2),
        Upper<ScoreButton>(scene, panel, *menu, Layout::SCORE_BUTTON, "Scoreboard", "menu.scoreboard", 3),
        Upper<CreditsButton>(scene, panel, *menu, Layout::CREDITS_BUTTON, "Credits", "menu.credits", 4),
        Upper<ExitButton>(scene, panel, *menu, Layout::QUIT_BUTTON, "Quit", "menu.quit", 5),
    };
    menu->settings = BuildSettingsPanel(scene);
    const float columnMiddle = Layout::FIRST_BUTTON_Y - Layout::BUTTON_STEP * float(Layout::BUTTON_COUNT - 1) * 0.5f;
    auto* scroll = Centred(scene, "ScrollPointer", panel,
                           {-(MenuWidgetLayout::BUTTON_WIDTH * 0.5f + 62.0f), columnMiddle}, {84, 42});
    menu->_scrollImage = AddImage(scroll->Object(), Palette::BRASS, PointerTexture());

    // The settings: the two levers, the volume and the language.
    AddImage(Centred(scene, "SettingsRule", panel, {0, Layout::LEVERS_Y + 124}, {380, 2})->Object(),
             Palette::BRASS.WithAlpha(0.35f));
    using namespace Vorlo::Buttons::HintStory;
    menu->_hintButton =
        Toggle<HintButton>(scene, panel, *menu, Layout::HINT_LEVER, "Hints", "menu.hints", -Layout::LEVERS_X);
    menu->_storyButton =
        Toggle<StoryButton>(scene, panel, *menu, Layout::STORY_LEVER, "Story", "menu.story", Layout::LEVERS_X);
    menu->_slider = MakeVolumeSlider(scene, panel, {0, Layout::VOLUME_Y});
    menu->_slider->Object().AddComponent<Vorlo::SoundVolumeBtn>()->menuManager = menu;
    Label(scene, panel, "LanguageHeading", "Language", "menu.language", {0, Layout::LANGUAGE_Y + 44}, {360, 30}, 22,
          Palette::AMBER, true);
    BuildLanguageSelector(scene, panel, {0, Layout::LANGUAGE_Y});

    // The links in the corners and the studio's line between them.
    Link<Vorlo::Assets::Game::Scripts::Menu::Buttons::DiscordButton>(scene, canvas, Layout::DISCORD_LINK, "Community",
                                                                     "menu.community", 0.0f);
    Link<Vorlo::ScoreboardButton>(scene, canvas, Layout::SCOREBOARD_LINK, "Scores online", "menu.scores.online", 1.0f);
    const engine::ui::FitBox footerPlace{{0.5f, 0}, {0.5f, 0.5f}, {0, Layout::LINK_Y}, Layout::FOOTER_SIZE};
    auto* footer = UiRect(scene, "Footer", canvas, footerPlace.anchor, footerPlace.anchor, footerPlace.pivot,
                          footerPlace.position, footerPlace.size);
    Localise(*AddLabel(footer->Object(), "Made by the Vorlo studio", 20, Palette::MUTED), "menu.footer");
    auto* clear = footer->Object().AddComponent<Vorlo::ClearOfPanel>();
    clear->canvas = menuCanvas;
    clear->place = footerPlace;
    clear->panelPlace = panelPlace;
    clear->group = footer->Object().AddComponent<engine::ui::CanvasGroup>();
    clear->group->interactable = false;
    clear->group->blocksRaycasts = false;

    // The opening's cover, black until the menu fades it out.
    SceneObject* fadeCanvas = scene.CreateObject("FadeCanvas");
    auto* fade = fadeCanvas->AddComponent<engine::ui::Canvas>();
    fade->sortOrder = FADE_CANVAS_ORDER;
    FollowUiScale(*fade); // it covers the screen at any size
    menu->_fadeIn = AddImage(UiStretch(scene, "FadeIn", fadeCanvas->GetTransform())->Object(), Color(0, 0, 0, 1));
}

} // namespace content
