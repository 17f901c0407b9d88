// The publisher layer against a recording publisher: every moment the game asks the SDK for something, the
// reward box's offers over a run, and the box form as the SDK's answer shows it.
#include "content/scenes/RewardBox.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneQueries.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/publisher/ApkButton.h"
#include "game/publisher/BoxUiManager.h"
#include "game/publisher/OpenBoxFormSrc.h"
#include "game/screens/WinManager.h"
#include "tests/TestEngine.h"
#include "tests/support/MatchFixture.h"
#include "tests/support/RecordingPublisher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using testing_support::RecordingPublisher;

namespace {

using Requests = std::vector<std::string>;

// Puts a recording publisher where the SDK would be and checks what the game asks of it, in order,
// as plain strings. The fixture builds the box through real scene loads, so one manager, its offer
// clock and its form are shared by each step of a test. Tests step engine time or send an answer
// by key, run a frame, then read the recorded requests and the form's fields. The later tests
// check the service buttons alone and a full match, with the publisher installed before anything
// can ask it for something.
class RewardBox : public testing_support::EngineTest {
protected:
    RewardBox() {
        // Two scenes of the game's flow, each with its copy of the box, as the scene registry builds them.
        eng->Scenes().Register("First", [](Scene& s) { content::AddRewardBox(s); });
        eng->Scenes().Register("Second", [](Scene& s) { content::AddRewardBox(s); });
        // The members declared below are initialised before this body runs, so the publisher is
        // already installed when the scene builds its manager. Instance() is read only after the
        // load for the same reason.
        eng->Scenes().LoadSceneNow("First");
        manager = BoxUiManager::Instance();
    }
    OpenBoxFormSrc* Form() { return manager->OpenboxForm->GetComponent<OpenBoxFormSrc>(); }
    bool FormShown() { return manager->OpenboxForm->ActiveInHierarchy(); }
    // The answer is followed by one frame before the form is checked. The assertions need a void
    // function and leave only this helper, so the calling test goes on after a failure here.
    void ShowForm() {
        ASSERT_TRUE(publisher.Send(std::string(BoxUiManager::ANSWER_KEY), "1001"));
        Frames(1);
        ASSERT_TRUE(FormShown());
    }

    RecordingPublisher publisher;
    ScopedPublisher installed{publisher}; // before the first scene, which registers the manager's answer
    BoxUiManager* manager{nullptr};
};

} // namespace

TEST_F(RewardBox, OffersComeAfterThreeMinutesThenEveryTwoAcrossSceneChangesFromOneManager) {
    ASSERT_NE(manager, nullptr);
    // Takes a moment on the game clock, not a duration: from 179.9, asking for 180.1 steps 0.2
    // seconds. The count is the total since the start, so moments must be asked for in rising
    // order.
    const auto offersAt = [this](double seconds) {
        eng->StepSeconds(seconds - eng->GetTime().ScaledTime());
        return publisher.Count("box offer");
    };
    EXPECT_EQ(offersAt(179.9), 0);
    EXPECT_EQ(offersAt(180.1), 1);
    // The change falls between two offers on purpose. A clock restarted here, at about 180
    // seconds, would not reach its first offer until about 360, and the check at 300.1 would still
    // read 1.
    eng->Scenes().LoadScene("Second"); // the copy there removes itself: still one clock
    EXPECT_EQ(offersAt(299.9), 1);
    EXPECT_EQ(offersAt(300.1), 2);
    EXPECT_EQ(offersAt(420.1), 3);
    EXPECT_EQ(BoxUiManager::Instance(), manager);
    EXPECT_EQ(eng->Scenes().ActiveScene().Name(), "Second");
    // Two scenes have built a box by now, yet the handler was registered once, so the second copy
    // did not register its own.
    EXPECT_EQ(publisher.Count("handler ShowBoxHanler"), 1);
}

