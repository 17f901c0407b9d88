// The hint display as a player meets it: the game's hint panel on the null backend, the hints raised as the
// match raises them, the keys fed through the engine's input. A key missing from the table shows as
// itself, which gives the tests short texts of a known length.
#include "game/tutorial/HintManager.h"
#include "content/scenes/HintPanel.h"
#include "content/scenes/LocalisedText.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/gfx/Utf8.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/settings/UserSettings.h"
#include "game/shared/Language.h"
#include "game/shared/MatchHints.h"
#include "game/shared/PlayerConfig.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace Vorlo::Assets::Game::Scripts::Localization;
using Vorlo::HintManager;
using Vorlo::Root::Durak::PlayerConfig;
using Vorlo::Root::Durak::RaiseHint;

// Loads a scene holding just the localisation manager and the hint panel, and gives the tests the
// steps of a player: raise hints, wait for the typing, wait out the delay, press a key. The waits
// step the engine until the manager reports the state, so the tests need not know how long a text
// takes to type.
class HintDisplay : public testing_support::EngineTest {
protected:
    HintDisplay() {
        // PlayerConfig's flags are static and outlive a test, so they are reset here and again in
        // the destructor; a pause or shock left set would otherwise hold up the next test's hints.
        PlayerConfig::ResetForMatch();
        // The language is chosen before the scene loads and before any hint is raised, since one
        // test compares the shown text with the English wording.
        settings.SetLanguageKey(int(Language::English));
        eng->Scenes().Register("Hints", [](engine::Scene& scene) {
            content::AddLocalizationManager(scene);
            content::BuildHintPanel(scene);
        });
        eng->Scenes().LoadSceneNow("Hints");
        hints = scene().FindFirst<HintManager>();
    }
    ~HintDisplay() override { PlayerConfig::ResetForMatch(); }

    void Raise(std::initializer_list<const char*> keys) {
        for (const char* key : keys)
            RaiseHint(key);
    }
    // The key is down for one frame. Its release is fed afterwards without another frame, so a
    // caller that checks at once sees the result of that single frame.
    void Press(engine::Key key = engine::Key::Enter) {
        eng->GetInput().FeedKey(key, true);
        Frames(1);
        eng->GetInput().FeedKey(key, false);
    }
    // An empty string stands for no current hint, so the tests can compare without checking for
    // null.
    std::string Current() { return hints->CurrentHint() ? hints->CurrentHint()->Text : ""; }
    const std::string& Shown() { return hints->_hintText->GetText(); }
    // The cap of 60 * 30 = 1800 frames makes a text that never completes fail instead of hanging
    // the run. A failed ASSERT leaves only this helper; the calling test carries on.
    void WaitTyped() {
        for (int i = 0; i < 60 * 30 && !hints->TextComplete(); ++i)
            Frames(1);
        ASSERT_TRUE(hints->TextComplete());
    }
    // The typing has to end first, because a key pressed during it only hurries the text.
    void WaitUntilAKeyMovesOn() {
        WaitTyped();
        for (int i = 0; i < 60 * 5 && !hints->MayMoveOn(); ++i)
            Frames(1);
        ASSERT_TRUE(hints->MayMoveOn());
    }

    UserSettings settings{eng->Settings()};
    HintManager* hints{nullptr};
};

TEST_F(HintDisplay, NineHintsShowInTheOrderRaisedEachOnlyAfterTheDelayAndAKey) {
    const std::vector<std::string> keys{"h.1", "h.2", "h.3", "h.4", "h.5", "h.6", "h.7", "h.8", "h.9"};
    // All nine are raised before a single frame is stepped, so eight of them have to wait in line
    // behind the first.
    for (const std::string& key : keys)
        RaiseHint(key.c_str());
    std::vector<std::string> seen;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        // Read with no frame since the raise or the last key: the first hint is current as soon as
        // it is raised, and each later one by the end of the frame in which the key went down.
        seen.push_back(Current());
        WaitTyped(); // "h.1" types in well under the delay
        ASSERT_FALSE(hints->MayMoveOn());
        Press(); // too early: the hint stays
        EXPECT_EQ(Current(), keys[k]);
        WaitUntilAKeyMovesOn();
        Press();
    }
    EXPECT_EQ(seen, keys);
    EXPECT_EQ(hints->CurrentHint(), nullptr) << "the key after the last closes it";
    EXPECT_EQ(Shown(), "");
    eng->StepSeconds(0.2);
    EXPECT_FLOAT_EQ(hints->_hintGroup->alpha, 0.0f);
}

