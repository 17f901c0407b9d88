// The pause menu over a real match (the rig on stand-ins), reached as a player reaches it: the start-up
// flow, the match loaded by a scene change, Escape and the pad's Start fed through the input, the buttons
// clicked with the pointer.
#include "content/scenes/PauseMenu.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/audio/AudioManager.h"
#include "game/input/PadMenuFocus.h"
#include "game/match/CardDealerManager.h"
#include "game/match/MatchStateHash.h"
#include "game/options/SettingsMenu.h"
#include "game/screens/GameMenuManager.h"
#include "game/settings/ConfigUtility.h"
#include "game/settings/UserSettings.h"
#include "game/shared/MainEventBus.h"
#include "game/shared/MatchHints.h"
#include "game/shared/PlayerConfig.h"
#include "game/shared/Scenes.h"
#include "game/shell/GameStart.h"
#include "game/table/CardHandler.h"
#include "game/tutorial/HintManager.h"
#include "tests/TestEngine.h"
#include "tests/support/MatchStandIns.h"
#include "tests/support/RecordingPublisher.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace engine;
using Vorlo::GameMenuManager;
using Vorlo::Root::GameStart;
using Vorlo::Root::Scenes;
using Vorlo::Root::Durak::PlayerConfig;
using Layout = content::PauseMenuLayout;

class PauseMenuTest : public testing_support::EngineTest {
protected:
    PauseMenuTest() {
        content::SampleSceneSettings settings;
        settings.deck = content::MakeDeck(content::SampleSceneSettings::LOWEST_RANK, content::PlainCardFace);
        settings.shelling = false;
        auto& s = eng->Scenes();
        s.Register(Scenes::GameEntry, [](Scene&) {});
        s.Register(Scenes::BOOT, [](Scene&) {});
        s.Register(Scenes::MENU, [](Scene&) {});
        s.Register(Scenes::GAMEPLAY, [settings](Scene& sc) { testing_support::BuildStandInSampleScene(sc, settings); });
        userSettings.SetHintOn(false);
        userSettings.SetStoryOn(false);
    }
    ~PauseMenuTest() override {
        GameStart::Shutdown();
        PlayerConfig::ResetForMatch();
        eng->GetTime().SetTimeScale(1.0f);
    }

    // The match as a scene change loads it, a second or so into its opening (cards on their way out).
    void StartMatch(double seconds = 1.2) {
        ASSERT_TRUE(eng->Scenes().LoadSceneNow(Scenes::GAMEPLAY));
        GameStart::AutostartGame();
        ASSERT_TRUE(RunUntil([this] { return Dealer() && Menu(); }, 2));
        eng->StepSeconds(seconds);
    }
    std::string Active() { return eng->Scenes().ActiveScene().Name(); }
    GameMenuManager* Menu() { return scene().FindFirst<GameMenuManager>(); }
    Vorlo::CardDealerManager* Dealer() { return scene().FindFirst<Vorlo::CardDealerManager>(); }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += NullBackend::DEFAULT_STEP) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    void TapEscape() {
        eng->GetInput().FeedKey(Key::Escape, true);
        Frames(1);
        eng->GetInput().FeedKey(Key::Escape, false);
        Frames(1);
    }
    void TapPadStart() {
        eng->GetInput().FeedGamepadButton(GamepadButton::Start, true);
        Frames(1);
        eng->GetInput().FeedGamepadButton(GamepadButton::Start, false);
        Frames(1);
    }
    bool Opened() {
        return RunUntil([this] { return Menu()->IsOpen() && !Menu()->Animating(); }, 2);
    }
    bool Closed() {
        return RunUntil([this] { return !Menu()->IsOpen() && !Menu()->Animating(); }, 2);
    }
    void Click(const char* name) {
        SceneObject* o = scene().FindObject(name);
        ASSERT_NE(o, nullptr) << name;
        eng->GetInput().FeedPointer(o->GetComponent<ui::RectTransform>()->WorldRect().Center());
        Frames(2);
        eng->GetInput().FeedMouseButton(MouseButton::Left, true);
        Frames(1);
        eng->GetInput().FeedMouseButton(MouseButton::Left, false);
        Frames(1);
    }
    // What moves while a match runs: its state, every card's place, the cards in flight, the soldier's pose.
    struct Snapshot {
        std::uint64_t hash{0};
        Vector3 cardsSum{0, 0, 0};
        float soldierTime{0};
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() {
        Snapshot s;
        s.hash = Vorlo::Root::Durak::MatchStateHash::Of(*eng);
        for (const auto& entry : Dealer()->ActiveCards.Entries())
            s.cardsSum += entry.second->GetTransform().Position();
        s.soldierTime = Dealer()->enemyAnimator ? Dealer()->enemyAnimator->StateTime() : 0.0f;
        return s;
    }
    int CardSounds() { return nullBackend->Recorder().CountPlayed("出牌"); }

    Vorlo::Assets::Game::Scripts::Localization::UserSettings userSettings{eng->Settings()};
};

} // namespace