TEST_F(RewardBox, OnlyTheAnswer1001ShowsTheFormWhichThenListensForItsReward) {
    // "10010" starts with the right answer and "1001 " ends in an extra space, so a prefix match
    // or a trimmed comparison would fail here.
    for (const char* other : {"1000", "", "10010", "1001 "}) {
        publisher.Send(std::string(BoxUiManager::ANSWER_KEY), other);
        Frames(1);
        EXPECT_FALSE(FormShown()) << '"' << other << '"';
    }
    // The form asks for its reward handler when it is shown, so the count goes from 0 to 1 across
    // ShowForm().
    EXPECT_EQ(publisher.Count("handler key_SetPlay1"), 0);
    ShowForm();
    EXPECT_EQ(publisher.Count("handler key_SetPlay1"), 1);
    EXPECT_TRUE(publisher.Send("key_SetPlay1", "granted")); // the reward grants nothing, and nothing breaks
}

TEST_F(RewardBox, EachShowingDrawsItsStepAndThresholdWithinTheirRanges) {
    // The values are drawn at random, so one showing proves little; twenty give a value outside
    // its range more chances to turn up.
    for (int showing = 0; showing < 20; ++showing) {
        ShowForm();
        OpenBoxFormSrc* form = Form();
        EXPECT_FLOAT_EQ(form->bar2->fillAmount, 0.0f);
        EXPECT_EQ(form->bar2->type, ui::ImageType::Filled);
        EXPECT_GE(form->AdCanShowFill, 0.3f);
        EXPECT_LE(form->AdCanShowFill, 0.7f);
        EXPECT_GE(form->randomFill, 0.05f);
        EXPECT_LE(form->randomFill, 0.5f);
        // Hiding the form makes the next ShowForm() a new showing, with new draws and an emptied
        // bar.
        manager->OpenboxForm->SetActive(false);
        Frames(1);
    }
}

TEST_F(RewardBox, APressThatReachesTheThresholdStartsTheRewardedVideoAndHidesTheForm) {
    ShowForm();
    OpenBoxFormSrc* form = Form();
    // Set after the showing, which would otherwise draw over them. One press takes the bar from 0
    // to 0.5, past the threshold of 0.3.
    form->randomFill = 0.5f;
    form->AdCanShowFill = 0.3f;
    LogCapture log;
    // Through the pointer, as a player presses the Open button.
    const Vector2 at = form->btnOpen->GetComponent<ui::RectTransform>()->WorldRect().Center();
    // The pointer gets a frame of its own before the button goes down, so the press starts with
    // the pointer already in place.
    eng->GetInput().FeedPointer(at);
    Frames(1);
    eng->GetInput().FeedMouseButton(MouseButton::Left, true);
    Frames(1);
    EXPECT_FLOAT_EQ(form->bar2->fillAmount, 0.5f);
    EXPECT_EQ(publisher.Count("rewarded key_SetPlay1"), 1);
    EXPECT_TRUE(log.Contains("弹出激励"));
    EXPECT_FALSE(FormShown());
}

TEST_F(RewardBox, TheBarHoldsWhileTheButtonIsDownAndDrainsAfterRelease) {
    ShowForm();
    OpenBoxFormSrc* form = Form();
    form->randomFill = 0.4f;
    // Above the 0.7 that a showing can draw, so a single press of 0.4 cannot start the video and
    // hide the form halfway through the test.
    form->AdCanShowFill = 0.9f;
    form->OnClickOpenBox();
    // Two seconds pass without a release and the bar stays at 0.4: time alone does not drain it.
    eng->StepSeconds(2.0);
    EXPECT_FLOAT_EQ(form->bar2->fillAmount, 0.4f);
    form->OnUpOpenBox();
    eng->StepSeconds(1.0);
    // This measures the drain only while one second's worth is less than the 0.4 in the bar. With
    // a larger constant the bar would stop at 0 and the expected value would be negative.
    EXPECT_NEAR(form->bar2->fillAmount, 0.4f - OpenBoxFormSrc::DRAIN_PER_SECOND, 0.01f);
    eng->StepSeconds(5.0);
    EXPECT_FLOAT_EQ(form->bar2->fillAmount, 0.0f); // never below empty
    EXPECT_EQ(publisher.Count("rewarded key_SetPlay1"), 0);
}

