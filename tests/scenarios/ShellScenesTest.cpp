// The menu and the credits as a player meets them: the real scenes, changed through the start-up flow on
// the null backend, with the pointer and the keys fed through the engine's input.
#include "content/scenes/MenuScene.h"
#include "content/scenes/TitleScene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneQueries.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/options/SettingsMenu.h"
#include "game/screens/MinimalMenu.h"
#include "game/settings/UserSettings.h"
#include "game/shared/Scenes.h"
#include "game/shell/EntryPoints.h"
#include "game/shell/GameStart.h"
#include "game/shell/GameplayEntryPoint.h"
#include "game/shell/titles/TitleAnimation.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace engine;
using Vorlo::Root::GameStart;
using Vorlo::Root::Scenes;
using Vorlo::Titles::TitleAnimation;
using Layout = content::MenuSceneLayout;
namespace EP = Vorlo::Root::EntryPoint;

namespace {

// Stands in for the match: the entry point activates it.
class MatchStub final : public Component {
public:
    static inline int started = 0;

protected:
    void OnCreate() override { ++started; }
};

class ShellScenesTest : public testing_support::EngineTest {
protected:
    ShellScenesTest() {
        MatchStub::started = 0;
        auto& s = eng->Scenes();
        s.Register(Scenes::GameEntry, [](Scene&) {});
        s.Register(Scenes::BOOT, [](Scene&) {});
        s.Register(Scenes::MENU, [](Scene& sc) { content::BuildMenuScene(sc); });
        s.Register(Scenes::TITLE, [](Scene& sc) { content::BuildTitleScene(sc); });
        s.Register(Scenes::GAMEPLAY, [](Scene& sc) {
            SceneObject* match = sc.CreateObject("DurakManager");
            match->SetActive(false);
            match->AddComponent<MatchStub>();
            sc.CreateObject("EntryPoint")->AddComponent<EP::GameplayEntryPoint>()->durakManager = match;
        });
    }
    ~ShellScenesTest() override { GameStart::Shutdown(); }

    void Launch(const std::string& scene) {
        ASSERT_TRUE(eng->Scenes().LoadSceneNow(scene));
        GameStart::AutostartGame();
    }
    void LaunchMenu() {
        Launch(Scenes::MENU);
        ASSERT_TRUE(RunUntil([this] { return Active() == Scenes::MENU && Menu() && Menu()->panel->alpha == 1.0f; }, 3));
    }
    std::string Active() { return eng->Scenes().ActiveScene().Name(); }
    Vorlo::MinimalMenu* Menu() { return FindFirstObjectByType<Vorlo::MinimalMenu>(); }
    TitleAnimation* Titles() { return FindFirstObjectByType<TitleAnimation>(); }

    // Frames until the condition holds, at most this many seconds; answers whether it held.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += NullBackend::DEFAULT_STEP) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    Vector2 CentreOf(const char* name) {
        SceneObject* o = scene().FindObject(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<ui::RectTransform>()->WorldRect().Center() : Vector2(-1, -1);
    }
    void PointAt(const char* name) {
        eng->GetInput().FeedPointer(CentreOf(name));
        Frames(2); // the hover tint follows in the button's update
    }
    void Click(const char* name) {
        PointAt(name);
        eng->GetInput().FeedMouseButton(MouseButton::Left, true);
        Frames(1);
        eng->GetInput().FeedMouseButton(MouseButton::Left, false);
        Frames(1);
    }
    int CardSounds() { return nullBackend->Recorder().CountPlayed("出牌"); }

    Vorlo::Assets::Game::Scripts::Localization::UserSettings userSettings{eng->Settings()};
};

} // namespace

TEST_F(ShellScenesTest, MenuFadesInAfterTheSceneChangeAndLightsAButtonUnderThePointer) {
    Launch(Scenes::GameEntry);
    ASSERT_TRUE(RunUntil([this] { return Active() == Scenes::MENU; }, 1));
    EXPECT_LT(Menu()->panel->alpha, 1.0f);
    // The panel's fade survives the tween kill that ends the scene change.
    EXPECT_TRUE(RunUntil([this] { return Menu()->panel->alpha == 1.0f; }, 2));

    auto* start = scene().FindObject(Layout::START_BUTTON)->GetComponent<ui::Button>();
    EXPECT_EQ(start->State(), ui::ButtonState::Normal);
    PointAt(Layout::START_BUTTON);
    EXPECT_EQ(start->State(), ui::ButtonState::Highlighted);
    Frames(10);
    EXPECT_EQ(start->targetGraphic->Tint(), start->colors.highlighted);
}

