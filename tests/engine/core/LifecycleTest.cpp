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
