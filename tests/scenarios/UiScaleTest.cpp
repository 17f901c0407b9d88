// The player's interface size on every screen of the game: the real scenes on the null backend (the match on
// its stand-ins), at the smallest window the game supports and at full HD.
#include "content/scenes/ControllerNoticeUi.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/PauseMenu.h"
#include "content/scenes/SampleScene.h"
#include "content/scenes/SceneRegistry.h"
#include "content/scenes/SettingsPanel.h"
#include "content/scenes/StatisticsScene.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/options/SettingsMenu.h"
#include "game/screens/GameMenuManager.h"
#include "game/settings/UserSettings.h"
#include "game/shared/MatchRecord.h"
#include "game/shared/PlayerConfig.h"
#include "game/shared/Scenes.h"
#include "game/shell/GameStart.h"
#include "tests/TestEngine.h"
#include "tests/support/MatchStandIns.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Vector2;
using engine::ui::Rect;
using Vorlo::Root::GameStart;
using Vorlo::Root::Scenes;

class UiScaleTest : public testing_support::EngineTest {
protected:
    UiScaleTest() {
        content::RegisterScenes(eng->Scenes());
        content::SampleSceneSettings match;
        match.shelling = false;
        eng->Scenes().Register(Scenes::GAMEPLAY,
                               [match](engine::Scene& sc) { testing_support::BuildStandInSampleScene(sc, match); });
        userSettings.SetHintOn(true);
        userSettings.SetStoryOn(false);
    }
    ~UiScaleTest() override {
        GameStart::Shutdown();
        Vorlo::Root::Durak::PlayerConfig::ResetForMatch();
        Vorlo::Root::LastMatch::Record.reset();
    }

    void SetSize(int percent) {
        auto options = userSettings.Options();
        options.uiScalePercent = percent;
        userSettings.SetOptions(options);
    }
    void Open(const std::string& name) {
        ASSERT_TRUE(eng->Scenes().LoadSceneNow(name)) << name;
        GameStart::AutostartGame();
        Frames(3);
    }
    Rect RectOf(const char* name) {
        engine::SceneObject* o = scene().FindObject(name);
        if (!o) o = eng->Scenes().PersistentScene().FindObject(name); // the controller notice
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<engine::ui::RectTransform>()->WorldRect() : Rect{};
    }
    void ExpectOnScreen(const char* name) {
        const Rect r = RectOf(name);
        const Vector2 screen = eng->ScreenSize();
        EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= screen.x && r.max.y <= screen.y)
            << name << " lies at (" << r.min.x << ", " << r.min.y << ") to (" << r.max.x << ", " << r.max.y << ") of a "
            << screen.x << " x " << screen.y << " screen";
    }
    void ExpectApart(const char* a, const char* b) {
        const Rect p = RectOf(a), q = RectOf(b);
        EXPECT_TRUE(p.max.x <= q.min.x || q.max.x <= p.min.x || p.max.y <= q.min.y || q.max.y <= p.min.y)
            << a << " overlaps " << b;
    }
    void OpenPause() {
        eng->GetInput().FeedKey(engine::Key::Escape, true);
        Frames(1);
        eng->GetInput().FeedKey(engine::Key::Escape, false);
        eng->StepSeconds(1.0);
        auto* menu = scene().FindFirst<Vorlo::GameMenuManager>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->IsOpen());
    }
    void Click(Vector2 at) {
        eng->GetInput().FeedPointer(at);
        Frames(1);
        eng->GetInput().FeedMouseButton(engine::MouseButton::Left, true);
        Frames(1);
        eng->GetInput().FeedMouseButton(engine::MouseButton::Left, false);
        Frames(1);
    }

    Vorlo::Assets::Game::Scripts::Localization::UserSettings userSettings{eng->Settings()};
};

// Every canvas a scene shows takes the interface size, and at 200 % on an 800 x 600 window every panel,
// button row and notice still lies wholly on the screen and clear of its neighbours.
TEST_F(UiScaleTest, EveryScreenFollowsTheSizeAndStaysOnAnEightHundredBySixHundredWindow) {
    nullBackend->SetScreenSize({800, 600});
    SetSize(200);
    content::BuildControllerNotice(scene()); // it survives every scene change, as the game builds it
    Vorlo::Root::LastMatch::Record = Vorlo::Root::MatchRecord{};

    struct Screen {
        std::string scene;
        std::vector<const char*> panels;
        std::function<void()> prepare{};
    };
    using Menu = content::MenuSceneLayout;
    const Screen screens[] = {
        {Scenes::MENU, {"MenuPanel", Menu::DISCORD_LINK, Menu::SCOREBOARD_LINK, "Footer", "ControllerNotice"}},
        {content::SETTINGS_SCENE, {"Plate", "BackButton"}},
        {Scenes::STATISTICS, {"Panel", content::StatisticsSceneLayout::BACK_BUTTON}},
        {Scenes::REVIEW, {"Title", "BackButton", "PreviousRound", "NextRound", "KeysHint"}},
        {Scenes::INTRO, {"Prompt"}},
        {Scenes::TITLE, {"SkipPrompt"}},
        {Scenes::GAMEPLAY, {"HintPanel", "MatchIndicator", "CancelButton", "RefusalNotice", "Panel"}},
        {Scenes::GAMEPLAY, {content::PauseMenuLayout::PANEL}, [this] { OpenPause(); }},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.scene);
        Open(s.scene);
        if (s.prepare) s.prepare();
        for (engine::ui::Canvas* canvas : eng->Ui().RootCanvases())
            EXPECT_TRUE(canvas->followsUiScale) << canvas->Object().Name() << " keeps its size";
        for (const char* panel : s.panels)
            ExpectOnScreen(panel);
    }
    Open(Scenes::MENU);
    ExpectApart("MenuPanel", Menu::DISCORD_LINK);
    ExpectApart("MenuPanel", Menu::SCOREBOARD_LINK);
    Open(Scenes::GAMEPLAY);
    ExpectApart("RefusalNotice", "CancelButton");
    ExpectApart("RefusalNotice", "MatchIndicator");
}

