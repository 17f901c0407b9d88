/*
 * Assembles the intro's canvas, pictures and components, then links them so that the story can be
 * played. One director object carries the backdrop (wall, glow and title), the animation (boxes,
 * prompt and the group for the closing fade) and the manager. The entry point holds the manager
 * and the manager holds the animation. Nearly everything visible starts transparent or black,
 * because the builders only set the first frame and leave the fading to those components. The
 * helpers take the animation by reference and fill its fields, so it has to exist before they run.
 */
#include "content/scenes/IntroScene.h"

#include "content/scenes/LocalisedText.h"
#include "content/scenes/ShellUi.h"
#include "content/textures/UiPictures.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/intro/Dialog.h"
#include "game/intro/IntroAnimation.h"
#include "game/intro/IntroBackdrop.h"
#include "game/intro/IntroManager.h"
#include "game/shell/AnimationEntity.h"
#include "game/shell/EntryPoints.h"

#include <array>
#include <memory>
#include <string>

namespace content {

namespace {

using namespace content::shell;
using engine::Color;
using Layout = IntroSceneLayout;

// One row of the story: the key its text is looked up by, the English text and the picture. The
// pointers are to string literals, so they stay valid for the whole run.
struct Box {
    const char* key;
    const char* english; // shown until the table fills it
    IntroIcon icon;
};

constexpr engine::Vector2 PROMPT_BOX{620, 70}; // the prompt in the lower right corner

// The order here is the order on the screen and in the animation's lists. A row's index also picks
// its entry in IntroSceneLayout::DELAYS, which holds five values, so a row added here needs a
// delay added there or the lookup runs past the array's end.
constexpr std::array<Box, 5> BOXES{{
    {"intro.one", "Night. The shelling has not stopped for three days.", IntroIcon::ShellBurst},
    {"intro.two", "In a dugout under the front line, two soldiers wait for dawn.", IntroIcon::Helmet},
    {"intro.three", "There is nothing to do but wait, and a worn deck of thirty-six cards.", IntroIcon::Deck},
    {"intro.four", "The other one shuffles the deck. A game of Durak, and whoever loses is the fool.",
     IntroIcon::CardFan},
    {"intro.five", "Play well. Tonight any hand may be the last.", IntroIcon::Lantern},
}};

// Takes the picture by value and moves it on, so a temporary is not copied. Clamping keeps the
// linear filter from mixing in the opposite edge at the picture's border.
std::shared_ptr<engine::Texture> Upload(engine::Image image, const std::string& name) {
    auto texture = engine::Texture::FromImage(std::move(image), engine::FilterMode::Linear, name);
    texture->SetWrap(engine::WrapMode::Clamp);
    return texture;
}

// The pictures are made once per process and kept for its life, so a second visit reuses them.
const engine::Texture* IconTexture(IntroIcon icon) {
    // The first call makes the pictures for all the icons at once, whichever was asked for. They
    // are stored by the enum's number, so the IntroIcon values have to run from 0 to
    // INTRO_ICON_COUNT - 1 without gaps. The static array owns the textures, and callers get plain
    // pointers they must not delete.
    static const auto icons = [] {
        std::array<std::shared_ptr<engine::Texture>, INTRO_ICON_COUNT> all;
        for (int i = 0; i < INTRO_ICON_COUNT; ++i)
            all[std::size_t(i)] = Upload(MakeIntroIcon(IntroIcon(i), 128), "intro/icon-" + std::to_string(i));
        return all;
    }();
    return icons[std::size_t(icon)].get();
}

const engine::Texture* WallTexture() {
    static const auto wall = Upload(MakeDugoutWall(640, 360), "intro/wall");
    return wall.get();
}

const engine::Texture* GlowTexture() {
    // This 128-pixel picture is spread over 1500 by 1000 reference pixels in the scene, so it
    // depends on the linear filter set in Upload to look smooth.
    static const auto glow = Upload(MakeLampGlow(128), "intro/glow");
    return glow.get();
}

// The title card of the opening wait: the game's name and its line, parted by a thin rule.
engine::ui::CanvasGroup* BuildTitleCard(engine::Scene& scene, engine::Transform& parent) {
    // Measured from the bottom of the 220-high card, the subtitle takes 30 to 90, the rule lies at
    // 110 - 6 = 104 and the title takes 110 to 220, so the three do not overlap. A new height for
    // one of them means moving the others.
    auto* card = UiRect(scene, "TitleCard", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {1400, 220});
    auto* group = card->Object().AddComponent<engine::ui::CanvasGroup>();
    // The card starts unseen. The returned group becomes the backdrop's _title, which is the
    // handle for showing it.
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    engine::Transform& at = card->GetTransform();
    Localise(*AddLabel(UiRect(scene, "Title", at, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 110})->Object(),
                       "Durak in the dugout", 78, Palette::BRASS, true),
             "menu.title");
    AddImage(UiRect(scene, "Rule", at, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -6}, {360, 2})->Object(),
             Palette::BRASS.WithAlpha(0.55f));
    Localise(*AddLabel(UiRect(scene, "Subtitle", at, {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 60})->Object(),
                       "A game of cards under fire", 32, Palette::PAPER),
             "menu.subtitle");
    return group;
}

