#include "engine/tween/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A component holding a value that other code tweens through To, bound to the component itself.
class Gauge final : public Component {
public:
    float level{0};
    std::shared_ptr<int> writes{std::make_shared<int>(0)}; // outlives the component

    TweenHandle FadeTo(float target, float duration) {
        return To([this] { return level; },
                  [this, w = writes](float v) {
                      level = v;
                      ++*w;
                  },
                  target, duration, this, this);
    }
};

class Waiter final : public Component {
public:
    std::vector<std::uint64_t> resumed; // frame numbers
    std::uint64_t Frame() const { return GetEngine().GetTime().FrameCount(); }

    Task Await(TweenHandle h) {
        co_await h.Completion();
        resumed.push_back(Frame());
    }
};

class TweenTest : public testing_support::EngineTest {
protected:
    Transform& MakeTransform(const char* name = "t") { return Make(name)->GetTransform(); }
    std::uint64_t Frame() const { return eng->GetTime().FrameCount(); }
};

} // namespace

TEST_F(TweenTest, MoveFollowsTheDefaultEaseAndLandsExactlyOnce) {
    Transform& t = MakeTransform();
    int completions = 0;
    const Vector3 target(1.0f, -2.0f, 0.3f);
    TweenHandle h = DOLocalMove(t, target, 1.0f).OnComplete([&] { ++completions; });
    // The start is read on creation: a change made before the first step is overwritten.
    t.SetLocalPosition({5, 5, 5});
    Frames(30);
    EXPECT_NEAR(t.LocalPosition().x, 0.75f, 1e-4f); // OutQuad(0.5)
    EXPECT_NEAR(t.LocalPosition().y, -1.5f, 1e-4f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_NEAR(h.Elapsed(), 0.5f, 1e-4f);
    Frames(30);
    EXPECT_EQ(t.LocalPosition(), target);
    EXPECT_FALSE(h.IsActive());
    EXPECT_TRUE(h.IsComplete());
    Frames(5);
    EXPECT_EQ(completions, 1);

    // Duration zero: nothing happens until the next step, which completes it.
    TweenHandle zero = DOMove(t, {0, 0, 0}, 0.0f).OnComplete([&] { ++completions; });
    EXPECT_EQ(t.Position(), target);
    Frames(1);
    EXPECT_EQ(t.Position(), Vector3(0));
    EXPECT_TRUE(zero.IsComplete());
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, GetterSetterTweensOfEachValueType) {
    float f = 2.0f;
    Vector3 v(1, 1, 1);
    Color c(0, 0, 0, 1);
    To([&] { return f; }, [&](float x) { f = x; }, 4.0f, 1.0f, &f, nullptr).SetEase(Ease::Linear);
    To([&] { return v; }, [&](const Vector3& x) { v = x; }, Vector3(1, 2, 3), 1.0f, &v, nullptr)
        .SetEase(Ease::Linear)
        .SetRelative();
    To([&] { return c; }, [&](const Color& x) { c = x; }, Color(1, 0.5f, 0.25f, 0), 1.0f, &c, nullptr)
        .SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(f, 3.0f, 1e-4f);
    EXPECT_NEAR(v.x, 1.5f, 1e-4f); // relative: from (1, 1, 1) towards (2, 3, 4)
    EXPECT_NEAR(v.z, 2.5f, 1e-4f);
    EXPECT_NEAR(c.r, 0.5f, 1e-4f);
    EXPECT_NEAR(c.g, 0.25f, 1e-4f);
    EXPECT_NEAR(c.b, 0.125f, 1e-4f);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    Frames(30);
    EXPECT_EQ(f, 4.0f);
    EXPECT_EQ(v, Vector3(2, 3, 4));
    EXPECT_EQ(c, Color(1, 0.5f, 0.25f, 0));

    LogCapture log;
    EXPECT_FALSE(To(
                     std::function<float()>(), [](float) {}, 1.0f, 1.0f, &f, nullptr)
                     .IsSet());
    EXPECT_TRUE(log.Contains("getter and a setter"));
}

TEST_F(TweenTest, DelayedTweenReadsItsStartWhenTheDelayEnds) {
    float f = 0;
    TweenHandle h =
        To([&] { return f; }, [&](float x) { f = x; }, 10.0f, 0.5f, &f, nullptr).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(15);
    f = 6.0f; // moved by someone else during the delay
    Frames(15);
    EXPECT_NEAR(f, 6.0f, 1e-4f);
    EXPECT_NEAR(h.Elapsed(), 0.0f, 1e-4f);
    Frames(15);
    EXPECT_NEAR(f, 8.0f, 1e-3f); // halfway from 6, not from 0
    Frames(15);
    EXPECT_EQ(f, 10.0f);
}

TEST_F(TweenTest, KillingATargetLeavesItsValuesWhereTheyStood) {
    Transform& a = MakeTransform("a");
    Transform& b = MakeTransform("b");
    int aCompletions = 0;
    int bCompletions = 0;
    TweenHandle move = DOLocalMove(a, {1, 0, 0}, 1.0f).OnComplete([&] { ++aCompletions; });
    DOLocalRotate(a, {0, 90, 0}, 1.0f).OnComplete([&] { ++aCompletions; });
    DOLocalMove(b, {1, 0, 0}, 1.0f).OnComplete([&] { ++bCompletions; });
    // One of a's tweens sits inside a sequence with one of b's: only a's leaves it.
    Sequence seq;
    seq.Append(DOScale(a, {2, 2, 2}, 1.0f).OnComplete([&] { ++aCompletions; })).Join(DOScale(b, {3, 3, 3}, 1.0f));
    Frames(30);

    EXPECT_EQ(KillTweensOf(&a), 3);
    const Vector3 pos = a.LocalPosition();
    const Quaternion rot = a.LocalRotation();
    const Vector3 scale = a.LocalScale();
    EXPECT_GT(pos.x, 0.1f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(move.IsComplete());
    Frames(40);
    EXPECT_EQ(a.LocalPosition(), pos);
    EXPECT_EQ(a.LocalRotation(), rot);
    EXPECT_EQ(a.LocalScale(), scale);
    EXPECT_EQ(aCompletions, 0);
    EXPECT_EQ(b.LocalPosition(), Vector3(1, 0, 0)); // b's tweens played on, the sequence too
    EXPECT_EQ(b.LocalScale(), Vector3(3, 3, 3));
    EXPECT_EQ(bCompletions, 1);
    EXPECT_TRUE(seq.Handle().IsComplete());
    EXPECT_EQ(KillTweensOf(&a), 0);
    EXPECT_EQ(KillTweensOf(static_cast<const void*>(nullptr)), 0);

    // Naming the object instead of its transform stops the moves too.
    DOLocalMove(a, {5, 5, 5}, 1.0f);
    EXPECT_EQ(KillTweensOf(&a.Object()), 1);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsBack) {
    Transform& t = MakeTransform();
    int completions = 0;
    TweenHandle move = DOLocalMove(t, {0, 2, 0}, 1.0f).OnComplete([&] { ++completions; });
    TweenHandle shake = DOShakeRotation(t, 1.0f, 30.0f, 20);
    const Quaternion rest = t.LocalRotation();
    Frames(10);
    move.Kill(true);
    shake.Complete();
    EXPECT_EQ(t.LocalPosition(), Vector3(0, 2, 0));
    EXPECT_EQ(t.LocalRotation(), rest);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(move.IsComplete());
    move.Kill(true); // ended: nothing happens
    EXPECT_EQ(completions, 1);

    // Completing a target's tweens works the same way.
    DOLocalMove(t, {0, 0, 4}, 1.0f).OnComplete([&] { ++completions; });
    Frames(1);
    EXPECT_EQ(KillTweensOf(&t, true), 1);
    EXPECT_EQ(t.LocalPosition(), Vector3(0, 0, 4));
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, KillAllStopsEveryTweenAndSequence) {
    Transform& t = MakeTransform();
    float f = 0;
    int completions = 0;
    DOLocalMove(t, {1, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    Sequence seq;
    seq.Append(To([&] { return f; }, [&](float x) { f = x; }, 1.0f, 1.0f, &f, nullptr)).AppendCallback([&] {
        ++completions;
    });
    Frames(10);
    eng->Tweens().KillAll();
    const Vector3 pos = t.LocalPosition();
    const float value = f;
    Frames(70);
    EXPECT_EQ(t.LocalPosition(), pos);
    EXPECT_EQ(f, value);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(eng->Tweens().RunningCount(), 0);
}

TEST_F(TweenTest, RealTimeTweensRunAtTimeScaleZeroScaledOnesDoNot) {
    float real = 0;
    float scaled = 0;
    eng->GetTime().SetTimeScale(0);
    TweenHandle r = To([&] { return real; }, [&](float x) { real = x; }, 1.0f, 0.5f, &real, nullptr).SetUnscaled();
    TweenHandle s = To([&] { return scaled; }, [&](float x) { scaled = x; }, 1.0f, 0.5f, &scaled, nullptr);
    Frames(30);
    EXPECT_EQ(real, 1.0f);
    EXPECT_TRUE(r.IsComplete());
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_TRUE(s.IsActive());
    eng->GetTime().SetTimeScale(2);
    Frames(15); // 0.25 s of real time is 0.5 s of scaled time
    EXPECT_EQ(scaled, 1.0f);
}

TEST_F(TweenTest, ShakesTrembleAndReturnExactlyToRest) {
    struct Case {
        const char* name;
        bool rotation;
        ShakeRandomness mode;
        bool fadeOut;
    };
    const Case cases[] = {
        {"position, full", false, ShakeRandomness::Full, true},
        {"position, harmonic, no fade", false, ShakeRandomness::Harmonic, false},
        {"rotation, full", true, ShakeRandomness::Full, true},
        {"rotation, harmonic", true, ShakeRandomness::Harmonic, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = MakeTransform();
        t.SetLocalPosition({0.3f, 1.7f, -0.2f});
        t.SetLocalEulerAngles({10, 20, 30});
        const Vector3 restPos = t.LocalPosition();
        const Quaternion restRot = t.LocalRotation();
        const float strength = c.rotation ? 15.0f : 0.1f;
        TweenHandle h = c.rotation ? DOShakeRotation(t, 1.0f, strength, 15, 50, c.fadeOut, c.mode)
                                   : DOShakePosition(t, 1.0f, strength, 15, 50, c.fadeOut, c.mode);
        float largest = 0;
        for (int frame = 0; frame < 59; ++frame) {
            Frames(1);
            ASSERT_TRUE(h.IsActive());
            const float off = c.rotation ? glm::degrees(glm::angle(glm::inverse(restRot) * t.LocalRotation()))
                                         : glm::length(t.LocalPosition() - restPos);
            largest = std::max(largest, off);
            // The offset on each axis never exceeds the strength (the rotation's Euler offset likewise).
            EXPECT_LE(off, strength * 1.7321f + 1e-3f);
        }
        EXPECT_GT(largest, strength * 0.3f); // it did shake
        Frames(1);
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(t.LocalPosition(), restPos);
        EXPECT_TRUE(SameRotation(t.LocalRotation(), restRot, 1e-6f));
    }
}

TEST_F(TweenTest, RotationTakesTheShortestWay) {
    // 350 to 10 degrees about z passes through 0, never through 180. Locally, and in world space under a
    // turned parent.
    for (const bool world : {false, true}) {
        SCOPED_TRACE(world ? "world" : "local");
        Transform& parent = MakeTransform("parent");
        parent.SetLocalEulerAngles({0, 90, 0});
        Transform& t = MakeTransform("child");
        t.SetParent(&parent, false);
        const Vector3 from(0, 0, 350);
        const Vector3 to(0, 0, 10);
        if (world) {
            t.SetEulerAngles(from);
            DORotate(t, to, 1.0f).SetEase(Ease::Linear);
        } else {
            t.SetLocalEulerAngles(from);
            DOLocalRotate(t, to, 1.0f).SetEase(Ease::Linear);
        }
        const auto angle = [&] { return world ? t.EulerAngles() : t.LocalEulerAngles(); };
        for (int frame = 1; frame <= 60; ++frame) {
            Frames(1);
            const float z = angle().z;
            EXPECT_TRUE(z >= 349.99f || z <= 10.01f) << "frame " << frame << ": z = " << z;
            if (frame == 30) {
                EXPECT_TRUE(z < 0.01f || z > 359.99f) << z;
            }
        }
        EXPECT_TRUE(SameRotation(world ? t.Rotation() : t.LocalRotation(), EulerToQuaternion(to)));
    }
}

TEST_F(TweenTest, TweenOfADestroyedOwnerEndsQuietly) {
    // A transform tween and a component-bound tween whose setter captures the component.
    SceneObject* o = Make("doomed");
    Gauge* gauge = o->AddComponent<Gauge>();
    Waiter* waiter = Make("waiter")->AddComponent<Waiter>();
    int completions = 0;
    TweenHandle move = DOLocalMove(o->GetTransform(), {1, 1, 1}, 1.0f).OnComplete([&] { ++completions; });
    TweenHandle fade = gauge->FadeTo(1.0f, 1.0f).OnComplete([&] { ++completions; });
    Sequence seq;
    seq.Append(DOLocalRotate(o->GetTransform(), {0, 0, 90}, 1.0f));
    waiter->StartTask(waiter->Await(fade));
    const std::shared_ptr<int> writes = gauge->writes;
    Frames(10);
    Destroy(o); // freed at the end of the next frame
    Frames(1);
    const std::uint64_t destroyedAt = Frame();
    const int writesWhileAlive = *writes;
    Frames(60);
    EXPECT_EQ(*writes, writesWhileAlive); // the setter never ran on the freed component
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(fade.IsComplete());
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(seq.Handle().IsComplete()); // the sequence plays out without its dead member
    EXPECT_EQ(waiter->resumed, (std::vector<std::uint64_t>{destroyedAt + 2})); // released on death

    // A component destroyed on its own (its object lives on) ends the tween bound to it as well.
    SceneObject* holder = Make("holder");
    Gauge* g2 = holder->AddComponent<Gauge>();
    const std::shared_ptr<int> writes2 = g2->writes;
    TweenHandle h2 = g2->FadeTo(1.0f, 1.0f);
    Frames(5);
    Destroy(g2);
    Frames(1);
    const int writes2WhileAlive = *writes2;
    Frames(30);
    EXPECT_FALSE(h2.IsActive());
    EXPECT_EQ(*writes2, writes2WhileAlive);
}

TEST_F(TweenTest, AwaitingCompletionResumesOnTheFrameAfterTheEnd) {
    Transform& t = MakeTransform();
    Waiter* w = Make("waiter")->AddComponent<Waiter>();
    Frames(1);
    const std::uint64_t start = Frame(); // tweens created now take their first step in frame start + 1

    w->StartTask(w->Await(DOLocalMove(t, {1, 0, 0}, 0.2f))); // 12 steps: ends in frame start + 12
    TweenHandle zero = DOLocalMove(t, {2, 0, 0}, 0.0f);      // ends in frame start + 1
    w->StartTask(w->Await(zero));
    TweenHandle killed = To([] { return 0.0f; }, [](float) {}, 1.0f, 5.0f, nullptr, nullptr);
    w->StartTask(w->Await(killed));
    Frames(4);
    killed.Kill(); // between frames start + 4 and start + 5
    Frames(20);
    EXPECT_EQ(w->resumed, (std::vector<std::uint64_t>{start + 2, start + 5, start + 13}));

    // A tween that has ended already does not suspend the task at all.
    w->resumed.clear();
    w->StartTask(w->Await(zero));
    EXPECT_EQ(w->resumed, (std::vector<std::uint64_t>{Frame()}));
}

TEST_F(TweenTest, CapacityReservesAndGrowsPastItsSize) {
    TweenManager& m = eng->Tweens();
    SetTweenCapacity(500, 50);
    const std::size_t reserved = m.PoolSize();
    EXPECT_GE(reserved, 550u);

    std::vector<float> values(700, 0.0f);
    int completions = 0;
    for (std::size_t i = 0; i < 600; ++i) {
        float* v = &values[i];
        To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.1f, v, nullptr).OnComplete([&] { ++completions; });
    }
    for (std::size_t i = 600; i < 700; ++i) {
        float* v = &values[i];
        Sequence s;
        s.Append(To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.1f, v, nullptr));
        s.Handle().OnComplete([&] { ++completions; });
    }
    EXPECT_EQ(m.RunningCount(), 800);
    EXPECT_GT(m.PoolSize(), reserved);
    Frames(7);
    EXPECT_EQ(completions, 700);
    for (float v : values)
        ASSERT_EQ(v, 1.0f);

    // Ended records are recycled: the same load again needs no more room.
    const std::size_t grown = m.PoolSize();
    for (std::size_t i = 0; i < 600; ++i)
        DOLocalMove(MakeTransform(), {1, 0, 0}, 0.1f);
    EXPECT_EQ(m.PoolSize(), grown);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensDuringTheStep) {
    Transform& t = MakeTransform();
    Transform& other = MakeTransform("other");
    std::vector<std::string> log;
    TweenHandle chained;
    TweenHandle victim;
    DOLocalMove(t, {1, 0, 0}, 0.1f).OnComplete([&] {
        log.push_back("first done");
        victim.Kill();   // comes later in this very step: it must not move again
        KillAllTweens(); // stops what runs now; the tweens started below still play
        chained = DOLocalMove(t, {1, 1, 0}, 0.1f).OnComplete([&] { log.push_back("chained done"); });
        Sequence s;
        s.AppendCallback([&] { log.push_back("sequence callback"); });
    });
    victim = DOLocalMove(other, {0, 0, 9}, 1.0f);
    Frames(6);
    const Vector3 stopped = other.LocalPosition();
    EXPECT_EQ(log, (std::vector<std::string>{"first done"}));
    EXPECT_EQ(t.LocalPosition(), Vector3(1, 0, 0)); // the chained tween takes its first step next frame
    Frames(6);
    EXPECT_EQ(log, (std::vector<std::string>{"first done", "sequence callback", "chained done"}));
    EXPECT_EQ(t.LocalPosition(), Vector3(1, 1, 0));
    EXPECT_EQ(other.LocalPosition(), stopped);
}