// What has room grows by the whole size: on a full HD screen the pause panel and the table's indicator are
// half as large again at 150 %, and the hint panel grows until it meets the screen's edges at 200 %.
TEST_F(UiScaleTest, PanelsWithRoomGrowByTheWholeSizeAndTheRestAsFarAsTheScreenAllows) {
    nullBackend->SetScreenSize({1920, 1080});
    Open(Scenes::GAMEPLAY);
    OpenPause();
    const float pause = RectOf(content::PauseMenuLayout::PANEL).Width();
    const float indicator = RectOf("MatchIndicator").Width();
    const float hint = RectOf("HintPanel").Width();
    SetSize(150);
    EXPECT_NEAR(RectOf(content::PauseMenuLayout::PANEL).Width(), pause * 1.5f, 0.5f);
    EXPECT_NEAR(RectOf("MatchIndicator").Width(), indicator * 1.5f, 0.5f);
    EXPECT_NEAR(RectOf("HintPanel").Width(), hint * 1.5f, 0.5f);
    SetSize(200);
    // On a 1080-line screen a reference pixel is a pixel at 100 %: the panel and its margins fill the width.
    const float margins = 2 * engine::ui::Canvas::FIT_MARGIN;
    EXPECT_NEAR(RectOf("HintPanel").Width(), hint * 1920.0f / (hint + margins), 0.5f);
    ExpectOnScreen(content::PauseMenuLayout::PANEL);
    SetSize(75);
    EXPECT_NEAR(RectOf(content::PauseMenuLayout::PANEL).Width(), pause * 0.75f, 0.5f);
}

// The main menu's panel fills most of a screen's height at 100 %: at 200 % it grows until it all but meets
// the top and the bottom, clear of the links in the corners, and the studio's line under it gives way.
TEST_F(UiScaleTest, TheMainMenuGrowsAsFarAsTheScreensHeightAndItsSmallPrintGivesWay) {
    using Menu = content::MenuSceneLayout;
    nullBackend->SetScreenSize({1920, 1080});
    Open(Scenes::MENU);
    const float panel = RectOf("MenuPanel").Height();
    auto* footer = scene().FindObject("Footer")->GetComponent<engine::ui::CanvasGroup>();
    EXPECT_FLOAT_EQ(footer->alpha, 1.0f);
    SetSize(200);
    Frames(1);
    const float margins = 2 * engine::ui::Canvas::FIT_MARGIN;
    EXPECT_NEAR(RectOf("MenuPanel").Height(), panel * 1080.0f / (panel + margins), 0.5f);
    ExpectOnScreen("MenuPanel");
    ExpectApart("MenuPanel", Menu::DISCORD_LINK);
    ExpectApart("MenuPanel", Menu::SCOREBOARD_LINK);
    EXPECT_FLOAT_EQ(footer->alpha, 0.0f) << "the panel reaches over the studio's line";
    SetSize(100);
    Frames(1);
    EXPECT_FLOAT_EQ(footer->alpha, 1.0f);
}

// The settings panel grows the moment its own row steps the size, and the pointer meets its buttons where
// they are drawn now: a click near the scaled Back button's edge, outside where it stood at 100 %, closes it.
TEST_F(UiScaleTest, TheSettingsGrowAtOnceAndTheirButtonsTakeClicksWhereTheyAreDrawn) {
    nullBackend->SetScreenSize({1920, 1080});
    Open(content::SETTINGS_SCENE);
    auto* settings = scene().FindFirst<Vorlo::Options::SettingsMenu>();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->IsOpen());
    const Rect before = RectOf("BackButton");
    const Rect uiScaleRow = RectOf("UiScale");
    // 100 % steps to 125 %.
    Click(scene()
              .FindObject("UiScale")
              ->GetTransform()
              .Find("Value")
              ->Object()
              .GetComponent<engine::ui::RectTransform>()
              ->WorldRect()
              .Center());
    EXPECT_EQ(userSettings.Options().uiScalePercent, 125);
    const Rect after = RectOf("BackButton");
    EXPECT_GT(after.Width(), before.Width() * 1.05f) << "the panel is larger at once";
    EXPECT_GT(RectOf("UiScale").Height(), uiScaleRow.Height());

    const Vector2 nearEdge{after.max.x - 4.0f, after.Center().y};
    ASSERT_GT(nearEdge.x, before.max.x) << "the point lies outside the unscaled button";
    Click(nearEdge);
    EXPECT_FALSE(settings->IsOpen()) << "Back took the click";
}

} // namespace
