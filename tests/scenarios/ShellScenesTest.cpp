// The menu and the credits as a player meets them: the real scenes, changed through the start-up flow on
// the null backend, with the pointer and the keys fed through the engine's input.
#include "content/scenes/IntroScene.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/TitleScene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneQueries.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/OpenUrl.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/options/SettingsMenu.h"
#include "game/screens/MenuLinks.h"
#include "game/screens/MenuManager.h"
#include "game/screens/MenuStates.h"
#include "game/settings/PlayerOptionsStore.h"
#include "game/settings/UserSettings.h"
#include "game/shared/PlayerConfig.h"
#include "game/shared/Scenes.h"
#include "game/shell/CardTrailManager.h"
#include "game/shell/EntryPoints.h"
#include "game/shell/GameStart.h"
#include "game/shell/GameplayEntryPoint.h"
#include "game/shell/titles/TitleAnimation.h"
#include "tests/TestEngine.h"
#include "tests/support/RecordingPublisher.h"

#include <gtest/gtest.h>

#include <cmath>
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
    // Static, so it keeps counting across scene loads. The fixture sets it to zero, and a test
    // that starts several runs has to do so again for each.
    static inline int started = 0;

protected:
    // The stub is added to an inactive object, so this runs when the entry point activates it. The
    // count therefore tells how often a match really began, not how often the scene was built.
    void OnCreate() override { ++started; }
};

class ShellScenesTest : public testing_support::EngineTest {
protected:
    // Scenes::INTRO is not registered here, so Start leads to the match even with the story on,
    // unless a test adds the intro itself.
    ShellScenesTest() {
        MatchStub::started = 0;
        auto& s = eng->Scenes();
        s.Register(Scenes::GameEntry, [](Scene&) {});
        s.Register(Scenes::BOOT, [](Scene&) {});
        s.Register(Scenes::MENU, [](Scene& sc) { content::BuildMenuScene(sc); });
        s.Register(Scenes::TITLE, [](Scene& sc) { content::BuildTitleScene(sc); });
        s.Register(Scenes::GAMEPLAY, [](Scene& sc) {
            SceneObject* match = sc.CreateObject("DurakManager");
            // Switched off before the stub is added; otherwise the stub would count a start while
            // the scene was still being built.
            match->SetActive(false);
            match->AddComponent<MatchStub>();
            sc.CreateObject("EntryPoint")->AddComponent<EP::GameplayEntryPoint>()->durakManager = match;
        });
    }
    ~ShellScenesTest() override { GameStart::Shutdown(); }

    // The scene is loaded first and the start-up flow begins from it. ASSERT leaves just this
    // function, so a caller carries on after a failed load.
    void Launch(const std::string& scene) {
        ASSERT_TRUE(eng->Scenes().LoadSceneNow(scene));
        GameStart::AutostartGame();
    }
    // Returns once the menu takes input: its scene is active, the black has faded out and its
    // state is the interactable one. The five seconds leave room for the three-second fade.
    void LaunchMenu() {
        Launch(Scenes::MENU);
        ASSERT_TRUE(RunUntil(
            [this] {
                // Menu() is tested before its members are read, because during the scene change
                // there may be no menu object yet.
                return Active() == Scenes::MENU && Menu() && Menu()->_fadeIn->color.a == 0.0f &&
                       Menu()->IsCurrent<Vorlo::States::InteractableState>();
            },
            5));
    }
    std::string Active() { return eng->Scenes().ActiveScene().Name(); }
    Vorlo::MenuManager* Menu() { return FindFirstObjectByType<Vorlo::MenuManager>(); }
    // Euler angles may come back as 330 for a lever at -30. The remainder brings them into the
    // range -180 to 180, so 330 reads as -30 and 30 stays 30.
    float LeverAngle(const char* name) {
        return std::remainder(scene().FindObject(name)->GetTransform().LocalEulerAngles().z, 360.0f);
    }
    TitleAnimation* Titles() { return FindFirstObjectByType<TitleAnimation>(); }

