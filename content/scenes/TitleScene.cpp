#include "content/scenes/TitleScene.h"

#include "content/scenes/LocalisedText.h"
#include "content/scenes/ShellUi.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/shell/AnimationEntity.h"
#include "game/shell/EntryPoints.h"
#include "game/shell/titles/TitleAnimation.h"
#include "game/shell/titles/TitleManager.h"

#include <string_view>
#include <vector>

namespace content {

namespace {

using engine::Color;
using engine::Vector2;
using namespace content::shell;

// The skip prompt in the lower right corner, reference pixels.
constexpr engine::ui::FitBox SKIP_PROMPT{{1, 0}, {1, 0}, {-56, 40}, {560, 64}};

enum class Style { Title, Subtitle, Rule, Heading, Line, SmallPrint, Dedication, Closing, Gap };

struct Credit {
    Style style;
    std::string_view text;    // the English text, shown until the table fills it
    const char* key{nullptr}; // its localisation key; none for a text every language shows as it is
};

struct Look {
    float height; // reference pixels of the column this entry takes
    int fontSize;
    Color color;
    bool bold;
};

Look LookOf(Style style) {
    switch (style) {
    case Style::Title:
        return {120.0f, 78, Palette::BRASS, true};
    case Style::Subtitle:
        return {60.0f, 32, Palette::PAPER, false};
    case Style::Rule:
        return {56.0f, 0, Palette::BRASS, false};
    case Style::Heading:
        return {92.0f, 22, Palette::AMBER, true}; // the gap above a section is part of it
    case Style::Line:
        return {50.0f, 32, Palette::PAPER, false};
    case Style::SmallPrint:
        return {44.0f, 20, Palette::MUTED, false};
    case Style::Dedication:
        return {50.0f, 28, Palette::MUTED, false};
    case Style::Closing:
        return {96.0f, 58, Palette::BRASS, true};
    case Style::Gap:
        return {70.0f, 0, Palette::PAPER, false};
    }
    return {0.0f, 0, Palette::PAPER, false};
}

const std::vector<Credit>& Credits() {
    static const std::vector<Credit> credits = {
        {Style::Title, "Durak in the dugout", "menu.title"},
        {Style::Subtitle, "Made by the Vorlo studio", "menu.footer"},
        {Style::Rule, {}},
        {Style::Heading, "DIRECTION", "credits.direction"},
        {Style::Line, "The Vorlo studio", "credits.studio"},
        {Style::Heading, "GAME DESIGN", "credits.design"},
        {Style::Line, "The Vorlo design table", "credits.design.table"},
        {Style::Line, "Rules as dealt at a thousand kitchen tables", "credits.design.rules"},
        {Style::Heading, "PROGRAMMING", "credits.programming"},
        {Style::Line, "Engine and tools \u2014 the Vorlo engine crew", "credits.programming.engine"},
        {Style::Line, "Match, opponent and menus \u2014 the Vorlo gameplay crew", "credits.programming.game"},
        {Style::Heading, "ART", "credits.art"},
        {Style::Line, "Cards, dugout and soldier, drawn by our own code", "credits.art.line"},
        {Style::Heading, "SOUND AND MUSIC", "credits.sound"},
        {Style::Line, "Composed and synthesised in the studio", "credits.sound.line"},
        {Style::Heading, "LOCALISATION", "credits.localisation"},
        {Style::Line, "Twelve languages, one table", "credits.localisation.line"},
        {Style::Heading, "TESTING", "credits.testing"},
        {Style::Line, "Everyone who lost a hand to the soldier", "credits.testing.line"},
        {Style::Heading, "BUILT WITH", "credits.built"},
        {Style::Line, "SDL2 and SDL_mixer", "credits.built.sdl"},
        {Style::Line, "OpenGL through libepoxy", "credits.built.gl"},
        {Style::Line, "FreeType and fontconfig", "credits.built.fonts"},
        {Style::Line, "GLM, nlohmann/json, fmt and stb", "credits.built.libraries"},
        {Style::Line, "DejaVu and Noto CJK fonts", "credits.built.typefaces"},
        // The licence's notice stands as its authors wrote it.
        {Style::SmallPrint, "Portions of this software are copyright \u00a9 The FreeType Project (www.freetype.org). "
                            "All rights reserved."},
        {Style::Heading, "SPECIAL THANKS", "credits.thanks"},
        {Style::Line, "Our families, for their patience", "credits.thanks.families"},
        {Style::Line, "Every player who keeps a trump up the sleeve", "credits.thanks.players"},
        {Style::Gap, {}},
        {Style::Gap, {}},
        {Style::Dedication, "For everyone who ever passed the hours between shells with a deck of cards",
         "credits.dedication"},
        {Style::Gap, {}},
        {Style::Gap, {}},
        {Style::Rule, {}},
        {Style::Closing, "Thank you for playing", "credits.closing"},
    };
    return credits;
}

// Lays the credits out top down in the column; returns the distance from the column's top to the centre of
// its last entry.
float BuildColumn(engine::Scene& scene, engine::Transform& column) {
    float y = 0.0f;
    float lastCentre = 0.0f;
    int index = 0;
    for (const Credit& credit : Credits()) {
        const Look look = LookOf(credit.style);
        const std::string name = "Credit" + std::to_string(index++);
        if (credit.style == Style::Rule) {
            auto* rule = UiRect(scene, name, column, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -(y + look.height * 0.5f)},
                                {360, 2});
            AddImage(rule->Object(), Color(look.color.r, look.color.g, look.color.b, 0.55f));
        } else if (!credit.text.empty()) {
            // A heading sits at the bottom of its slot, so the space above it parts it from the section before.
            const float lineHeight = credit.style == Style::Heading ? 40.0f : look.height;
            const float top = y + look.height - lineHeight;
            auto* line = UiRect(scene, name, column, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f},
                                {0, -(top + lineHeight * 0.5f)}, {TitleSceneLayout::COLUMN_WIDTH, lineHeight});
            engine::ui::Text* label =
                AddLabel(line->Object(), std::string(credit.text), look.fontSize, look.color, look.bold);
            if (credit.key) Localise(*label, credit.key, 0.6f);
        }
        lastCentre = y + look.height * 0.5f;
        y += look.height;
    }
    return lastCentre;
}