TEST_F(PauseMenuTest, EscapeFreezesTheMatchUntilResumeAndTheResumeButtonPlaysOn) {
    StartMatch();
    const Snapshot running = Take();
    Frames(10);
    ASSERT_NE(Take(), running) << "the opening deals: cards are moving";

    TapEscape();
    EXPECT_TRUE(PlayerConfig::GamePaused);
    ASSERT_TRUE(Opened());
    EXPECT_FLOAT_EQ(eng->GetTime().TimeScale(), 0.0f);
    EXPECT_FALSE(PlayerConfig::CameraControl);
    EXPECT_TRUE(Menu()->_group->interactable);
    const Snapshot paused = Take();
    eng->StepSeconds(5.0);
    EXPECT_EQ(Take(), paused) << "nothing of the match moves on while paused";

    testing_support::RecordingPublisher publisher;
    ScopedPublisher installed(publisher);
    const int sounds = CardSounds();
    Click(Layout::RESUME_BUTTON);
    EXPECT_EQ(CardSounds(), sounds + 1);
    EXPECT_EQ(publisher.requests, std::vector<std::string>{"interstitial 2"});
    ASSERT_TRUE(Closed());
    EXPECT_FALSE(PlayerConfig::GamePaused);
    EXPECT_FLOAT_EQ(eng->GetTime().TimeScale(), 1.0f);
    EXPECT_TRUE(PlayerConfig::CameraControl);
    EXPECT_FALSE(Menu()->_group->Object().ActiveSelf());
    Frames(10);
    EXPECT_NE(Take(), paused) << "the match goes on";
}

TEST_F(PauseMenuTest, PausingHidesTheHintAndResumingShowsItAgain) {
    userSettings.SetHintOn(true);
    StartMatch(0.1);
    Vorlo::HintManager* hints = scene().FindFirst<Vorlo::HintManager>();
    ASSERT_TRUE(RunUntil([&] { return hints->CurrentHint() && hints->_hintGroup->alpha == 1.0f; }, 5));
    const std::string text = hints->_hintText->GetText();

    TapEscape();
    ASSERT_TRUE(Opened());
    EXPECT_FLOAT_EQ(hints->_hintGroup->alpha, 0.0f);
    eng->StepSeconds(3.0);
    EXPECT_NE(hints->CurrentHint(), nullptr); // hidden, not dismissed
    EXPECT_EQ(hints->_hintText->GetText(), text);

    TapEscape();
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(RunUntil([&] { return hints->_hintGroup->alpha == 1.0f; }, 1));
}

TEST_F(PauseMenuTest, EscapeTwiceQuicklyOpensOnceAndThePadOnlyEverOpens) {
    StartMatch();
    testing_support::RecordingPublisher publisher;
    ScopedPublisher installed(publisher);
    TapEscape();
    TapEscape(); // falls inside the opening
    ASSERT_TRUE(Opened());
    EXPECT_TRUE(PlayerConfig::GamePaused);
    EXPECT_TRUE(publisher.requests.empty()); // Escape asks the publisher for nothing

    TapPadStart(); // open already: the pad's Start opens it again, and asks once more
    ASSERT_TRUE(Opened());
    TapPadStart();
    ASSERT_TRUE(Opened());
    EXPECT_EQ(publisher.requests, (std::vector<std::string>{"interstitial 1", "interstitial 1"}));

    TapEscape();
    ASSERT_TRUE(Closed());
    TapPadStart(); // closed: it opens
    EXPECT_TRUE(Opened());
}

TEST_F(PauseMenuTest, ExitLeavesForTheMainMenuAndAResumeAfterItIsIgnored) {
    StartMatch();
    TapEscape();
    ASSERT_TRUE(Opened());
    testing_support::RecordingPublisher publisher;
    ScopedPublisher installed(publisher);
    Click(Layout::EXIT_BUTTON);
    EXPECT_TRUE(Menu()->BlockMenu);
    // The panel no longer takes clicks, and a Resume that still reaches the manager changes nothing.
    Click(Layout::RESUME_BUTTON);
    Menu()->OnResumeButton();
    TapEscape();
    EXPECT_TRUE(Menu()->IsOpen());
    EXPECT_EQ(publisher.requests, std::vector<std::string>{"interstitial 2"});
    EXPECT_GT(Menu()->_fadeInGroup->alpha, 0.0f);
    ASSERT_TRUE(RunUntil([this] { return Active() == Scenes::MENU; }, 2));
    EXPECT_TRUE(PlayerConfig::GamePaused); // the main menu clears it when it is created
}