    // Frames until the condition holds, at most this many seconds; answers whether it held.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        // The condition is asked before each frame, so one that already holds costs no time. The
        // limit is in seconds as long as one frame advances the clock by DEFAULT_STEP.
        for (double t = 0; t < seconds; t += NullBackend::DEFAULT_STEP) {
            if (done()) return true;
            Frames(1);
        }
        // The last frame of the loop has not been looked at yet, so the condition is asked once
        // more.
        return done();
    }

    // A missing object fails the test by name and gives a point at (-1, -1) instead of a crash on
    // a null pointer.
    Vector2 CentreOf(const char* name) {
        SceneObject* o = scene().FindObject(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<ui::RectTransform>()->WorldRect().Center() : Vector2(-1, -1);
    }
    void PointAt(const char* name) {
        eng->GetInput().FeedPointer(CentreOf(name));
        Frames(2); // the hover tint follows in the button's update
    }
    // Press and release fall in separate frames, so the input sees both. The pointer stays on the
    // button afterwards, so a second click on it brings no new hover.
    void Click(const char* name) {
        PointAt(name);
        eng->GetInput().FeedMouseButton(MouseButton::Left, true);
        Frames(1);
        eng->GetInput().FeedMouseButton(MouseButton::Left, false);
        Frames(1);
    }
    // A running total, so tests compare it with a reading taken earlier.
    int CardSounds() { return nullBackend->Recorder().CountPlayed("出牌"); }

    // Works on the same store as the menu, so a test can set a value before the menu loads and see
    // here what a click has changed. The base class makes eng before this member is built from it.
    Vorlo::Assets::Game::Scripts::Localization::UserSettings userSettings{eng->Settings()};
};

} // namespace

TEST_F(ShellScenesTest, MenuFadesInFromBlackShowsTheStoredSettingsAndLightsAButtonUnderThePointer) {
    Launch(Scenes::GameEntry);
    // Waits just for the menu to exist. LaunchMenu would sit through the very fade this test
    // measures.
    ASSERT_TRUE(RunUntil([this] { return Active() == Scenes::MENU && Menu(); }, 1));
    EXPECT_FLOAT_EQ(Menu()->_fadeIn->color.a, 1.0f);
    // The fade survives the tween kill that ends the scene change and takes its three seconds.
    eng->StepSeconds(Vorlo::MenuManager::FADE_IN_TIME * 0.5);
    // The bounds are wide, so the test asks that the fade is under way at half time without fixing
    // its curve.
    EXPECT_GT(Menu()->_fadeIn->color.a, 0.05f);
    EXPECT_LT(Menu()->_fadeIn->color.a, 0.95f);
    // Half of the three seconds is left, so two are enough.
    EXPECT_TRUE(RunUntil([this] { return Menu()->_fadeIn->color.a == 0.0f; }, 2));

    // An empty store: both levers on, the volume full.
    EXPECT_NEAR(LeverAngle(Layout::HINT_LEVER), 30.0f, 0.01f);
    EXPECT_NEAR(LeverAngle(Layout::STORY_LEVER), 30.0f, 0.01f);
    EXPECT_FLOAT_EQ(Menu()->_slider->Value(), 1.0f);

    auto* start = scene().FindObject(Layout::START_BUTTON)->GetComponent<ui::Button>();
    EXPECT_EQ(start->State(), ui::ButtonState::Normal);
    PointAt(Layout::START_BUTTON);
    EXPECT_EQ(start->State(), ui::ButtonState::Highlighted);
}

