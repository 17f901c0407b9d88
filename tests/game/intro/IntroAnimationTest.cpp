// The story intro's timeline on a small rig of its own (a few boxes on the null backend, reached through the
// start-up flow), as a player meets it: how long it runs without a key, what a key does at each moment, and
// that it ends in the match.
#include "game/intro/IntroAnimation.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneQueries.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/intro/Dialog.h"
#include "game/intro/IntroManager.h"
#include "game/shared/Scenes.h"
#include "game/shell/AnimationEntity.h"
#include "game/shell/EntryPoints.h"
#include "game/shell/GameStart.h"
#include "game/shell/GameplayEntryPoint.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <vector>

using namespace engine;
using Vorlo::Intro::IntroAnimation;
using Vorlo::Root::GameStart;
using Vorlo::Root::Scenes;
using Dialog = IntroAnimation::Dialog;
using A = IntroAnimation;

namespace {

constexpr double FRAME = NullBackend::DEFAULT_STEP;
// Each wait resumes on a frame boundary and each awaited fade one frame after it ends: a few frames over
// the whole intro.
constexpr double SLACK = 8 * FRAME;

// Stands in for the match: the entry point activates it.
class MatchStub final : public Component {
public:
    static inline int started = 0;

protected:
    void OnCreate() override { ++started; }
};

// The intro's rig: one box per delay (a group, its text, its icon), the prompt and the entry point.
void BuildRig(Scene& scene, const std::vector<float>& delays) {
    SceneObject* director = scene.CreateObject("Intro");
    auto* intro = director->AddComponent<IntroAnimation>();
    intro->_group = scene.CreateObject("All")->AddComponent<ui::CanvasGroup>();
    for (float delay : delays) {
        SceneObject* box = scene.CreateObject("Box");
        auto* group = box->AddComponent<ui::CanvasGroup>();
        group->alpha = 0.0f;
        auto* dialog = box->AddComponent<Dialog>();
        dialog->text = box->AddComponent<ui::Text>();
        dialog->Delay = delay;
        intro->_dialogs.push_back(dialog);
        intro->_groups.push_back(group);
        intro->_textIcons.push_back(scene.CreateObject("Icon")->AddComponent<Vorlo::AnimationEntity>());
    }
    intro->_skipImage = scene.CreateObject("Arc")->AddComponent<ui::Image>();
    intro->_fingerImage = scene.CreateObject("Finger")->AddComponent<ui::Image>();
    intro->_fingerAnimation = intro->_fingerImage->Object().AddComponent<Vorlo::AnimationEntity>();
    auto* manager = director->AddComponent<Vorlo::Intro::IntroManager>();
    manager->_introAnimationSystem = intro;
    scene.CreateObject("EntryPoint")->AddComponent<Vorlo::IntroEntryPoint>()->_introManager = manager;
}

class IntroTimeline : public testing_support::EngineTest {
protected:
    IntroTimeline() {
        MatchStub::started = 0;
        auto& s = eng->Scenes();
        s.Register(Scenes::BOOT, [](Scene&) {});
        s.Register(Scenes::MENU, [](Scene&) {});
        s.Register(Scenes::GAMEPLAY, [](Scene& sc) {
            SceneObject* match = sc.CreateObject("DurakManager");
            match->SetActive(false);
            match->AddComponent<MatchStub>();
            sc.CreateObject("EntryPoint")->AddComponent<Vorlo::Root::EntryPoint::GameplayEntryPoint>()->durakManager =
                match;
        });
    }
    ~IntroTimeline() override { GameStart::Shutdown(); }