TEST_F(ShellScenesTest, StartPlaysTheCardSoundAndLeadsToTheIntroOnlyWhenStoryModeHasOne) {
    struct Case {
        const char* what;
        bool story;
        bool introExists;
        std::string expected;
    };
    const Case cases[] = {
        {"story on, no intro scene yet", true, false, Scenes::GAMEPLAY},
        {"story off", false, true, Scenes::GAMEPLAY},
        {"story on with an intro scene", true, true, Scenes::INTRO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameStart::Shutdown();
        for (auto& o : eng->Scenes().PersistentScene().Objects())
            Destroy(o.get());
        Frames(1);
        userSettings.SetStoryOn(c.story);
        if (c.introExists) eng->Scenes().Register(Scenes::INTRO, [](Scene&) {});
        MatchStub::started = 0;
        LaunchMenu();

        const int sounds = CardSounds();
        Click(Layout::START_BUTTON);
        EXPECT_EQ(CardSounds(), sounds + 1);
        EXPECT_TRUE(Menu()->Leaving());
        ASSERT_TRUE(RunUntil([&] { return Active() == c.expected; }, 2));
        Frames(2);
        EXPECT_EQ(MatchStub::started, c.expected == Scenes::GAMEPLAY ? 1 : 0);
    }
}

TEST_F(ShellScenesTest, OnceStartIsTakenCreditsAndQuitDoNothing) {
    LaunchMenu();
    Click(Layout::START_BUTTON);
    Click(Layout::CREDITS_BUTTON); // during the panel's fade out
    Click(Layout::QUIT_BUTTON);
    EXPECT_FALSE(eng->QuitRequested());
    ASSERT_TRUE(RunUntil([this] { return Active() == Scenes::GAMEPLAY; }, 2));
    Frames(60);
    EXPECT_EQ(Active(), Scenes::GAMEPLAY); // no second change followed
    EXPECT_EQ(MatchStub::started, 1);
}

TEST_F(ShellScenesTest, QuitAsksTheApplicationToEnd) {
    LaunchMenu();
    Click(Layout::QUIT_BUTTON);
    EXPECT_TRUE(eng->QuitRequested());
    EXPECT_EQ(Active(), Scenes::MENU);
}

TEST_F(ShellScenesTest, CreditsRollToTheirLastLineAndReturnToTheMenu) {
    LaunchMenu();
    Click(Layout::CREDITS_BUTTON);
    ASSERT_TRUE(RunUntil([this] { return Active() == Scenes::TITLE && Titles() && Titles()->TitlesBegan(); }, 2));
    TitleAnimation* titles = Titles();
    Transform& column = titles->_titlesTransform->GetTransform();
    const float startY = column.LocalPosition().y;
    const float endY = titles->_endPoint->GetTransform().LocalPosition().y;
    const double total = titles->rollDuration + titles->holdDuration + titles->fadeOutDuration;
    EXPECT_GT(titles->rollDuration, 20.0f); // long enough to read

    // Halfway through, the column has risen about half way and the prompt is up.
    eng->StepSeconds(titles->rollDuration * 0.5);
    ASSERT_EQ(Active(), Scenes::TITLE);
    EXPECT_NEAR(column.LocalPosition().y, (startY + endY) * 0.5f, (endY - startY) * 0.05f);
    EXPECT_FLOAT_EQ(titles->_fingerImage->color.a, 1.0f);

    // It ends with the last line resting at the end point, then fades and returns.
    eng->StepSeconds(titles->rollDuration * 0.5 + titles->holdDuration * 0.5);
    ASSERT_EQ(Active(), Scenes::TITLE);
    EXPECT_NEAR(column.LocalPosition().y, endY, 0.01f);
    EXPECT_FLOAT_EQ(titles->_titlesGroup->alpha, 1.0f);
    EXPECT_TRUE(RunUntil([this] { return Active() == Scenes::MENU; }, total * 0.1 + 1.0));
}

TEST_F(ShellScenesTest, AnyKeyOrClickSkipsTheTitlesOnceTheyHaveRunHalfASecond) {
    struct Case {
        const char* what;
        std::function<void(Input&, bool)> press;
    };
    const Case cases[] = {
        {"a key", [](Input& in, bool down) { in.FeedKey(Key::Space, down); }},
        {"a click", [](Input& in, bool down) { in.FeedMouseButton(MouseButton::Left, down); }},
        {"a pad button", [](Input& in, bool down) { in.FeedGamepadButton(GamepadButton::South, down); }},
    };
    LaunchMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameStart::GetInstance()->ChangeScene(Scenes::TITLE);
        ASSERT_TRUE(RunUntil([this] { return Active() == Scenes::TITLE && Titles() && Titles()->TitlesBegan(); }, 2));
        auto tap = [&] {
            c.press(eng->GetInput(), true);
            Frames(1);
            c.press(eng->GetInput(), false);
            Frames(1);
        };
        eng->StepSeconds(0.2);
        tap(); // too early: the press that opened the credits must not close them
        EXPECT_FALSE(Titles()->Skipping());
        eng->StepSeconds(0.5);
        tap();
        EXPECT_TRUE(Titles()->Skipping());
        EXPECT_TRUE(RunUntil([this] { return Titles()->_fingerImage->color.a == 0.0f; },
                             TitleAnimation::PROMPT_FADE_OUT + 0.1));
        // Back in the menu once the titles have faded: well before the roll would have ended.
        EXPECT_TRUE(RunUntil([this] { return Active() == Scenes::MENU; }, TitleAnimation::SKIP_FADE_OUT + 1.0));
    }
}

