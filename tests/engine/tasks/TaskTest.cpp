/*
 * Checks when coroutine tasks resume and how they end, by driving the engine a set number of
 * frames and comparing a text log. A component supplies the coroutines, and each test passes one
 * to StartTask, which runs it up to its first wait before returning. The coroutines append to the
 * component's log, often with the frame number, so one comparison covers both order and timing.
 * Steps taken before the first Frames call therefore carry the number of the frame already
 * finished.
 */
#include "engine/tasks/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tasks/TaskScheduler.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class Runner final : public Component {
public:
    std::vector<std::string> log;
    std::uint64_t Frame() const { return Engine::Current().GetTime().FrameCount(); }

    // The label is built after the wait, so it records the frame of resumption, not the frame in
    // which the wait began.
    Task WaitSeconds(double s) {
        co_await Seconds(s);
        log.push_back("seconds@" + std::to_string(Frame()));
    }
    Task WaitReal(double s) {
        co_await RealSeconds(s);
        log.push_back("real@" + std::to_string(Frame()));
    }
    Task EachWait() {
        log.push_back("start@" + std::to_string(Frame()));
        co_await NextFrame();
        log.push_back("next@" + std::to_string(Frame()));
        co_await EndOfFrame();
        log.push_back("end@" + std::to_string(Frame()));
        co_await NextPhysicsStep();
        log.push_back("physics@" + std::to_string(Frame()));
    }
    // Each level awaits the one below, and only depth 0 really waits for a frame. The log line
    // follows the await, so depth 0 writes first and the outermost call last.
    Task Chain(int depth) {
        if (depth > 0)
            co_await Chain(depth - 1);
        else
            co_await NextFrame();
        log.push_back("unwind" + std::to_string(depth));
    }
    // The lambdas copy the pointer, not the bool, so they see later changes by the test; the bool
    // must outlive the task.
    Task Flagged(bool* flag) {
        co_await Until([flag] { return *flag; });
        log.push_back("until@" + std::to_string(Frame()));
        co_await While([flag] { return *flag; });
        log.push_back("while@" + std::to_string(Frame()));
    }
    Task Forever(int* ticks) {
        for (;;) {
            ++*ticks;
            co_await NextFrame();
        }
    }
    // The last line would be logged only if the endless inner task returned, so its absence shows
    // that stopping does not resume the outer one.
    Task Outer(int* ticks) {
        log.push_back("outer");
        co_await Forever(ticks);
        log.push_back("never");
    }
    Task Child() {
        log.push_back("child first step");
        co_await NextFrame();
        log.push_back("child second step");
    }
    Task Starter() {
        StartTask(Child());
        log.push_back("starter continues");
        co_return;
    }
    Task StopSelf() {
        log.push_back("before");
        StopAllTasks(); // takes effect when the task next suspends
        log.push_back("after");
        co_await NextFrame();
        log.push_back("never");
    }
};

// A state whose virtual Enter is a coroutine, as the match states are.
struct BaseState {
    // Enter is called through a base reference, so the override's coroutine is the one that
    // starts.
    virtual ~BaseState() = default;
    virtual Task Enter() { co_return; }
};
struct WaitingState final : BaseState {
    int* entered;
    explicit WaitingState(int* e) : entered(e) {}
    Task Enter() override {
        co_await NextFrame();
        // Runs only after the wait, which lets the test tell a started coroutine from a resumed
        // one.
        ++*entered;
    }
};

class TaskTest : public testing_support::EngineTest {
protected:
    Runner* MakeRunner() { return Make("runner")->AddComponent<Runner>(); }
};

} // namespace

TEST_F(TaskTest, EachWaitResumesOnItsFrame) {
    Runner* r = MakeRunner();
    Frames(1);                   // frame 1
    r->StartTask(r->EachWait()); // started between frames 1 and 2
    Frames(3);
    // Frame 2 has no physics step (1/60 s frames, 0.02 s steps: steps fall on frames 2, 3, 5, ...);
    // the step wait registered at the end of frame 2 resumes in frame 3's step.
    EXPECT_EQ(r->log, (std::vector<std::string>{"start@1", "next@2", "end@2", "physics@3"}));
}