// The bottom-right prompt: a finger pointing at the words, with a ripple at its tip. All start hidden.
void BuildSkipPrompt(engine::Scene& scene, engine::Transform& canvas, Vorlo::Titles::TitleAnimation& titles) {
    // Wide enough for the longer languages on one line; a longer one still wraps onto a second.
    auto* prompt = UiRect(scene, "SkipPrompt", canvas, SKIP_PROMPT.anchor, SKIP_PROMPT.anchor, SKIP_PROMPT.pivot,
                          SKIP_PROMPT.position, SKIP_PROMPT.size);
    engine::Transform& at = prompt->GetTransform();

    auto* words = UiRect(scene, "SkipText", at, {0, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {-108, 0});
    titles._skipText = Localise(*AddLabel(words->Object(), "Press any key to skip", 24, Palette::MUTED, false,
                                          engine::HorizontalAlignment::Left),
                                "credits.skip");
    titles._skipText->SetWrap(true);

    // The pictures point up; turned a quarter to the right, their up is the pointing direction, so the
    // finger's sway pokes towards the words.
    auto* finger = UiRect(scene, "Finger", at, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {34, 0}, {52, 52});
    finger->GetTransform().SetLocalEulerAngles({0, 0, -90});
    titles._fingerImage =
        AddImage(finger->Object(), Color(Palette::PAPER.r, Palette::PAPER.g, Palette::PAPER.b, 0), FingerTexture());
    auto* sway = finger->Object().AddComponent<Vorlo::AnimationEntity>();
    sway->_amplitude = 0.45f; // about 8 pixels either way on a 1080-line screen
    sway->_frequency = 6.0f;
    titles._fingerAnimation = sway;

    auto* arc = UiRect(scene, "Arc", at, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {74, 0}, {40, 40});
    arc->GetTransform().SetLocalEulerAngles({0, 0, -90});
    titles._arcImage =
        AddImage(arc->Object(), Color(Palette::BRASS.r, Palette::BRASS.g, Palette::BRASS.b, 0), ArcTexture());
    titles._skipText->color.a = 0.0f;
}

} // namespace

void BuildTitleScene(engine::Scene& scene) {
    scene.renderSettings.backgroundColor = Palette::BACKGROUND;
    scene.CreateObject("AudioManager")->AddComponent<AudioManager>(); // a launch straight into the credits
    AddLocalizationManager(scene);                                    // before the texts
    scene.CreateObject("EntryPoint")->AddComponent<Vorlo::Root::EntryPoint::TitleEntryPoint>();

    engine::SceneObject* canvasObject = scene.CreateObject("Canvas");
    // The rolling column across the middle (its height passes through), and the prompt.
    FollowUiScale(*canvasObject->AddComponent<engine::ui::Canvas>(),
                  {CentredBox({TitleSceneLayout::COLUMN_WIDTH, 0}), SKIP_PROMPT});
    engine::Transform& canvas = canvasObject->GetTransform();
    AddBackground(scene, canvas);

    auto* group = UiStretch(scene, "TitlesGroup", canvas);
    auto* titlesGroup = group->Object().AddComponent<engine::ui::CanvasGroup>();
    titlesGroup->blocksRaycasts = false;
    const float startY = -engine::ui::Canvas::REFERENCE_RESOLUTION.y * 0.5f - TitleSceneLayout::START_BELOW;
    auto* column = UiRect(scene, "Column", group->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {0, startY},
                          {TitleSceneLayout::COLUMN_WIDTH, 100});
    const float lastCentre = BuildColumn(scene, column->GetTransform());
    column->SetSizeDelta({TitleSceneLayout::COLUMN_WIDTH, lastCentre * 2.0f});
    // The column stops when its last line is at the centre of the screen.
    auto* endPoint = UiRect(scene, "EndPoint", group->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1},
                            {0, lastCentre}, {0, 0});

    const float edge = TitleSceneLayout::EDGE_FADE;
    AddImage(UiRect(scene, "TopFade", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, edge})->Object(),
             Palette::BACKGROUND, EdgeFadeTexture(true));
    AddImage(UiRect(scene, "BottomFade", canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, edge})->Object(),
             Palette::BACKGROUND, EdgeFadeTexture(false));
    AddVignette(scene, canvas);

    engine::SceneObject* director = scene.CreateObject("Titles");
    auto* titles = director->AddComponent<Vorlo::Titles::TitleAnimation>();
    titles->_titlesGroup = titlesGroup;
    titles->_titlesTransform = &column->Object();
    titles->_endPoint = &endPoint->Object();
    titles->rollDuration = (lastCentre - startY) / TitleSceneLayout::ROLL_SPEED;
    BuildSkipPrompt(scene, canvas, *titles);
    director->AddComponent<Vorlo::Titles::TitleManager>()->_animationSystem = titles;
}

} // namespace content
