/*
 * Loads scenes by registered name and checks what survives a load, when it takes effect and how a
 * failed one is reported; events and random draws are then tested without an engine. The fixture
 * registers two builders whose objects carry small components, so a search after a load shows
 * which scene they came from. A static pointer and the global seed outlive a single test, so both
 * are cleared at the end.
 */
#include "engine/core/Scene.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneQueries.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The id tells which object a search returned: 1 is in scene A, 2 on the inactive object of B, 3
// on the active one.
class Marker final : public Component {
public:
    int id{0};
};

class EntryPoint final : public Component {
public:
    bool called{false};
};

// A component that must exist once and survive scene changes; a second copy destroys its own object.
class Singleton final : public Component {
public:
    static inline Singleton* instance = nullptr;

protected:
    void OnCreate() override {
        // A second copy leaves the pointer alone and returns before it can claim it or make itself
        // persistent.
        if (instance && instance != this) {
            Destroy(&Object());
            return;
        }
        instance = this;
        // Without this the object would go with its scene on the next load, and that scene's copy
        // would take its place.
        DontDestroyOnLoad(&Object());
    }
    void OnDestroy() override {
        // A duplicate is destroyed too, and must not clear the pointer to the survivor.
        if (instance == this) instance = nullptr;
    }
};

class SceneTest : public testing_support::EngineTest {
protected:
    SceneTest() {
        eng->Scenes().Register("A", [](Scene& s) {
            s.CreateObject("a1")->AddComponent<Marker>()->id = 1;
            s.CreateObject("single")->AddComponent<Singleton>();
            s.CreateObject("entry")->AddComponent<EntryPoint>();
        });
        eng->Scenes().Register("B", [](Scene& s) {
            // Created before "b" so that a search that includes inactive objects meets this one
            // first.
            SceneObject* hidden = s.CreateObject("hidden");
            hidden->SetActive(false);
            hidden->AddComponent<Marker>()->id = 2;
            s.CreateObject("b")->AddComponent<Marker>()->id = 3;
            s.CreateObject("single")->AddComponent<Singleton>();
        });
    }
    // A pointer left over from one test would make the first copy in the next destroy itself as a
    // duplicate.
    ~SceneTest() override { Singleton::instance = nullptr; }
};

} // namespace

