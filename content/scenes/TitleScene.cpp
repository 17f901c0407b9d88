#include "content/scenes/TitleScene.h"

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

enum class Style { Title, Subtitle, Rule, Heading, Line, SmallPrint, Dedication, Closing, Gap };

struct Credit {
    Style style;
    std::string_view text;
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
        {Style::Title, "Durak in the dugout"},
        {Style::Subtitle, "Made by the Vorlo studio"},
        {Style::Rule, {}},
        {Style::Heading, "DIRECTION"},
        {Style::Line, "The Vorlo studio"},
        {Style::Heading, "GAME DESIGN"},
        {Style::Line, "The Vorlo design table"},
        {Style::Line, "Rules as dealt at a thousand kitchen tables"},
        {Style::Heading, "PROGRAMMING"},
        {Style::Line, "Engine and tools \u2014 the Vorlo engine crew"},
        {Style::Line, "Match, opponent and menus \u2014 the Vorlo gameplay crew"},
        {Style::Heading, "ART"},
        {Style::Line, "Cards, dugout and soldier, drawn by our own code"},
        {Style::Heading, "SOUND AND MUSIC"},
        {Style::Line, "Composed and synthesised in the studio"},
        {Style::Heading, "LOCALISATION"},
        {Style::Line, "Twelve languages, one table"},
        {Style::Heading, "TESTING"},
        {Style::Line, "Everyone who lost a hand to the soldier"},
        {Style::Heading, "BUILT WITH"},
        {Style::Line, "SDL2 and SDL_mixer"},
        {Style::Line, "OpenGL through libepoxy"},
        {Style::Line, "FreeType and fontconfig"},
        {Style::Line, "GLM, nlohmann/json, fmt and stb"},
        {Style::Line, "DejaVu and Noto CJK fonts"},
        {Style::SmallPrint, "Portions of this software are copyright \u00a9 The FreeType Project (www.freetype.org). "
                            "All rights reserved."},
        {Style::Heading, "SPECIAL THANKS"},
        {Style::Line, "Our families, for their patience"},
        {Style::Line, "Every player who keeps a trump up the sleeve"},
        {Style::Gap, {}},
        {Style::Gap, {}},
        {Style::Dedication, "For everyone who ever passed the hours between shells with a deck of cards"},
        {Style::Gap, {}},
        {Style::Gap, {}},
        {Style::Rule, {}},
        {Style::Closing, "Thank you for playing"},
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
            AddLabel(line->Object(), std::string(credit.text), look.fontSize, look.color, look.bold);
        }
        lastCentre = y + look.height * 0.5f;
        y += look.height;
    }
    return lastCentre;
}

// The bottom-right prompt: a finger pointing at the words, with a ripple at its tip. All start hidden.
void BuildSkipPrompt(engine::Scene& scene, engine::Transform& canvas, Vorlo::Titles::TitleAnimation& titles) {
    auto* prompt = UiRect(scene, "SkipPrompt", canvas, {1, 0}, {1, 0}, {1, 0}, {-56, 40}, {380, 64});
    engine::Transform& at = prompt->GetTransform();

    auto* words = UiRect(scene, "SkipText", at, {0, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {-108, 0});
    titles._skipText = AddLabel(words->Object(), "Press any key to skip", 24, Palette::MUTED, false,
                                engine::HorizontalAlignment::Left);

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
    scene.CreateObject("EntryPoint")->AddComponent<Vorlo::Root::EntryPoint::TitleEntryPoint>();

    engine::SceneObject* canvasObject = scene.CreateObject("Canvas");
    canvasObject->AddComponent<engine::ui::Canvas>();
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