// Runs the same double click on Start under three settings and compares the scene it leads to, the
// sounds, the publisher's requests and the number of matches begun.
TEST_F(ShellScenesTest, StartLeadsToTheIntroOnlyWithStoryOnAndAsksThePublisherOnEveryClick) {
    struct Case {
        const char* what;
        bool story;
        bool introExists;
        std::string expected;
    };
    // A registered intro stays registered for the rest of the test, so the case that needs it
    // absent has to come before those that add it.
    const Case cases[] = {
        {"story on, no intro scene in the game", true, false, Scenes::GAMEPLAY},
        {"story off", false, true, Scenes::GAMEPLAY},
        {"story on with an intro scene", true, true, Scenes::INTRO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins like a new run of the game. Objects in the persistent scene survive a
        // scene load, so they are destroyed by hand, and a frame passes before the menu is
        // launched again.
        GameStart::Shutdown();
        for (auto& o : eng->Scenes().PersistentScene().Objects())
            Destroy(o.get());
        Frames(1);
        userSettings.SetStoryOn(c.story);
        if (c.introExists) eng->Scenes().Register(Scenes::INTRO, [](Scene& sc) { content::BuildIntroScene(sc); });
        MatchStub::started = 0;
        LaunchMenu();
        // Installed after the menu is up, so the list holds what the clicks ask for and nothing
        // from the launch. The publisher is declared first and so outlives the scope that points
        // to it.
        testing_support::RecordingPublisher publisher;
        engine::ScopedPublisher installed(publisher);

        PointAt(Layout::START_BUTTON); // the hover has a sound of its own
        const int sounds = CardSounds();
        Click(Layout::START_BUTTON);
        EXPECT_EQ(CardSounds(), sounds + 1);
        EXPECT_TRUE(Menu()->BlockMenu);
        EXPECT_TRUE(Menu()->leftCardTrailManager->Stopped());
        EXPECT_TRUE(Menu()->rightCardTrailManager->Stopped());
        // A second click while the panel slides starts nothing new, yet sounds and asks again.
        Click(Layout::START_BUTTON);
        EXPECT_EQ(CardSounds(), sounds + 2);
        EXPECT_EQ(publisher.requests,
                  (std::vector<std::string>{"interstitial 1", "box offer", "interstitial 1", "box offer"}));
        ASSERT_TRUE(RunUntil([&] { return Active() == c.expected; }, 3));
        // A change queued by the second click would show within these frames, as another scene or
        // as a second start of the match.
        Frames(60);
        EXPECT_EQ(Active(), c.expected); // no second change followed
        // The intro takes the match's place in the last case, so no match has begun there.
        EXPECT_EQ(MatchStub::started, c.expected == Scenes::GAMEPLAY ? 1 : 0);
    }
}

TEST_F(ShellScenesTest, OnceStartIsTakenEveryOtherButtonDoesNothing) {
    std::vector<std::string> opened;
    // Takes the place of the system's browser: addresses go into the list and are reported as
    // opened. The lambda refers to the list, so the list has to be declared first.
    engine::ScopedUrlOpener opener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    LaunchMenu();
    Click(Layout::START_BUTTON);
    // A Click takes four frames, so these five take twenty. The menu must still be loaded
    // throughout, since CentreOf fails on a button that is gone.
    for (const char* button :
         {Layout::HINT_LEVER, Layout::STORY_LEVER, Layout::SCORE_BUTTON, Layout::CREDITS_BUTTON, Layout::QUIT_BUTTON})
        Click(button);
    EXPECT_FALSE(eng->QuitRequested());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(userSettings.HintOn());
    EXPECT_TRUE(userSettings.StoryOn());
    // Still at the "on" angle: the click neither changed the setting nor moved the lever.
    EXPECT_NEAR(LeverAngle(Layout::HINT_LEVER), 30.0f, 0.01f);
    ASSERT_TRUE(RunUntil([this] { return Active() == Scenes::GAMEPLAY; }, 3));
    Frames(60);
    EXPECT_EQ(Active(), Scenes::GAMEPLAY);
    EXPECT_EQ(MatchStub::started, 1);
}

TEST_F(ShellScenesTest, EachToggleClickIsStoredAtOnceAndSwingsTheLever) {
    LaunchMenu();
    const int sounds = CardSounds();
    Click(Layout::HINT_LEVER);
    EXPECT_FALSE(userSettings.HintOn());
    // Read through a newly made ConfigUtility, so the value has to come from the store and not
    // from something the menu keeps.
    EXPECT_FALSE(Vorlo::Assets::Game::Scripts::Localization::ConfigUtility(eng->Settings()).GetHintData());
    // Gives the lever time to finish its swing from 30 degrees, on, to -30, off.
    Frames(15);
    EXPECT_NEAR(LeverAngle(Layout::HINT_LEVER), -30.0f, 0.01f);
    Click(Layout::HINT_LEVER);
    EXPECT_TRUE(Vorlo::Assets::Game::Scripts::Localization::ConfigUtility(eng->Settings()).GetHintData());
    Click(Layout::STORY_LEVER);
    EXPECT_FALSE(Vorlo::Assets::Game::Scripts::Localization::ConfigUtility(eng->Settings()).GetStoryData());
    Frames(15);
    EXPECT_NEAR(LeverAngle(Layout::HINT_LEVER), 30.0f, 0.01f);
    EXPECT_NEAR(LeverAngle(Layout::STORY_LEVER), -30.0f, 0.01f);
    // Three lever clicks add three sounds, pointing included. The Start button differs: it sounds
    // once for the hover and once more for the click.
    EXPECT_EQ(CardSounds(), sounds + 3);
    // With story mode now off, Start goes straight to the match.
    Click(Layout::START_BUTTON);
    ASSERT_TRUE(RunUntil([this] { return Active() == Scenes::GAMEPLAY; }, 3));
}

TEST_F(ShellScenesTest, HoverTurnsTheScrollPointerOnlyWhileTheMenuWaitsAndLeavingTurnsItBack) {
    LaunchMenu();
    Transform& scroll = Menu()->_scrollImage->GetTransform();
    // A copy, because scroll is a reference to the live transform and will turn.
    const Quaternion rest = scroll.Rotation();
    const int sounds = CardSounds();
    PointAt(Layout::START_BUTTON);
    Frames(15);
    EXPECT_EQ(CardSounds(), sounds + 1);
    const Vector3 to = scene().FindObject(Layout::START_BUTTON)->GetTransform().Position() - scroll.Position();
    // The direction from the scroll pointer to the Start button, in degrees counterclockwise from
    // the right.
    const float bearing = glm::degrees(std::atan2(to.y, to.x));
    // Without this lower bound, a bearing near zero would let the next check pass with a pointer
    // that had not turned.
    EXPECT_GT(bearing, 10.0f); // Start is above the pointer's middle
    // The pointer's angle must be twice the bearing: a button at 20 degrees puts it at 40. The
    // remainder ignores whole turns, so a reading of 400 would match as well.
    EXPECT_NEAR(std::remainder(scroll.EulerAngles().z - 2.0f * bearing, 360.0f), 0.0f, 0.1f);
    eng->GetInput().FeedPointer({1, 1}); // off every button
    Frames(15);
    EXPECT_TRUE(SameRotation(scroll.Rotation(), rest));

    // Once the menu is being left, hovering neither sounds nor turns; leaving still turns back.
    Click(Layout::START_BUTTON);
    // Read after the click, so the click's own sound is not taken for one from the hover that
    // follows.
    const int before = CardSounds();
    PointAt(Layout::CREDITS_BUTTON);
    Frames(15);
    EXPECT_EQ(CardSounds(), before);
    eng->GetInput().FeedPointer({1, 1});
    Frames(15);
    EXPECT_TRUE(SameRotation(scroll.Rotation(), rest));
}

TEST_F(ShellScenesTest, TheScoreboardAndTheLinksOpenTheirPagesAndQuitEndsTheApplication) {
    std::vector<std::string> opened;
    engine::ScopedUrlOpener opener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    LaunchMenu();
    // The score button and the scoreboard link lead to the same page, which is why its address is
    // expected twice.
    Click(Layout::SCORE_BUTTON);
    Click(Layout::SCOREBOARD_LINK);
    Click(Layout::DISCORD_LINK);
    EXPECT_EQ(opened, (std::vector<std::string>{Vorlo::MenuLinks::SCOREBOARD_URL, Vorlo::MenuLinks::SCOREBOARD_URL,
                                                Vorlo::MenuLinks::DISCORD_INVITE_URL}));
    for (const std::string& url : opened)
        EXPECT_TRUE(engine::IsWebUrl(url)) << url;
    EXPECT_NE(opened.front().find("/scoreboard/bakvel"), std::string::npos);
    // The pages open outside the game, so the menu stays where it is.
    EXPECT_EQ(Active(), Scenes::MENU);
    // Quit comes last, because it asks the whole application to end.
    Click(Layout::QUIT_BUTTON);
    EXPECT_TRUE(eng->QuitRequested());
}

TEST_F(ShellScenesTest, TheSliderShowsTheStoredVolumeAppliesItAndStopsOnceTheMenuIsLeft) {
    // Stored before the launch, since the menu takes the slider's position and the loudness from
    // the store as it opens.
    userSettings.SetSoundVolume(0.3f);
    LaunchMenu();
    // The slider belongs to the menu scene, so this reference is good while that scene is loaded.
    // The last check comes one frame after the Start click, before the scene has changed.
    ui::Slider& slider = *Menu()->_slider;
    EXPECT_FLOAT_EQ(slider.Value(), 0.3f);
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_FLOAT_EQ(audio->bgmVolume, 0.3f);
    EXPECT_FLOAT_EQ(audio->sfxVolume, 0.3f);
    // No frame passes before the checks: the new value has to reach the audio and the store within
    // this call.
    slider.SetValue(0.75f);
    EXPECT_FLOAT_EQ(audio->bgmVolume, 0.75f);
    EXPECT_FLOAT_EQ(Vorlo::Assets::Game::Scripts::Localization::ConfigUtility(eng->Settings()).GetVolumeData(), 0.75f);
    EXPECT_TRUE(slider.IsInteractable());
    Click(Layout::START_BUTTON);
    Frames(1);
    EXPECT_FALSE(slider.IsInteractable());
}

TEST_F(ShellScenesTest, TheMenuEndsAPauseLeftBehindByThePauseMenu) {
    // Neither of these goes away with a scene: the flag is static and the time scale belongs to
    // the engine. The menu has to undo both, or it would open with time standing still.
    Vorlo::Root::Durak::PlayerConfig::GamePaused = true;
    eng->GetTime().SetTimeScale(0.0f);
    LaunchMenu();
    EXPECT_FALSE(Vorlo::Root::Durak::PlayerConfig::GamePaused);
    EXPECT_FLOAT_EQ(eng->GetTime().TimeScale(), 1.0f);
}

TEST_F(ShellScenesTest, CreditsRollToTheirLastLineAndReturnToTheMenu) {
    LaunchMenu();
    Click(Layout::CREDITS_BUTTON);
    ASSERT_TRUE(RunUntil([this] { return Active() == Scenes::TITLE && Titles() && Titles()->TitlesBegan(); }, 2));
    TitleAnimation* titles = Titles();
    Transform& column = titles->_titlesTransform->GetTransform();
    // Both heights are read as the roll begins, because startY can't be recovered once the column
    // moves.
    const float startY = column.LocalPosition().y;
    const float endY = titles->_endPoint->GetTransform().LocalPosition().y;
    const double total = titles->rollDuration + titles->holdDuration + titles->fadeOutDuration;
    EXPECT_GT(titles->rollDuration, 20.0f); // long enough to read

    // Halfway through, the column has risen about half way and the prompt is up.
    eng->StepSeconds(titles->rollDuration * 0.5);
    ASSERT_EQ(Active(), Scenes::TITLE);
    // The tolerance is five percent of the way: if the column travels 1000 units, it may be 50 off
    // the middle.
    EXPECT_NEAR(column.LocalPosition().y, (startY + endY) * 0.5f, (endY - startY) * 0.05f);
    EXPECT_FLOAT_EQ(titles->_fingerImage->color.a, 1.0f);

    // It ends with the last line resting at the end point, then fades and returns.
    eng->StepSeconds(titles->rollDuration * 0.5 + titles->holdDuration * 0.5);
    ASSERT_EQ(Active(), Scenes::TITLE);
    EXPECT_NEAR(column.LocalPosition().y, endY, 0.01f);
    EXPECT_FLOAT_EQ(titles->_titlesGroup->alpha, 1.0f);
    // Half the hold and the fade-out are left. The limit is a tenth of the whole running time plus
    // a second for the scene change.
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
    // One launch serves all three cases, because each ends back in the menu, from where the next
    // opens the titles again.
    LaunchMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Changes the scene directly, so no click on the Credits button is mixed up with the
        // presses under test.
        GameStart::GetInstance()->ChangeScene(Scenes::TITLE);
        ASSERT_TRUE(RunUntil([this] { return Active() == Scenes::TITLE && Titles() && Titles()->TitlesBegan(); }, 2));
        auto tap = [&] {
            c.press(eng->GetInput(), true);
            Frames(1);
            c.press(eng->GetInput(), false);
            Frames(1);
        };
        // The first tap comes at about 0.2 seconds, inside the half second in which presses are
        // ignored. Another 0.5 brings the second past 0.7, where it counts.
        eng->StepSeconds(0.2);
        tap(); // too early: the press that opened the credits must not close them
        EXPECT_FALSE(Titles()->Skipping());
        eng->StepSeconds(0.5);
        tap();
        EXPECT_TRUE(Titles()->Skipping());
        // The prompt has its own fade-out, so it is timed apart from the return to the menu.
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
    EXPECT_FALSE(Menu()->menu->ActiveSelf()) << "the panel stands in the menu's place";

    // A click on the four-colour row's value turns it on; the store has it already.
    const std::string off = settings->ValueText(SettingsMenu::Row::FourColour);
    // Click looks objects up by name, while these buttons are found by row, so its steps are
    // written out here. The row's number is the index into both buttons and values.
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
    // The label on screen must agree with the text the panel works out for the row, so a step that
    // failed to redraw it would show up here.
    EXPECT_EQ(settings->values[std::size_t(SettingsMenu::Row::FourColour)]->GetText(),
              settings->ValueText(SettingsMenu::Row::FourColour));
    // Read straight from the settings store, to prove the step was saved while the panel is still
    // open.
    EXPECT_EQ(Vorlo::Assets::Game::Scripts::Localization::PlayerOptionsStore::Read(eng->Settings()).fourColourDeck,
              true);

    // Down three times to the speed, then the d-pad's right twice: fastest. Enter on the hints turns them off.
    for (int i = 0; i < 3; ++i) {
        // The three presses count the rows from the four-colour one down to the speed, so a change
        // in the order of rows changes this number. The release lets the next press count as a new
        // one.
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
    // Two steps to the right must reach the fastest speed, so the test relies on the speed
    // starting two steps below it.
    EXPECT_EQ(userSettings.Options().speed, Vorlo::Assets::Game::Scripts::Localization::AnimationSpeed::Fastest);
    settings->Focus(SettingsMenu::Row::Hints);
    // The value is read first and then expected to flip, so the check holds whichever way the
    // hints were set.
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
    EXPECT_TRUE(Menu()->menu->ActiveSelf());
}