    // Launches into the intro, which starts where it stands.
    void Launch(std::vector<float> delays) {
        eng->Scenes().Register(Scenes::INTRO, [delays](Scene& sc) { BuildRig(sc, delays); });
        ASSERT_TRUE(eng->Scenes().LoadSceneNow(Scenes::INTRO));
        GameStart::AutostartGame();
        intro = FindFirstObjectByType<IntroAnimation>();
        ASSERT_TRUE(intro && intro->Started());
        start = Now();
    }
    double Now() const { return eng->GetTime().UnscaledTime(); }
    double Since() const { return Now() - start; }
    // Frames until the condition holds, at most `seconds`; the time it first held (since the launch), or -1.
    double RunUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += FRAME) {
            if (done()) return Since();
            Frames(1);
        }
        return done() ? Since() : -1.0;
    }
    void TapKey() {
        eng->GetInput().FeedKey(Key::Space, true);
        Frames(1);
        eng->GetInput().FeedKey(Key::Space, false);
    }
    bool Reading(std::size_t box) const { return intro->_dialogs[box]->IsAnimating; }
    bool InMatch() const { return eng->Scenes().ActiveScene().Name() == Scenes::GAMEPLAY && MatchStub::started == 1; }

    // A handle, since the intro is destroyed with its scene in the frame it asks for the match.
    engine::Handle<IntroAnimation> intro;
    double start{0};
};

// When box i begins to be read if no key hurries any box before it.
double ReadStart(const std::vector<float>& delays, std::size_t box) {
    double t = A::OPENING_WAIT;
    for (std::size_t i = 0; i < box; ++i)
        t += A::BOX_FADE_IN + delays[i] + A::BETWEEN_BOXES;
    return t + A::BOX_FADE_IN;
}

} // namespace

TEST_F(IntroTimeline, WithoutAKeyEveryBoxIsReadForItsDelayAndThePromptWaitsForAKey) {
    const std::vector<float> delays{3.0f, 2.0f, 2.5f};
    Launch(delays);
    // 8.2 s, then 1 s of fade, the delay and 0.4 s for each box but the last, 1 s and 0.4 s for the last, 2 s.
    const double prompt = A::OPENING_WAIT + (A::BOX_FADE_IN + 3.0 + A::BETWEEN_BOXES) +
                          (A::BOX_FADE_IN + 2.0 + A::BETWEEN_BOXES) + (A::BOX_FADE_IN + A::BETWEEN_BOXES) +
                          A::BEFORE_PROMPT;
    EXPECT_NEAR(RunUntil([&] { return Reading(0); }, 20), ReadStart(delays, 0), SLACK);
    EXPECT_NEAR(RunUntil([&] { return !Reading(0); }, 20), ReadStart(delays, 0) + 3.0, SLACK);
    EXPECT_NEAR(RunUntil([&] { return Reading(1); }, 20), ReadStart(delays, 1), SLACK);
    EXPECT_NEAR(RunUntil([&] { return intro->FingerShown(); }, 40), prompt, SLACK);
    EXPECT_TRUE(Reading(2)); // the last box is shown but never released

    eng->StepSeconds(30.0); // the prompt waits as long as it takes
    EXPECT_TRUE(intro->FingerShown());
    EXPECT_FALSE(intro->Finished());

    const double key = Since();
    TapKey();
    float lastAlpha = 1.0f; // the whole intro's alpha on the last frame it was seen
    const double finished = RunUntil(
        [&] {
            if (!intro) return true; // gone with its scene: the change to the match was made
            lastAlpha = intro->_group->alpha;
            return intro->Finished();
        },
        10);
    EXPECT_NEAR(finished - key, A::PROMPT_FADE_OUT + A::CLOSING_FADE + A::BEFORE_MATCH, SLACK);
    EXPECT_FLOAT_EQ(lastAlpha, 0.0f);
    EXPECT_GT(RunUntil([&] { return InMatch(); }, 1), 0.0);
}