// One box: a framed plate, its icon in a column at the left, a thin rule, and the text. Hidden until the
// intro fades its group in.
void BuildBox(engine::Scene& scene, engine::Transform& column, std::size_t index, Vorlo::Intro::IntroAnimation& intro) {
    const Box& box = BOXES[index];
    // Each step down is 118 + 20 = 138, so the third box (index 2) starts 276 below the column's
    // top. It is negated below because y grows upward from the top anchor.
    const float top = float(index) * (Layout::BOX_HEIGHT + Layout::BOX_GAP);
    auto* rect = UiRect(scene, "Box" + std::to_string(index + 1), column, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -top},
                        {Layout::BOX_WIDTH, Layout::BOX_HEIGHT});
    engine::Transform& plate = rect->GetTransform();
    // Each box has its own group inside IntroGroup, so it can be faded in alone while the outer
    // group still takes all of them away together.
    auto* group = rect->Object().AddComponent<engine::ui::CanvasGroup>();
    group->alpha = 0.0f;
    group->interactable = false;
    group->blocksRaycasts = false;

    AddImage(UiStretch(scene, "Frame", plate)->Object(), Palette::BRASS.WithAlpha(0.40f));
    AddImage(UiRect(scene, "Face", plate, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-4, -4})->Object(),
             Palette::PANEL.WithAlpha(0.93f));
    // Anchored to the plate's left edge and stretched over its height less 36, the rule stops 18
    // short of the top and the bottom.
    AddImage(UiRect(scene, "Rule", plate, {0, 0}, {0, 1}, {0.5f, 0.5f}, {Layout::ICON_COLUMN, 0}, {2, -36})->Object(),
             Palette::BRASS.WithAlpha(0.35f));

    // Centred at 64 in the 128-wide column, the 88-wide icon has 20 free on either side.
    auto* icon = UiRect(scene, "Icon", plate, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {Layout::ICON_COLUMN * 0.5f, 0},
                        {Layout::ICON_SIZE, Layout::ICON_SIZE});
    AddImage(icon->Object(), Color::White(), IconTexture(box.icon));

    // The text starts at 128 + 28 = 156 and ends 44 before the right edge, which leaves 1240 - 200
    // = 1040 for a line; its box is 118 - 20 = 98 high.
    const float textLeft = Layout::ICON_COLUMN + 28.0f;
    auto* textRect =
        UiRect(scene, "Text", plate, {0, 0}, {1, 1}, {0, 0.5f}, {textLeft, 0}, {-(textLeft + Layout::TEXT_RIGHT), -20});
    engine::ui::Text* text = AddLabel(textRect->Object(), box.english, Layout::TEXT_SIZE, Palette::PAPER, false,
                                      engine::HorizontalAlignment::Left);
    text->SetWrap(true);
    text->SetLineSpacing(1.08f);
    Localise(*text, box.key, 0.65f);

    auto* dialog = rect->Object().AddComponent<Vorlo::Assets::Game::Scripts::Durak::Dialog>();
    dialog->text = text;
    dialog->Delay = Layout::DELAYS[index];
    // The three lists run in parallel: entry i of _dialogs, _textIcons and _groups belongs to the
    // same box. Push to all three for every box, in the same order, or a text would be paired with
    // another box's icon or group.
    intro._dialogs.push_back(dialog);
    intro._textIcons.push_back(icon->Object().AddComponent<Vorlo::AnimationEntity>());
    intro._groups.push_back(group);
}

