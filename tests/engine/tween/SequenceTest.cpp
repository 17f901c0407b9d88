#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class SequenceTest : public testing_support::EngineTest {
protected:
    std::uint64_t Frame() const { return eng->GetTime().FrameCount(); }
    std::string At(const char* what) const { return std::string(what) + "@" + std::to_string(Frame()); }
    static TweenHandle Linear(float& value, float target, float duration) {
        return To([&value] { return value; }, [&value](float v) { value = v; }, target, duration, &value, nullptr)
            .SetEase(Ease::Linear);
    }
};

} // namespace

TEST_F(SequenceTest, JoinedTweensShareTheEasingOverTheWhole) {
    Transform& t = Make("card")->GetTransform();
    std::vector<std::string> log;
    Sequence seq;
    seq.Append(DOLocalMove(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear))
        .Join(DOLocalRotate(t, {0, 0, 90}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { log.push_back(At("turn")); }))
        .Append(DOLocalMove(t, {1, 1, 0}, 1.0f).SetEase(Ease::Linear));
    seq.Handle().SetEase(Ease::InQuad).OnComplete([&] { log.push_back(At("sequence")); });
    EXPECT_EQ(seq.Handle().Duration(), 2.0f);

    Frames(60); // 1 s of 2: InQuad puts the timeline at 0.25 x 2 = 0.5 s
    EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(t.LocalEulerAngles().z, 45.0f, 1e-2f);
    Frames(30); // 1.5 s: the timeline at 0.5625 x 2 = 1.125 s; the second move started from (1, 0, 0)
    EXPECT_NEAR(t.LocalPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(t.LocalPosition().y, 0.125f, 1e-4f);
    EXPECT_NEAR(t.LocalEulerAngles().z, 90.0f, 1e-2f);
    Frames(30);
    EXPECT_EQ(t.LocalPosition(), Vector3(1, 1, 0));
    Frames(10);
    // The timeline passed 1 s when real time passed sqrt(0.5) x 2 = 1.414 s: frame 85.
    EXPECT_EQ(log, (std::vector<std::string>{"turn@85", "sequence@120"}));
}

TEST_F(SequenceTest, IntervalsCallbacksInsertsAndNestedSequencesKeepTheirPlaces) {
    float a = 0, b = 0, c = 0;
    std::vector<std::string> log;
    Sequence inner;
    inner.Append(Linear(c, 1.0f, 0.25f));
    Sequence outer;
    outer
        .Append(Linear(a, 1.0f, 0.5f).OnComplete([&] { log.push_back(At("a")); })) // 0 to 0.5
        .AppendInterval(0.25f)                                                     // to 0.75
        .AppendCallback([&] { log.push_back(At("callback")); })                    // at 0.75
        .Insert(0.1f, Linear(b, 1.0f, 0.2f))                                       // 0.1 to 0.3
        .Append(inner);                                                            // 0.75 to 1
    outer.Handle().OnComplete([&] { log.push_back(At("outer")); });

    Frames(12); // 0.2 s
    EXPECT_NEAR(a, 0.4f, 1e-4f);
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    Frames(39); // 0.85 s
    EXPECT_EQ(b, 1.0f);
    EXPECT_NEAR(c, 0.4f, 1e-4f);
    Frames(20);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a@30", "callback@45", "outer@60"}));
}

TEST_F(SequenceTest, LoopsReplayFromTheStartValues) {
    // A bob up and down repeated without end, each repetition from its start.
    Transform& icon = Make("icon")->GetTransform();
    icon.SetLocalPosition({0, 5, 0});
    int loops = 0;
    Sequence bob;
    bob.Append(DOLocalMove(icon, {0, 6, 0}, 0.5f).SetEase(Ease::Linear))
        .Append(DOLocalMove(icon, {0, 4, 0}, 1.0f).SetEase(Ease::Linear))
        .Append(DOLocalMove(icon, {0, 5, 0}, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++loops; });
    bob.Handle().SetLoops(-1);
    Frames(135); // 2.25 s: a quarter into the second loop, halfway up again
    EXPECT_NEAR(icon.LocalPosition().y, 5.5f, 1e-3f);
    EXPECT_EQ(loops, 1);
    Frames(105); // 4 s
    EXPECT_NEAR(icon.LocalPosition().y, 5.0f, 1e-3f);
    EXPECT_EQ(loops, 2);
    EXPECT_TRUE(bob.Handle().IsActive());
    bob.Handle().Kill();
    Frames(15);
    EXPECT_NEAR(icon.LocalPosition().y, 5.0f, 1e-3f); // stopped where it stood
    EXPECT_EQ(loops, 2);

    // A plain tween loops the same way, and a finite count ends it.
    float f = 0;
    TweenHandle twice = Linear(f, 1.0f, 0.5f).SetLoops(2);
    Frames(45);
    EXPECT_NEAR(f, 0.5f, 1e-3f);
    Frames(15);
    EXPECT_EQ(f, 1.0f);
    EXPECT_TRUE(twice.IsComplete());

    // A timeline of length zero cannot repeat forever: it plays once and ends instead of spinning.
    int calls = 0;
    Sequence empty;
    empty.AppendCallback([&] { ++calls; });
    empty.Handle().SetLoops(-1);
    Frames(2);
    EXPECT_TRUE(empty.Handle().IsComplete());
    EXPECT_EQ(calls, 1);
}

TEST_F(SequenceTest, MisuseIsLoggedAndLeavesTheSequenceAlone) {
    float a = 0, b = 0;
    TweenHandle first = Linear(a, 1.0f, 0.5f);
    Sequence seq;
    seq.Append(first);
    {
        LogCapture log;
        Sequence other;
        other.Append(first); // already in a sequence
        EXPECT_TRUE(log.Contains("one sequence only"));
    }
    {
        LogCapture log;
        first.Kill(); // the sequence controls it
        EXPECT_TRUE(log.Contains("controlled by its sequence"));
        EXPECT_TRUE(first.IsActive());
    }
    Frames(1);
    {
        LogCapture log;
        seq.Append(Linear(b, 1.0f, 0.5f)); // the sequence is already playing
        EXPECT_TRUE(log.Contains("already playing"));
        TweenHandle started = Linear(b, 1.0f, 0.5f);
        Frames(1);
        Sequence late;
        late.Append(started); // this tween began on its own
        EXPECT_TRUE(log.Contains("already begun"));
    }
    EXPECT_EQ(seq.Handle().Duration(), 0.5f);
    Frames(30);
    EXPECT_EQ(a, 1.0f);
    EXPECT_TRUE(seq.Handle().IsComplete());
}