TEST_F(TaskTest, SecondsFollowScaledAndRealTime) {
    Runner* r = MakeRunner();
    Frames(1);
    r->StartTask(r->WaitSeconds(1.5));
    // 1.5 s at 60 frames a second is 90 frames, so after 89 the wait must still be pending.
    Frames(89);
    EXPECT_TRUE(r->log.empty());
    Frames(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"seconds@91"})); // 90 frames after frame 1

    r->log.clear();
    eng->GetTime().SetTimeScale(0);
    r->StartTask(r->WaitSeconds(0.1));
    r->StartTask(r->WaitReal(0.5));
    Frames(100);
    // The real wait began at frame 91 and takes 0.5 x 60 = 30 frames, hence 121.
    EXPECT_EQ(r->log, (std::vector<std::string>{"real@121"})); // the scaled wait never ends at scale 0
    eng->GetTime().SetTimeScale(1);
    // The 100 frames at scale 0 added nothing to the scaled wait, so it still needs its full 0.1 x
    // 60 = 6 frames: 191 + 6 = 197.
    Frames(6);
    EXPECT_EQ(r->log.back(), "seconds@197");
}

TEST_F(TaskTest, NestedChainUnwindsInnermostFirst) {
    Runner* r = MakeRunner();
    r->StartTask(r->Chain(9)); // ten tasks
    // The start has already descended to depth 0, but nothing is logged until that innermost wait
    // ends.
    EXPECT_TRUE(r->log.empty());
    Frames(1);
    // One frame is enough for all ten levels: a finished inner task resumes its awaiter without
    // costing a further frame.
    ASSERT_EQ(r->log.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(r->log[std::size_t(i)], "unwind" + std::to_string(i));
}

TEST_F(TaskTest, UntilAndWhilePollEachFrame) {
    Runner* r = MakeRunner();
    bool flag = false;
    r->StartTask(r->Flagged(&flag));
    Frames(3);
    flag = true;
    Frames(1);
    flag = false;
    Frames(1);
    // The flag is false through frame 3, so Until ends at frame 4; it is still true then, so While
    // holds until the poll at frame 5.
    EXPECT_EQ(r->log, (std::vector<std::string>{"until@4", "while@5"}));
}

TEST_F(TaskTest, StoppingTheOwnerEndsTheWholeChain) {
    Runner* r = MakeRunner();
    int ticks = 0;
    TaskHandle h = r->StartTask(r->Outer(&ticks));
    Frames(3);
    // One tick comes from the start itself and one from each of the three frames.
    EXPECT_EQ(ticks, 4);
    // The outer task and the one it awaits count as a single live task.
    EXPECT_EQ(eng->Tasks().LiveCount(), 1u);
    r->Object().SetActive(false); // deactivation ends the task and the task it awaited
    Frames(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(eng->Tasks().LiveCount(), 0u);
    EXPECT_FALSE(eng->Tasks().IsRunning(h));
    r->StopTask(h); // stopping twice is harmless
    r->StopTask(h);
    EXPECT_EQ(r->log, (std::vector<std::string>{"outer"}));

    // Destruction ends tasks too.
    r->Object().SetActive(true);
    r->StartTask(r->Outer(&ticks));
    Destroy(&r->Object());
    Frames(2);
    EXPECT_EQ(eng->Tasks().LiveCount(), 0u);
}

TEST_F(TaskTest, TaskStartedInsideAnotherRunsItsFirstStepFirst) {
    Runner* r = MakeRunner();
    r->StartTask(r->Starter());
    // The child runs to its first wait inside the nested StartTask call, before control returns to
    // the starter.
    EXPECT_EQ(r->log, (std::vector<std::string>{"child first step", "starter continues"}));
    Frames(1);
    EXPECT_EQ(r->log.back(), "child second step");
}

TEST_F(TaskTest, StoppingTheRunningTaskTakesEffectAtItsNextWait) {
    Runner* r = MakeRunner();
    r->StartTask(r->StopSelf());
    Frames(2);
    EXPECT_EQ(r->log, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(eng->Tasks().LiveCount(), 0u);
}

TEST_F(TaskTest, VirtualMemberCoroutines) {
    Runner* r = MakeRunner();
    int entered = 0;
    // The coroutine reaches its state through this, so the object has to live until the task has
    // finished.
    WaitingState derived(&entered);
    BaseState& state = derived;
    r->StartTask(state.Enter());
    EXPECT_EQ(entered, 0);
    Frames(1);
    EXPECT_EQ(entered, 1);
}

TEST_F(TaskTest, StartingOnAnInactiveObjectIsALoggedNoOp) {
    Runner* r = MakeRunner();
    r->Object().SetActive(false);
    LogCapture log;
    int ticks = 0;
    TaskHandle h = r->StartTask(r->Forever(&ticks));
    // The refused start returns an unset handle, and the zero tick count shows that the body never
    // ran, not even its first step.
    EXPECT_FALSE(h.IsSet());
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(log.Contains("inactive"));
}