// The lower right prompt, as the credits have it: the finger pointing at the words, a ripple at its tip.
void BuildPrompt(engine::Scene& scene, engine::Transform& parent, Vorlo::Intro::IntroAnimation& intro) {
    auto* prompt = UiRect(scene, "Prompt", parent, {1, 0}, {1, 0}, {1, 0},
                          {-Layout::PROMPT_MARGIN, Layout::PROMPT_MARGIN}, PROMPT_BOX);
    engine::Transform& at = prompt->GetTransform();
    // The words give up 116 at the left for the pictures. The finger covers 8 to 64 and the arc 57
    // to 99, so the arc just overlaps the fingertip and both stay clear of the text, which is left
    // 620 - 116 = 504 wide.
    auto* words = UiRect(scene, "PromptText", at, {0, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {-116, 0});
    intro._skipText = Localise(*AddLabel(words->Object(), "Press any key", Layout::PROMPT_SIZE,
                                         Palette::PAPER.WithAlpha(0.0f), false, engine::HorizontalAlignment::Left),
                               "intro.prompt");
    intro._skipText->SetWrap(true);

    // The pictures point up; turned a quarter to the right, their up points at the words.
    auto* finger = UiRect(scene, "Finger", at, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {36, 0}, {56, 56});
    finger->GetTransform().SetLocalEulerAngles({0, 0, -90});
    // Finger, arc and words all start at zero alpha and are handed to the animation separately, so
    // each can be faded by itself.
    intro._fingerImage = AddImage(finger->Object(), Palette::PAPER.WithAlpha(0.0f), FingerTexture());
    auto* sway = finger->Object().AddComponent<Vorlo::AnimationEntity>();
    sway->_amplitude = 0.45f; // about 8 pixels either way on a 1080-line screen
    sway->_frequency = 6.0f;
    intro._fingerAnimation = sway;

    auto* arc = UiRect(scene, "Arc", at, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {78, 0}, {42, 42});
    arc->GetTransform().SetLocalEulerAngles({0, 0, -90});
    intro._skipImage = AddImage(arc->Object(), Palette::BRASS.WithAlpha(0.0f), ArcTexture());
}

} // namespace

// The order of the steps matters: localisation comes before any text, the animation before the
// boxes and the prompt that register with it, and the manager and entry point last, once there is
// something to point them at.
void BuildIntroScene(engine::Scene& scene) {
    scene.renderSettings.backgroundColor = Palette::BACKGROUND;
    scene.CreateObject("AudioManager")->AddComponent<AudioManager>(); // a launch straight into the intro
    AddLocalizationManager(scene);                                    // before the texts

    engine::SceneObject* canvasObject = scene.CreateObject("Canvas");
    // The column of boxes from its top, and the prompt in the lower right corner.
    const float columnHeight = float(BOXES.size()) * (Layout::BOX_HEIGHT + Layout::BOX_GAP) - Layout::BOX_GAP;
    // The column is 5 * 138 - 20 = 670 high and runs from 190 to 860 on a 1080-line screen. The
    // prompt's top is at 1080 - 56 - 70 = 954, so 94 lines lie between them; a sixth box would
    // take 138 more and reach into the prompt's height.
    FollowUiScale(*canvasObject->AddComponent<engine::ui::Canvas>(),
                  {{{0.5f, 1}, {0.5f, 1}, {0, -Layout::COLUMN_TOP}, {Layout::BOX_WIDTH, columnHeight}},
                   {{1, 0}, {1, 0}, {-Layout::PROMPT_MARGIN, Layout::PROMPT_MARGIN}, PROMPT_BOX}});
    engine::Transform& canvas = canvasObject->GetTransform();
    // Placed on the canvas itself and not in IntroGroup, so the closing fade of that group leaves
    // it standing.
    AddBackground(scene, canvas);

    // Everything the closing fade takes to black.
    auto* all = UiStretch(scene, "IntroGroup", canvas);
    auto* group = all->Object().AddComponent<engine::ui::CanvasGroup>();
    group->blocksRaycasts = false;
    engine::Transform& room = all->GetTransform();

    engine::SceneObject* director = scene.CreateObject("Intro");
    auto* backdrop = director->AddComponent<Vorlo::Intro::IntroBackdrop>();
    // The wall starts as opaque black and the glow at zero alpha, so the room is dark until the
    // backdrop changes their colours.
    backdrop->_wall = AddImage(UiStretch(scene, "Wall", room)->Object(), Color(0, 0, 0, 1), WallTexture());
    // The lamp hangs above the top edge: its glow spreads down over the wall and the first boxes.
    backdrop->_glow =
        AddImage(UiRect(scene, "LampGlow", room, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -40}, {1500, 1000})->Object(),
                 Color(1.0f, 0.72f, 0.38f, 0.0f), GlowTexture());
    // Siblings made later are drawn over earlier ones, so the vignette darkens the wall and the
    // glow but not the title, boxes and prompt that follow.
    AddVignette(scene, room);
    backdrop->_title = BuildTitleCard(scene, room);

    auto* intro = director->AddComponent<Vorlo::Intro::IntroAnimation>();
    intro->_group = group;
    // The column needs no height of its own: the boxes are anchored to its top edge and placed
    // downward from there.
    auto* column =
        UiRect(scene, "Boxes", room, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -Layout::COLUMN_TOP}, {Layout::BOX_WIDTH, 0});
    for (std::size_t i = 0; i < BOXES.size(); ++i)
        BuildBox(scene, column->GetTransform(), i, *intro);
    BuildPrompt(scene, room, *intro);

    auto* manager = director->AddComponent<Vorlo::Intro::IntroManager>();
    manager->_introAnimationSystem = intro;
    scene.CreateObject("EntryPoint")->AddComponent<Vorlo::IntroEntryPoint>()->_introManager = manager;
}

} // namespace content