TEST_F(HintDisplay, AKeyWhileTypingHurriesTheTextAndOnlyASecondKeyMovesOn) {
    Raise({"hint.first", "h.next"});
    eng->StepSeconds(0.5); // a few letters in
    ASSERT_FALSE(hints->TextComplete());
    const std::size_t before = Shown().size();
    EXPECT_GT(before, 0u);
    Press();
    EXPECT_EQ(Current(), "hint.first") << "the hurrying key does not move on";
    // The rest of the text need not come in the very frame of the key, but it has at most 12 more
    // frames.
    for (int i = 0; i < 12 && !hints->TextComplete(); ++i)
        Frames(1);
    EXPECT_TRUE(hints->TextComplete()) << "the rest came at once";
    EXPECT_EQ(Shown(), "Welcome to the dugout. In Durak the aim is to get rid of all your cards: whoever is left "
                       "holding cards is the fool.");
    EXPECT_TRUE(hints->MayMoveOn()) << "the delay counts as passed";
    Press();
    EXPECT_EQ(Current(), "h.next");
}

TEST_F(HintDisplay, EscapeNeitherHurriesNorClosesAHint) {
    Raise({"hint.first"});
    eng->StepSeconds(0.5);
    Press(engine::Key::Escape);
    eng->StepSeconds(0.3);
    // Had Escape hurried the text as Enter does in the test above, it would be complete by now.
    EXPECT_FALSE(hints->TextComplete()) << "still typing at its pace";
    WaitUntilAKeyMovesOn();
    Press(engine::Key::Escape);
    EXPECT_EQ(Current(), "hint.first");
    // Space closes the hint at once, which shows that it was ready to go and that Escape alone was
    // ignored.
    Press(engine::Key::Space); // any other key
    EXPECT_EQ(hints->CurrentHint(), nullptr);
}

TEST_F(HintDisplay, ItStandsStillWhilePausedAndUnderADirectHit) {
    Raise({"h.1", "h.2"});
    // The first hint is played through so that the second meets the flags on a panel already up.
    WaitUntilAKeyMovesOn();
    Press();
    ASSERT_EQ(Current(), "h.2");
    eng->StepSeconds(0.1); // the panel is up: typing has begun or is about to
    for (bool* flag : {&PlayerConfig::GamePaused, &PlayerConfig::ArtilleryShock}) {
        *flag = true;
        // Taken after the flag is set, so any letter typed from here on would show. Only the pause
        // is held to this; for a direct hit the test checks just that the hint does not advance.
        const std::string typed = Shown();
        eng->StepSeconds(3.0); // far past the delay
        Press();
        EXPECT_EQ(Current(), "h.2") << "neither the delay nor a key advances";
        EXPECT_FALSE(hints->MayMoveOn());
        if (flag == &PlayerConfig::GamePaused) {
            EXPECT_EQ(Shown(), typed) << "the typing waits out a pause";
        }
        *flag = false;
    }
    // With both flags cleared, the same hint finishes and closes as usual, so the keys pressed
    // meanwhile were dropped rather than saved up.
    WaitUntilAKeyMovesOn();
    Press();
    EXPECT_EQ(hints->CurrentHint(), nullptr);
}

TEST_F(HintDisplay, WhileAHintShowsTheGameIsBlockedAndClosingTheLastGivesItBackOnlyAfterTheOpening) {
    for (const bool openingOver : {false, true}) {
        SCOPED_TRACE(openingOver ? "opening over" : "opening block");
        PlayerConfig::ResetForMatch();
        // This flag decides what closing the last hint does. While it is false the three blocks
        // stay on and the camera stays off; once it is true the blocks are lifted and the camera
        // is given back.
        PlayerConfig::FirstBlockEnded = openingOver;
        Raise({"h.1"});
        EXPECT_TRUE(PlayerConfig::HintShows) << "from the moment it is raised";
        // HintShows is set by raising the hint itself, while the blocks and the camera flag are
        // checked only after a frame.
        Frames(1);
        EXPECT_TRUE(PlayerConfig::BlockPlayer);
        EXPECT_TRUE(PlayerConfig::BlockInteraction);
        EXPECT_TRUE(PlayerConfig::BlockOutline);
        EXPECT_FALSE(PlayerConfig::CameraControl);
        WaitUntilAKeyMovesOn();
        Press();
        Frames(1);
        EXPECT_FALSE(PlayerConfig::HintShows);
        EXPECT_EQ(PlayerConfig::BlockPlayer, !openingOver);
        EXPECT_EQ(PlayerConfig::BlockInteraction, !openingOver);
        EXPECT_EQ(PlayerConfig::BlockOutline, !openingOver);
        EXPECT_EQ(PlayerConfig::CameraControl, openingOver);
    }
}