TEST_F(PauseMenuTest, TheMatchEndClosesAnOpenMenuAndEscapeDoesNothingAfterIt) {
    StartMatch();
    TapEscape();
    ASSERT_TRUE(Opened());
    Vorlo::Root::MainEventBus::GameEnded.Raise();
    Frames(1);
    EXPECT_FALSE(Menu()->IsOpen());
    ASSERT_TRUE(Closed());
    EXPECT_FALSE(PlayerConfig::GamePaused);
    EXPECT_FLOAT_EQ(eng->GetTime().TimeScale(), 1.0f);
    TapEscape();
    Frames(5);
    EXPECT_FALSE(Menu()->IsOpen());
    EXPECT_FALSE(PlayerConfig::GamePaused);
}

TEST_F(PauseMenuTest, TheSliderStoresTheVolumeAndDrivesMusicAndEffectsAtOnce) {
    userSettings.SetSoundVolume(0.4f);
    StartMatch();
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_FLOAT_EQ(Menu()->_soundSlider->Value(), 0.4f);
    EXPECT_FLOAT_EQ(audio->bgmVolume, 0.4f);
    TapEscape();
    ASSERT_TRUE(Opened());
    Menu()->_soundSlider->SetValue(0.0f); // as a drag to the left end gives it
    EXPECT_FLOAT_EQ(audio->bgmVolume, 0.0f);
    EXPECT_FLOAT_EQ(audio->sfxVolume, 0.0f);
    EXPECT_FLOAT_EQ(Vorlo::Assets::Game::Scripts::Localization::ConfigUtility(eng->Settings()).GetVolumeData(), 0.0f);
    audio->PlaySFX(SoundEffects::CARD);
    ASSERT_FALSE(audio->sfxSources.empty());
    EXPECT_FLOAT_EQ(audio->sfxSources.back()->Volume(), 0.0f);
    // Once the menu is being left the slider no longer takes the pointer.
    Click(Layout::EXIT_BUTTON);
    Frames(1);
    EXPECT_FALSE(Menu()->_soundSlider->interactable);
}