// Settings from the menu: the panel takes the menu's place, a click on a row's value steps it and stores it
// at once, the keys and the d-pad move the focus and step the focused row, and Back (or Escape) gives the
// menu back.
TEST_F(ShellScenesTest, TheMenusSettingsStoreEachStepAtOnceAndBackReturnsToTheMenu) {
    using Vorlo::Options::SettingsMenu;
    LaunchMenu();
    SettingsMenu* settings = Menu()->settings;
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->IsOpen());
    Click(Layout::SETTINGS_BUTTON);
    ASSERT_TRUE(settings->IsOpen());
    EXPECT_FALSE(Menu()->panel->Object().ActiveSelf()) << "the panel stands in the menu's place";

    // A click on the four-colour row's value turns it on; the store has it already.
    const std::string off = settings->ValueText(SettingsMenu::Row::FourColour);
    eng->GetInput().FeedPointer(settings->buttons[std::size_t(SettingsMenu::Row::FourColour)]
                                    ->GetComponent<ui::RectTransform>()
                                    ->WorldRect()
                                    .Center());
    Frames(2);
    eng->GetInput().FeedMouseButton(MouseButton::Left, true);
    Frames(1);
    eng->GetInput().FeedMouseButton(MouseButton::Left, false);
    Frames(1);
    EXPECT_TRUE(userSettings.Options().fourColourDeck);
    EXPECT_NE(settings->ValueText(SettingsMenu::Row::FourColour), off);
    EXPECT_EQ(settings->values[std::size_t(SettingsMenu::Row::FourColour)]->GetText(),
              settings->ValueText(SettingsMenu::Row::FourColour));
    EXPECT_EQ(Vorlo::Assets::Game::Scripts::Localization::PlayerOptionsStore::Read(eng->Settings()).fourColourDeck,
              true);

    // Down three times to the speed, then the d-pad's right twice: fastest. Enter on the hints turns them off.
    for (int i = 0; i < 3; ++i) {
        eng->GetInput().FeedKey(Key::DownArrow, true);
        Frames(1);
        eng->GetInput().FeedKey(Key::DownArrow, false);
        Frames(1);
    }
    EXPECT_EQ(settings->Focused(), SettingsMenu::Row::Speed);
    for (int i = 0; i < 2; ++i) {
        eng->GetInput().FeedGamepadButton(GamepadButton::DpadRight, true);
        Frames(1);
        eng->GetInput().FeedGamepadButton(GamepadButton::DpadRight, false);
        Frames(1);
    }
    EXPECT_EQ(userSettings.Options().speed, Vorlo::Assets::Game::Scripts::Localization::AnimationSpeed::Fastest);
    settings->Focus(SettingsMenu::Row::Hints);
    const bool hints = userSettings.HintOn();
    eng->GetInput().FeedKey(Key::Enter, true);
    Frames(1);
    eng->GetInput().FeedKey(Key::Enter, false);
    Frames(1);
    EXPECT_NE(userSettings.HintOn(), hints);

    // B on the pad closes the panel and the menu is back.
    eng->GetInput().FeedGamepadButton(GamepadButton::East, true);
    Frames(1);
    eng->GetInput().FeedGamepadButton(GamepadButton::East, false);
    Frames(1);
    EXPECT_FALSE(settings->IsOpen());
    EXPECT_TRUE(Menu()->panel->Object().ActiveSelf());
}
