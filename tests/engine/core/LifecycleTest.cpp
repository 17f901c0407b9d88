#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Writes every callback it receives into a shared journal.
class Recorder final : public Component {
public:
    Recorder(std::vector<std::string>& journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}
    int field{0};
    int fieldSeenOnCreate{-1};

protected:
    void OnCreate() override { fieldSeenOnCreate = field, Note("create"); }
    void OnActivate() override { Note("activate"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnDeactivate() override { Note("deactivate"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* what) { _journal.push_back(_tag + ":" + what); }
    std::vector<std::string>& _journal;
    std::string _tag;
};

// Keeps every callback of the base, so the frame loop soon stops calling it.
class Quiet final : public Component {};

class LifecycleTest : public testing_support::EngineTest {
protected:
    ~LifecycleTest() override { eng.reset(); } // components write into the journal until they are destroyed
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

} // namespace

TEST_F(LifecycleTest, ObjectCreatedActiveRunsCallbacksInOrder) {
    SceneObject* o = Make("o");
    o->AddComponent<Recorder>(journal, "a");
    EXPECT_EQ(journal, (Journal{"a:create", "a:activate"}));
    Frames(2);
    EXPECT_EQ(journal, (Journal{"a:create", "a:activate", "a:start", "a:update", "a:update"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveCreatesComponentsOnFirstActivation) {
    SceneObject* o = Make("o");
    o->SetActive(false);
    o->AddComponent<Recorder>(journal, "a");
    Frames(1);
    EXPECT_TRUE(journal.empty());
    o->SetActive(true);
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(journal, (Journal{"a:create", "a:activate", "a:deactivate", "a:activate"}));
}

TEST_F(LifecycleTest, ChildFollowsParentActivation) {
    SceneObject* parent = Make("p");
    SceneObject* child = Make("c", &parent->GetTransform());
    child->AddComponent<Recorder>(journal, "c");
    journal.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    Frames(1); // no update while inactive
    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"c:deactivate", "c:activate"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
    SceneObject* parent = Make("p");
    SceneObject* child = Make("c", &parent->GetTransform());
    parent->AddComponent<Recorder>(journal, "p");
    child->AddComponent<Recorder>(journal, "c");
    Handle<SceneObject> handle = child;
    Frames(1);
    journal.clear();
    Destroy(parent);
    EXPECT_TRUE(handle); // still there until the frame ends
    EXPECT_TRUE(journal.empty());
    Frames(1);
    EXPECT_FALSE(handle);
    // Updates still ran in the frame of the call; then both were deactivated and destroyed, parent first.
    EXPECT_EQ(journal, (Journal{"p:update", "c:update", "p:deactivate", "c:deactivate", "p:destroy", "c:destroy"}));
    EXPECT_EQ(scene().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, BatchBuildSeesFieldsSetAfterAddComponent) {
    Recorder* r = nullptr;
    SceneObject* root = Instantiate([&](Scene& s, Transform*) {
        SceneObject* o = s.CreateObject("prefab");
        r = o->AddComponent<Recorder>(journal, "r");
        r->field = 42;
        EXPECT_TRUE(journal.empty()); // nothing runs while the prefab is being built
        return o;
    });
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(r->fieldSeenOnCreate, 42);
    EXPECT_EQ(journal, (Journal{"r:create", "r:activate"}));
}

TEST_F(LifecycleTest, MisuseIsALoggedNoOp) {
    LogCapture log;
    SceneObject* o = Make("o");
    Handle<SceneObject> h = o;
    Destroy(o);
    EXPECT_EQ(o->AddComponent<Recorder>(journal, "late"), nullptr);
    EXPECT_TRUE(log.Contains("destroyed object 'o'"));
    Frames(1);
    EXPECT_EQ(h.Get(), nullptr); // a handle to a destroyed object answers null
    Handle<SceneObject> never;
    EXPECT_EQ(never.Get(), nullptr);
    Destroy(static_cast<SceneObject*>(nullptr));
    Frames(1);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdates) {
    SceneObject* o = Make("o");
    Recorder* r = o->AddComponent<Recorder>(journal, "a");
    r->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(journal, (Journal{"a:create", "a:activate", "a:deactivate"}));
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(journal.back(), "a:update");
}

// OnStart runs once, in the frame after a component comes alive however that happens and however many
// idle frames went before; updates keep creation order around components that have none of their own.
TEST_F(LifecycleTest, EachComponentStartsOnceBeforeItsFirstUpdateHoweverLateItComesAlive) {
    SceneObject* first = Make("first");
    first->AddComponent<Quiet>();
    first->AddComponent<Recorder>(journal, "a");
    first->AddComponent<Quiet>();
    SceneObject* later = Make("later");
    later->SetActive(false);
    later->AddComponent<Recorder>(journal, "b");
    SceneObject* third = Make("third");
    Recorder* c = third->AddComponent<Recorder>(journal, "c");
    c->SetEnabled(false);
    Frames(3);
    journal.clear();

    later->SetActive(true);
    c->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(journal, (Journal{"b:create", "b:activate", "c:activate", "b:start", "c:start", "a:update", "b:update",
                                "c:update", "a:update", "b:update", "c:update"}));

    journal.clear();
    later->SetActive(false);
    Frames(2);
    later->SetActive(true); // started already: no second start
    Frames(1);
    EXPECT_EQ(journal, (Journal{"b:deactivate", "a:update", "c:update", "a:update", "c:update", "b:activate",
                                "a:update", "b:update", "c:update"}));
}