TEST_F(PauseMenuTest, SettingsStandInThePanelsPlaceWhileTheMatchStaysPausedAndTheirChangesReachTheMatch) {
    using Vorlo::Options::SettingsMenu;
    StartMatch();
    TapEscape();
    ASSERT_TRUE(Opened());
    SettingsMenu* settings = Menu()->settings;
    ASSERT_NE(settings, nullptr);
    testing_support::RecordingPublisher publisher;
    ScopedPublisher installed(publisher);
    Click(Layout::SETTINGS_BUTTON);
    ASSERT_TRUE(settings->IsOpen());
    EXPECT_FALSE(Menu()->_menuObject->ActiveSelf()) << "the settings stand in the pause panel's place";
    EXPECT_TRUE(publisher.requests.empty()) << "no advertisement for opening the settings";

    // The match stays paused behind the settings, Escape and the pad's Start included.
    const Snapshot paused = Take();
    TapPadStart();
    eng->StepSeconds(3.0);
    EXPECT_EQ(Take(), paused);
    EXPECT_TRUE(PlayerConfig::GamePaused);
    EXPECT_FALSE(PlayerConfig::CameraControl);
    EXPECT_TRUE(settings->IsOpen());

    // The volume down a step with the d-pad: stored, and the match's music and effects follow.
    const float before = userSettings.SoundVolume();
    settings->Focus(SettingsMenu::Row::Volume);
    eng->GetInput().FeedGamepadButton(GamepadButton::DpadLeft, true);
    Frames(1);
    eng->GetInput().FeedGamepadButton(GamepadButton::DpadLeft, false);
    Frames(1);
    const float after = userSettings.SoundVolume();
    EXPECT_NEAR(after, before - 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(Vorlo::Assets::Game::Scripts::Localization::ConfigUtility(eng->Settings()).GetVolumeData(), after);
    ASSERT_NE(AudioManager::Instance(), nullptr);
    EXPECT_FLOAT_EQ(AudioManager::Instance()->bgmVolume, after);
    // The interface size applies to the engine's canvases at once.
    settings->Step(SettingsMenu::Row::UiScale, +1);
    EXPECT_FLOAT_EQ(eng->Ui().Scale(), userSettings.Options().UiScale());
    EXPECT_NE(userSettings.Options().uiScalePercent, 100);

    // Escape closes the settings alone: the pause panel is back, showing the new volume, the match paused.
    TapEscape();
    EXPECT_FALSE(settings->IsOpen());
    EXPECT_TRUE(Menu()->_menuObject->ActiveSelf());
    EXPECT_TRUE(Menu()->IsOpen());
    Frames(30);
    EXPECT_TRUE(Menu()->IsOpen());
    EXPECT_TRUE(PlayerConfig::GamePaused);
    EXPECT_FLOAT_EQ(Menu()->_soundSlider->Value(), after);
    EXPECT_EQ(Take(), paused);

    // And the next Escape resumes as always.
    TapEscape();
    ASSERT_TRUE(Closed());
    EXPECT_FALSE(PlayerConfig::GamePaused);
}

TEST_F(PauseMenuTest, LosingTheFocusOpensTheMenuAsEscapeWouldAndTheFocusComingBackLeavesItOpen) {
    StartMatch();
    Application& app = eng->GetApplication();
    app.SetFocused(false);
    EXPECT_TRUE(PlayerConfig::GamePaused);
    ASSERT_TRUE(Opened());
    const Snapshot paused = Take();
    app.SetFocused(true);
    eng->StepSeconds(2.0);
    EXPECT_TRUE(Menu()->IsOpen()) << "the player resumes by choice";
    EXPECT_EQ(Take(), paused);

    // Lost again while open: nothing changes; Escape resumes as ever.
    app.SetFocused(false);
    app.SetFocused(true);
    EXPECT_TRUE(Menu()->IsOpen());
    EXPECT_FALSE(Menu()->Animating());
    TapEscape();
    ASSERT_TRUE(Closed());
    EXPECT_FALSE(PlayerConfig::GamePaused);

    // A loss while the menu is still closing opens it again.
    TapEscape();
    ASSERT_TRUE(Opened());
    TapEscape();
    ASSERT_TRUE(Menu()->Animating());
    app.SetFocused(false);
    ASSERT_TRUE(Opened());
    EXPECT_TRUE(PlayerConfig::GamePaused);
    app.SetFocused(true);
    TapEscape();
    ASSERT_TRUE(Closed());

    // Once the match has ended, the loss opens nothing.
    Vorlo::Root::MainEventBus::GameEnded.Raise();
    app.SetFocused(false);
    Frames(30);
    EXPECT_FALSE(Menu()->IsOpen());
    app.SetFocused(true);
}

// With a controller alone: Start opens the menu with the focus on Resume (the button lit under the pointer
// the focus put there), A presses it and the match plays on; B backs out as Escape does, and B in the
// settings closes the settings alone. Opened with Escape, the pointer stays where the mouse left it.
TEST_F(PauseMenuTest, TheControllerResumesWithAOnTheFocusedResumeOrWithB) {
    StartMatch();
    const auto tap = [&](GamepadButton button) {
        eng->GetInput().FeedGamepadButton(button, true);
        Frames(1);
        eng->GetInput().FeedGamepadButton(button, false);
        Frames(1);
    };
    const auto under = [&](const char* name) {
        const SceneObject* hit = eng->Ui().Raycast(eng->GetInput().PointerPosition());
        for (const Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent())
            if (t->Object().Name() == name) return true;
        return false;
    };
    ASSERT_NE(Menu()->padFocus, nullptr);

    TapPadStart();
    ASSERT_TRUE(Opened());
    Frames(2); // the pointer the focus puts is read in the frame after
    EXPECT_TRUE(Menu()->padFocus->HasPointer());
    EXPECT_EQ(Menu()->padFocus->FocusIndex(), 0);
    EXPECT_TRUE(under(Layout::RESUME_BUTTON)) << "the focus stands on Resume once the panel is in";
    tap(GamepadButton::South);
    ASSERT_TRUE(Closed());
    EXPECT_FALSE(PlayerConfig::GamePaused);

    TapPadStart();
    ASSERT_TRUE(Opened());
    tap(GamepadButton::East);
    ASSERT_TRUE(Closed());
    EXPECT_FALSE(PlayerConfig::GamePaused);

    // Down to Settings and A: the settings; B closes them and leaves the match paused; B again resumes.
    TapPadStart();
    ASSERT_TRUE(Opened());
    tap(GamepadButton::DpadDown);
    tap(GamepadButton::South);
    Frames(1);
    ASSERT_TRUE(Menu()->SettingsOpen());
    tap(GamepadButton::East);
    EXPECT_FALSE(Menu()->SettingsOpen());
    Frames(30);
    EXPECT_TRUE(Menu()->IsOpen());
    EXPECT_TRUE(PlayerConfig::GamePaused);
    tap(GamepadButton::East);
    ASSERT_TRUE(Closed());

    // Escape: the mouse's pointer is left where it is.
    eng->GetInput().FeedPointer({5, 5});
    Frames(1);
    TapEscape();
    ASSERT_TRUE(Opened());
    Frames(1);
    EXPECT_FALSE(Menu()->padFocus->HasPointer());
    EXPECT_EQ(eng->GetInput().PointerPosition(), Vector2(5, 5));
}