TEST_F(HintDisplay, ThePanelFadesWithThePauseMenuAndADirectHitAndBackInForAHintRaisedAsItFadesOut) {
    Raise({"h.1"});
    eng->StepSeconds(0.3);
    EXPECT_FLOAT_EQ(hints->_hintGroup->alpha, 1.0f);
    hints->HideAll(); // the pause menu opens
    eng->StepSeconds(0.3);
    EXPECT_FLOAT_EQ(hints->_hintGroup->alpha, 0.0f);
    hints->ShowAll(); // and closes
    eng->StepSeconds(0.3);
    EXPECT_FLOAT_EQ(hints->_hintGroup->alpha, 1.0f);

    PlayerConfig::ArtilleryShock = true; // a direct hit fades it out
    hints->HideAll();
    eng->StepSeconds(2.0);
    EXPECT_FLOAT_EQ(hints->_hintGroup->alpha, 0.0f);
    // No ShowAll follows here, unlike after the pause menu: clearing the flag is enough to bring
    // the panel back.
    PlayerConfig::ArtilleryShock = false; // and its end brings back the hint the game still waits on
    eng->StepSeconds(0.3);
    EXPECT_FLOAT_EQ(hints->_hintGroup->alpha, 1.0f);

    WaitUntilAKeyMovesOn();
    Press(); // the last one: the panel starts to fade out
    // Two frames catch the fade partway. The two asserts make sure of it, since a panel still full
    // or already gone would not test a hint raised during the fade.
    Frames(2);
    ASSERT_LT(hints->_hintGroup->alpha, 1.0f);
    ASSERT_GT(hints->_hintGroup->alpha, 0.0f);
    Raise({"h.2"});
    eng->StepSeconds(0.3);
    EXPECT_FLOAT_EQ(hints->_hintGroup->alpha, 1.0f);
    EXPECT_EQ(Current(), "h.2");

    hints->ClearAll();
    eng->StepSeconds(0.3);
    hints->ShowAll(); // nothing current: nothing to show
    eng->StepSeconds(0.3);
    EXPECT_FLOAT_EQ(hints->_hintGroup->alpha, 0.0f);
}

TEST_F(HintDisplay, TextIsTypedByWholeCharactersInEveryScript) {
    for (const Language language : {Language::Ukraine, Language::Japanese, Language::Korean}) {
        settings.SetLanguageKey(int(language));
        Raise({"hint.fifteen"});
        std::vector<std::string> steps;
        for (int i = 0; i < 60 * 30 && !hints->TextComplete(); ++i) {
            Frames(1);
            // Only changes are kept, so the number of steps counts the stages of typing and not
            // the frames that passed.
            if (steps.empty() || steps.back() != Shown()) steps.push_back(Shown());
        }
        ASSERT_TRUE(hints->TextComplete());
        const std::string full = Shown();
        EXPECT_GT(steps.size(), 20u) << "typed, not shown at once";
        for (const std::string& step : steps) {
            EXPECT_EQ(full.compare(0, step.size(), step), 0) << "each step is the start of the text";
            // Cyrillic letters take two bytes in UTF-8, kana and Hangul syllables three. Text cut
            // by bytes would end in part of a character, which decodes to the replacement
            // character.
            for (char32_t c : engine::DecodeUtf8(step))
                ASSERT_NE(c, engine::REPLACEMENT_CHARACTER) << "a character cut in half: " << step;
        }
        WaitUntilAKeyMovesOn();
        Press();
    }
}

TEST_F(HintDisplay, ThePictureSwaysOnlyWhileAHintIsCurrent) {
    engine::Transform& picture = hints->_hintImage->GetTransform();
    const engine::Vector3 rest = picture.Position();
    eng->StepSeconds(1.0);
    EXPECT_EQ(picture.Position(), rest);
    Raise({"h.1"});
    float lowest = rest.y, highest = rest.y, tilt = 0.0f;
    for (int i = 0; i < 60 * 3; ++i) {
        Frames(1);
        lowest = std::min(lowest, picture.Position().y);
        highest = std::max(highest, picture.Position().y);
        const float z = picture.LocalEulerAngles().z;
        // A tilt to the other side reads as an angle just under 360, so the shorter way round is
        // taken: 357 gives min(357, 3) = 3 degrees.
        tilt = std::max(tilt, std::min(z, 360.0f - z));
    }
    EXPECT_GT(highest - lowest, 4.0f) << "screen pixels of sway";
    EXPECT_LT(highest - lowest, 40.0f);
    EXPECT_GT(tilt, 1.0f) << "degrees";
    WaitUntilAKeyMovesOn();
    Press();
    // Compared with where the picture is when the hint closes, not with its resting place: the
    // sway has to stop, not to return.
    const engine::Vector3 stopped = picture.Position();
    eng->StepSeconds(1.0);
    EXPECT_EQ(picture.Position(), stopped);
}

} // namespace