TEST_F(IntroTimeline, AKeyWhileABoxIsReadEndsItHalfASecondLaterAndAKeyDuringItsFadeDoesNothing) {
    const std::vector<float> delays{4.0f, 4.0f, 4.0f, 4.0f};
    Launch(delays);
    // A key in the middle of the first box's fade-in: the box is not being read yet.
    ASSERT_GT(RunUntil([&] { return Since() >= A::OPENING_WAIT + A::BOX_FADE_IN * 0.5; }, 20), 0.0);
    TapKey();
    EXPECT_NEAR(RunUntil([&] { return Reading(0); }, 5), ReadStart(delays, 0), SLACK);
    EXPECT_NEAR(RunUntil([&] { return !Reading(0); }, 10), ReadStart(delays, 0) + 4.0, SLACK);

    // A key one second into the second box ends it half a second later, not after its 4 s.
    ASSERT_GT(RunUntil([&] { return Reading(1); }, 5), 0.0);
    eng->StepSeconds(1.0);
    const double key = Since();
    TapKey();
    EXPECT_NEAR(RunUntil([&] { return !Reading(1); }, 5) - key, A::HURRIED_HOLD, SLACK);
    // The hurry was for that box alone: the next one is read from its start again.
    const double third = RunUntil([&] { return Reading(2); }, 5);
    EXPECT_GT(third, 0.0);
    eng->StepSeconds(1.0);
    EXPECT_TRUE(Reading(2));
}

TEST_F(IntroTimeline, KeysBeforeThePromptDoNotEndTheIntroTheFirstAfterItDoes) {
    Launch({1.0f, 1.0f});
    ASSERT_GT(RunUntil([&] { return Reading(1); }, 20), 0.0); // the last box: keys from here on are too early
    for (int i = 0; i < 6; ++i) {
        TapKey();
        eng->StepSeconds(0.4);
    }
    ASSERT_GT(RunUntil([&] { return intro->FingerShown(); }, 5), 0.0);
    eng->StepSeconds(3.0);
    EXPECT_TRUE(intro->FingerShown());
    EXPECT_FALSE(intro->Finished());
    TapKey();
    Frames(1);
    EXPECT_FALSE(intro->FingerShown());
    EXPECT_GT(RunUntil([&] { return InMatch(); }, A::PROMPT_FADE_OUT + A::CLOSING_FADE + 1.0), 0.0);
}

TEST_F(IntroTimeline, ASingleBoxIsShownAndTheIntroGoesStraightOnToThePrompt) {
    Launch({5.0f});
    EXPECT_NEAR(RunUntil([&] { return Reading(0); }, 20), A::OPENING_WAIT + A::BOX_FADE_IN, SLACK);
    EXPECT_FLOAT_EQ(intro->_groups[0]->alpha, 1.0f);
    // Its 5 s delay is not waited for: 1 s of fade, 0.4 s and 2 s after the opening wait.
    EXPECT_NEAR(RunUntil([&] { return intro->FingerShown(); }, 20),
                A::OPENING_WAIT + A::BOX_FADE_IN + A::BETWEEN_BOXES + A::BEFORE_PROMPT, SLACK);
}

TEST_F(IntroTimeline, AnIconBobsAboutItsPlaceWhileItsBoxIsReadAndReturnsAfterIt) {
    Launch({3.0f, 3.0f});
    Transform& icon = intro->_textIcons[0]->GetTransform();
    const Vector3 home = icon.Position();
    ASSERT_GT(RunUntil([&] { return Reading(0); }, 20), 0.0);
    float highest = -1e9f, lowest = 1e9f;
    while (Reading(0)) {
        Frames(1);
        highest = std::max(highest, icon.Position().y - home.y);
        lowest = std::min(lowest, icon.Position().y - home.y);
    }
    EXPECT_NEAR(highest, A::BOB_REACH, 0.1f);
    EXPECT_NEAR(lowest, -A::BOB_REACH, 0.1f);
    eng->StepSeconds(A::ICON_RETURN + 0.1);
    EXPECT_NEAR(glm::length(icon.Position() - home), 0.0f, 1e-3f);
}

TEST_F(IntroTimeline, AskingForAnIntroTheGameDoesNotHaveStartsTheMatchInstead) {
    ASSERT_TRUE(eng->Scenes().LoadSceneNow(Scenes::MENU));
    GameStart::AutostartGame();
    ASSERT_FALSE(eng->Scenes().IsRegistered(Scenes::INTRO));
    GameStart::GetInstance()->ChangeScene(Scenes::INTRO);
    EXPECT_GT(RunUntil([&] { return InMatch(); }, 1), 0.0); // not left in "Boot"
}
