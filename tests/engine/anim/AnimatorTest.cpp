/*
 * Drives an animator's state graph by hand and reads back its current state and time after a known
 * number of frames. The fixture builds the graph, the tests set bools, triggers or call Play, and
 * Frames then runs the updates in which transitions, poses and events happen. The expected times
 * count a frame as 1/60 s, scaled by the engine's time scale. Requests made between frames
 * therefore stay pending until the next update, except Play, which takes effect at once.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A soldier-like graph: idle, turning between the two sides' turns, laying a card, dying.
class AnimatorTest : public testing_support::EngineTest {
protected:
    // The order matters for the first state, as the animator starts in it. The time scale of 1
    // lets the tests turn frame counts straight into seconds.
    AnimatorTest() {
        eng->GetTime().SetTimeScale(1);
        animator = Make("soldier")->AddComponent<Animator>();
        animator->AddState({"Idle", 2.0f});
        animator->AddState({"PlayerTurnIdle", 1.0f});
        animator->AddState({"EnemyTurnIdle", 1.0f});
        // The third value names the state that takes over once the 0.5 s have run out.
        animator->AddState({"root|Soldier_Kart 0", 0.5f, "EnemyTurnIdle"});
        animator->AddState({"Dead", 3.0f});
        animator->AddBool("PlayerTurn");
        animator->AddBool("EnemyTurn");
        animator->AddTrigger("IsDead");
        animator->AddTransition({"Idle", "PlayerTurnIdle", "PlayerTurn", true});
        animator->AddTransition({"EnemyTurnIdle", "PlayerTurnIdle", "PlayerTurn", true});
        animator->AddTransition({"Idle", "EnemyTurnIdle", "EnemyTurn", true});
        animator->AddTransition({"PlayerTurnIdle", "EnemyTurnIdle", "EnemyTurn", true});
        // An empty source name lets the transition start from whichever state is current.
        animator->AddTransition({"", "Dead", "IsDead"});
    }
    Animator* animator{nullptr};
};

} // namespace

TEST_F(AnimatorTest, BoolsDriveTransitionsFromTheirStates) {
    EXPECT_EQ(animator->CurrentStateName(), "Idle") << "the first state is the default";
    animator->SetBool("PlayerTurn", true);
    EXPECT_TRUE(animator->GetBool("PlayerTurn"));
    EXPECT_EQ(animator->CurrentStateName(), "Idle") << "transitions are taken on the next update";
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "PlayerTurnIdle");
    Frames(5);
    EXPECT_EQ(animator->CurrentStateName(), "PlayerTurnIdle") << "a holding bool does not restart its target";
    // Six updates have run, but the one that took the transition left the state at time 0, so five
    // count.
    EXPECT_NEAR(animator->StateTime(), 5.0f / 60, 1e-4f);

    // Left on, PlayerTurn would still satisfy the transition from EnemyTurnIdle back to
    // PlayerTurnIdle.
    animator->SetBool("PlayerTurn", false);
    animator->SetBool("EnemyTurn", true);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "EnemyTurnIdle");
    EXPECT_FALSE(animator->GetBool("PlayerTurn"));
}

TEST_F(AnimatorTest, TriggerFiresOneTransitionFromAnyStateAndIsConsumed) {
    animator->Play("EnemyTurnIdle");
    animator->SetTrigger("IsDead");
    EXPECT_TRUE(animator->IsTriggerSet("IsDead"));
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Dead");
    EXPECT_FALSE(animator->IsTriggerSet("IsDead")) << "consumed by the transition it fired";
    // Half a second, well within the 3 s of Dead. A trigger still set would enter the state afresh
    // and put its time back to zero.
    Frames(30);
    EXPECT_GT(animator->StateTime(), 0.4f) << "not re-entered: the trigger was spent";

    // A trigger no transition can take yet stays set until it is reset.
    Animator* other = Make("other")->AddComponent<Animator>();
    // A is added first and so is current, while the only transition leaves B; nothing can use up
    // the trigger.
    other->AddState({"A", 1});
    other->AddState({"B", 1});
    other->AddTrigger("Go");
    other->AddTransition({"B", "A", "Go"});
    other->SetTrigger("Go");
    Frames(3);
    EXPECT_TRUE(other->IsTriggerSet("Go"));
    // Has to come before the move to B, where a trigger still set would send the animator back to
    // A on the next update.
    other->ResetTrigger("Go");
    other->Play("B");
    Frames(1);
    EXPECT_EQ(other->CurrentStateName(), "B");
}

TEST_F(AnimatorTest, PlayEntersAStateByNameAndItsTimeFollowsScaledTime) {
    animator->Play("root|Soldier_Kart 0");
    EXPECT_EQ(animator->CurrentStateName(), "root|Soldier_Kart 0");
    EXPECT_EQ(animator->StateTime(), 0);
    eng->GetTime().SetTimeScale(0.5f);
    Frames(12); // 0.1 s of game time
    EXPECT_NEAR(animator->StateTime(), 0.1f, 1e-4f);
    // Normalized time is the share of the state's length: 0.1 s of 0.5 s is 0.2.
    EXPECT_NEAR(animator->NormalizedTime(), 0.2f, 1e-4f);
    eng->GetTime().SetTimeScale(1);
    Frames(30); // 0.6 s in all: the card is laid and the state hands over, keeping the 0.1 s it ran over
    EXPECT_EQ(animator->CurrentStateName(), "EnemyTurnIdle");
    EXPECT_NEAR(animator->StateTime(), 0.1f, 1e-4f);

    // The start position is a share of the length as well, so 0.5 of a 0.5 s state starts at 0.25
    // s.
    animator->Play("root|Soldier_Kart 0", 0.5f);
    EXPECT_NEAR(animator->StateTime(), 0.25f, 1e-6f);
    animator->Play("root|Soldier_Kart 0");
    EXPECT_EQ(animator->StateTime(), 0) << "playing the current state again restarts it";
}

TEST_F(AnimatorTest, UnknownNamesLogOneWarningAndChangeNothing) {
    animator->Play("EnemyTurnIdle");
    Frames(3);
    const float time = animator->StateTime();
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    // Covers misspelt names and also real parameters of the wrong kind, since a bool and a trigger
    // are not interchangeable.
    const Case cases[] = {
        {"Play", [&] { animator->Play("root|Soldier_Kart 9"); }},
        {"SetBool", [&] { animator->SetBool("PlayerTurm", true); }},
        {"SetBool on a trigger", [&] { animator->SetBool("IsDead", true); }},
        {"SetTrigger", [&] { animator->SetTrigger("IsDaed"); }},
        {"SetTrigger on a bool", [&] { animator->SetTrigger("PlayerTurn"); }},
        {"ResetTrigger", [&] { animator->ResetTrigger("Nope"); }},
    };
    // No frame runs inside the loop, so the state time can be compared exactly. A fresh capture
    // for each case starts the warning count at zero.
    for (const Case& c : cases) {
        LogCapture log;
        c.call();
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << c.what;
        EXPECT_EQ(animator->CurrentStateName(), "EnemyTurnIdle") << c.what;
        EXPECT_EQ(animator->StateTime(), time) << c.what;
        EXPECT_FALSE(animator->GetBool("PlayerTurn")) << c.what;
        EXPECT_FALSE(animator->IsTriggerSet("IsDead")) << c.what;
    }
    LogCapture log;
    EXPECT_FALSE(animator->GetBool("Missing"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "a query of an unknown bool is quietly false";
}

TEST_F(AnimatorTest, PoseDriverSeesEveryFrameAndEventsFireOnceAtTheirTime) {
    std::vector<std::pair<std::string, float>> poses;
    animator->poseDriver = [&](const AnimatorState& state, float time) { poses.emplace_back(state.name, time); };
    int knifeSounds = 0;
    Animator* knife = Make("knife figure")->AddComponent<Animator>();
    // The event sits at 0.25 s of a 1 s state whose empty next name hands over to nothing.
    knife->AddState({"root|Soldier_1_knif_2", 1.0f, "", {{0.25f, [&] { ++knifeSounds; }}}});
    Frames(3);
    ASSERT_EQ(poses.size(), 3u);
    EXPECT_EQ(poses[2].first, "Idle");
    EXPECT_NEAR(poses[2].second, 3.0f / 60, 1e-5f);
    // Brings the total to 63 frames, or 1.05 s: past the event and past the end of the knife
    // state, yet the sound has played once. Idle lasts 2 s and is still running.
    Frames(60);
    EXPECT_EQ(poses.size(), 63u);
    EXPECT_EQ(knifeSounds, 1);
    knife->Play("root|Soldier_1_knif_2", 0.25f);
    Frames(1);
    EXPECT_EQ(knifeSounds, 2) << "an event at the very time a state is entered at fires on its first update";
}