TEST_F(SceneTest, LoadKeepsOnlySurvivorsAndCompletesOnALaterFrame) {
    ASSERT_TRUE(eng->Scenes().LoadSceneNow("A"));
    Singleton* first = Singleton::instance;
    ASSERT_NE(first, nullptr);
    // A handle can still be asked after its target is destroyed, where a plain pointer would
    // dangle.
    Handle<Marker> a1 = FindFirstObjectByType<Marker>();
    ASSERT_TRUE(a1);

    SceneLoad load = eng->Scenes().LoadScene("B");
    EXPECT_FALSE(load.IsDone());
    EXPECT_TRUE(a1); // nothing happens before the end of the frame
    Frames(1);
    EXPECT_TRUE(load.IsDone());
    EXPECT_TRUE(load.Succeeded());
    EXPECT_FALSE(a1);                      // the old scene is gone
    EXPECT_EQ(Singleton::instance, first); // the survivor lived on
    // The copy from B asked for destruction while the load was creating it, so its object goes
    // only at the end of a further frame.
    Frames(1);                             // the second copy destroyed its own object
    EXPECT_EQ(eng->Scenes().ActiveScene().FindObject("single"), nullptr);
    EXPECT_EQ(eng->Scenes().PersistentScene().ObjectCount(), 1u);

    // The first component of a type in the loaded scene: active objects unless asked.
    EXPECT_EQ(FindFirstObjectByType<Marker>()->id, 3);
    EXPECT_EQ(FindFirstObjectByType<Marker>(true)->id, 2);
    EXPECT_EQ(FindFirstObjectByType<EntryPoint>(), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsALoggedNoOp) {
    ASSERT_TRUE(eng->Scenes().LoadSceneNow("A"));
    LogCapture log;
    SceneLoad load = eng->Scenes().LoadScene("Nowhere");
    // An unknown name gives a load that is finished at once but failed, so code waiting for IsDone
    // does not wait forever.
    EXPECT_TRUE(load.IsDone());
    EXPECT_FALSE(load.Succeeded());
    EXPECT_TRUE(log.Contains("Nowhere"));
    // Frames in which a pending load would have happened; A must still be the active scene after
    // them.
    Frames(2);
    EXPECT_EQ(eng->Scenes().ActiveScene().Name(), "A");
    EXPECT_FALSE(eng->Scenes().LoadSceneNow("Nowhere"));
}

namespace {
class NeedsCamera final : public Component {
public:
    SceneObject* _camera{nullptr};
    bool created{false};
    // The name is passed along with the value so the log can point to object, component and field.
    void Validate(Validation& v) const override { v.Require(_camera, "_camera"); }

protected:
    void OnCreate() override { created = true; }
};
} // namespace

TEST_F(SceneTest, UnsetRequiredReferenceFailsTheLoadWithTheFieldName) {
    eng->Scenes().Register("Broken", [](Scene& s) { s.CreateObject("dealer")->AddComponent<NeedsCamera>(); });
    LogCapture log;
    EXPECT_FALSE(eng->Scenes().LoadSceneNow("Broken"));
    EXPECT_TRUE(log.Contains("dealer/NeedsCamera._camera"));
    // Inactive objects are searched too, so null means the failed scene left no such component to
    // find.
    EXPECT_EQ(FindFirstObjectByType<NeedsCamera>(true), nullptr);
}

TEST(EventTest, RaiseWithoutListenersAndDestroyedOwners) {
    Event<int> e;
    e.Raise(1); // nothing listens: nothing happens
    int sum = 0;
    {
        // The listener lives as long as its subscription, so the later raise of 100 adds nothing
        // and the sum stays 2.
        Subscription s = e.Subscribe([&](int v) { sum += v; });
        e.Raise(2);
    } // the owner is gone: its listener with it
    e.Raise(100);
    EXPECT_EQ(sum, 2);
    EXPECT_EQ(e.ListenerCount(), 0u);

    // A listener that removes itself while the event is raised.
    Subscription self;
    int calls = 0;
    // The listener drops its own subscription while the event is still calling it; the second
    // raise then finds nobody, so calls stays 1.
    self = e.Subscribe([&](int) {
        ++calls;
        self.Reset();
    });
    e.Raise(1);
    e.Raise(1);
    EXPECT_EQ(calls, 1);

    // A subscription that outlives its event is harmless.
    Subscription orphan;
    {
        // Declared in the inner block so the event dies first and Reset runs on a subscription
        // with no event behind it.
        Event<> gone;
        orphan = gone.Subscribe([] {});
    }
    orphan.Reset();
}

TEST(RandomTest, SeededDrawsRepeatAndBoundsHold) {
    SetGlobalSeed(7);
    Rng a;
    const int first = a.Next(0, 1000);
    const float shared = SharedRandom::Value();
    // Seeding again and repeating the same calls in the same order must give the same draws, from
    // a new generator and from the shared one.
    SetGlobalSeed(7);
    Rng b;
    EXPECT_EQ(b.Next(0, 1000), first);
    EXPECT_EQ(SharedRandom::Value(), shared);
    bool sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        // The upper bound is excluded for whole numbers: 1 to 3 gives 1 or 2.
        const int n = b.Next(1, 3);
        EXPECT_TRUE(n == 1 || n == 2);
        const int s = SharedRandom::Range(0, 2);
        EXPECT_TRUE(s == 0 || s == 1);
        const float f = SharedRandom::Range(0.0f, 1.0f);
        EXPECT_TRUE(f >= 0.0f && f <= 1.0f);
        sawMax |= SharedRandom::Range(0, 1) == 0;
    }
    EXPECT_TRUE(sawMax);
    EXPECT_EQ(b.Next(5, 5), 5); // an empty range gives its lower bound
    // The seed is global and would otherwise carry over into tests that run later in the same
    // process.
    ClearGlobalSeed();
}