TEST_F(RewardBox, PressesSwellTheButtonTowards1Point3WithoutPassingItAndReleasesShrinkIt) {
    ShowForm();
    OpenBoxFormSrc* form = Form();
    form->randomFill = 0.0f; // the bar never reaches its threshold
    Transform& button = form->btnOpen->GetTransform();
    Transform& box = form->boxImg->GetTransform();
    form->OnClickOpenBox();
    EXPECT_NEAR(button.LocalScale().x, 1.06f, 1e-5f); // a fifth of the way from 1 to 1.3
    EXPECT_NEAR(box.LocalScale().y, 1.1f, 1e-5f);     // and from 1 to 1.5
    // Each press covers a fifth of what is left, so the gap shrinks by 0.8 a press and after 201
    // presses is far below the 0.001 allowed. The upper bound is checked apart, since a near match
    // alone would accept a small overshoot.
    for (int i = 0; i < 200; ++i)
        form->OnClickOpenBox();
    EXPECT_LE(button.LocalScale().x, 1.3f);
    EXPECT_NEAR(button.LocalScale().x, 1.3f, 1e-3f);
    EXPECT_LE(box.LocalScale().x, 1.5f);
    const float swollen = button.LocalScale().x;
    form->OnUpOpenBox();
    // The release covers a fifth of the way back to 1 at once, with no frame in between: from 1.3
    // to about 1.24.
    EXPECT_NEAR(button.LocalScale().x, swollen + (1.0f - swollen) * 0.2f, 1e-5f);
    EXPECT_TRUE(FormShown());
}

TEST(ServiceButtons, EachOpensItsOnePage) {
    RecordingPublisher publisher;
    ScopedPublisher installed(publisher);
    ApkButton buttons;
    const std::pair<void (ApkButton::*)(), const char*> cases[] = {
        {&ApkButton::Privacy, "privacy"},
        {&ApkButton::Contact, "customer service"},
        {&ApkButton::MoreWonderful, "more games"},
    };
    for (const auto& [press, page] : cases) {
        // Emptied before each press, so the comparison with a one-entry list also catches a second
        // request.
        publisher.requests.clear();
        (buttons.*press)();
        EXPECT_EQ(publisher.requests, Requests{page});
    }
}

namespace {
class MatchRequests : public testing_support::MatchFixture {
protected:
    RecordingPublisher publisher;
    ScopedPublisher installed{publisher};
};
} // namespace

TEST_F(MatchRequests, TheMatchHidesTheComplianceLayerOnItsFirstFrameAndPrivacyOpensFromThePad) {
    Load();
    // Loading alone asks for nothing; the request belongs to the first frame, which is why the
    // count is read on both sides of it.
    EXPECT_EQ(publisher.Count("hide compliance panel"), 0);
    Frames(1);
    EXPECT_EQ(publisher.Count("hide compliance panel"), 1);
    Frames(10);
    EXPECT_EQ(publisher.Count("hide compliance panel"), 1); // once per match
    EXPECT_EQ(publisher.Count("privacy"), 0);
    eng->GetInput().FeedGamepadButton(GamepadButton::Back, true);
    Frames(1);
    EXPECT_EQ(publisher.Count("privacy"), 1);
}

TEST_F(MatchRequests, AWinAndALossAskForAnInterstitialBeforeTheResultShows) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        Load();
        ActivateController();
        // Drops whatever loading and activating asked for, so the list below holds only what the
        // result itself requests.
        publisher.requests.clear();
        auto& screen = *dealer->WinManagerHandler;
        EXPECT_FALSE(screen._group->Object().ActiveSelf());
        // No frame runs between this call and the checks, so they see the screen as it stands when
        // the request has just been made.
        win ? screen.Win() : screen.Lose();
        EXPECT_EQ(publisher.requests, Requests{"interstitial 1"});
        EXPECT_EQ(screen._group->alpha, 0.0f); // asked for before the result fades in
    }
}
