// World values are cached per transform. Every check here reads a chain first, so its caches are filled,
// changes something, and compares what the chain reports with a fresh copy of the same local poses that
// has never been read. Copying a rotation normalises it once more, so the two agree to rounding, while a
// stale cache is off by the whole change.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

using namespace engine;

namespace {

template <class T> void ExpectClose(const T& got, const T& want, const char* what) {
    const auto* g = reinterpret_cast<const float*>(&got);
    const auto* w = reinterpret_cast<const float*>(&want);
    for (std::size_t i = 0; i < sizeof(T) / sizeof(float); ++i)
        EXPECT_NEAR(g[i], w[i], 1e-4f) << what << " [" << i << "]";
}

class TransformCacheTest : public testing_support::EngineTest {
protected:
    TransformCacheTest() {
        a = &Make("a")->GetTransform();
        b = &Make("b", a)->GetTransform();
        c = &Make("c", b)->GetTransform();
        a->SetLocalPosition({1, 2, 3});
        a->SetLocalEulerAngles({10, 20, 30});
        a->SetLocalScale({2, 1, 0.5f});
        b->SetLocalPosition({0, 1, -2});
        b->SetLocalEulerAngles({0, 45, 5});
        c->SetLocalPosition({0.25f, -3, 7});
        c->SetLocalEulerAngles({80, 0, 12});
        c->SetLocalScale({3, 3, 3});
    }

    static void Read(const Transform& t) {
        (void)t.Position(), (void)t.Rotation(), (void)t.LossyScale();
        (void)t.LocalToWorldMatrix(), (void)t.WorldToLocalMatrix();
    }

    // A new chain with the local poses of t and its ancestors, never read before the comparison.
    Transform& FreshCopy(const Transform& t) {
        std::vector<const Transform*> chain;
        for (const Transform* p = &t; p; p = p->Parent())
            chain.insert(chain.begin(), p);
        Transform* parent = nullptr;
        for (const Transform* p : chain) {
            Transform& copy = Make("copy", parent)->GetTransform();
            copy.SetLocalPosition(p->LocalPosition());
            copy.SetLocalRotation(p->LocalRotation());
            copy.SetLocalScale(p->LocalScale());
            parent = &copy;
        }
        return *parent;
    }

    void ExpectCurrent(const Transform& t) {
        const Transform& fresh = FreshCopy(t);
        ExpectClose(t.Position(), fresh.Position(), "position");
        ExpectClose(t.Rotation(), fresh.Rotation(), "rotation");
        ExpectClose(t.LossyScale(), fresh.LossyScale(), "scale");
        ExpectClose(t.LocalToWorldMatrix(), fresh.LocalToWorldMatrix(), "local to world");
        ExpectClose(t.WorldToLocalMatrix(), fresh.WorldToLocalMatrix(), "world to local");
    }

    Transform* a{};
    Transform* b{};
    Transform* c{};
};

struct Change {
    const char* name;
    std::function<void(Transform&)> apply;
};

const Change kChanges[] = {
    {"SetLocalPosition",
     [](Transform& t) {
         t.SetLocalPosition({-5, 0.5f, 9});
     }},
    {"SetLocalRotation",
     [](Transform& t) {
         t.SetLocalRotation(EulerToQuaternion({33, 270, 1}));
     }},
    {"SetLocalEulerAngles",
     [](Transform& t) {
         t.SetLocalEulerAngles({0, 0, 170});
     }},
    {"SetLocalScale",
     [](Transform& t) {
         t.SetLocalScale({0.5f, 4, 1});
     }},
    {"SetPosition",
     [](Transform& t) {
         t.SetPosition({8, -1, 2});
     }},
    {"SetRotation",
     [](Transform& t) {
         t.SetRotation(EulerToQuaternion({5, 300, 12}));
     }},
    {"SetEulerAngles",
     [](Transform& t) {
         t.SetEulerAngles({90, 10, 0});
     }},
    {"SetPositionAndRotation",
     [](Transform& t) {
         t.SetPositionAndRotation({1, 1, 1}, EulerToQuaternion({0, 90, 0}));
     }},
    {"Translate",
     [](Transform& t) {
         t.Translate({0, 0, 3});
     }},
    {"Rotate",
     [](Transform& t) {
         t.Rotate({15, 0, 0});
     }},
    {"LookAt",
     [](Transform& t) {
         t.LookAt({10, 10, 10});
     }},
};

} // namespace

TEST_F(TransformCacheTest, EveryChangeUpTheChainReachesTheGrandchild) {
    for (const Change& change : kChanges)
        for (Transform* changed : {a, b, c}) {
            SCOPED_TRACE(testing::Message() << change.name << " on " << changed->Object().Name());
            Read(*c);
            change.apply(*changed);
            ExpectCurrent(*c);
        }
}

TEST_F(TransformCacheTest, AChangeAfterOnlyTheGrandchildWasReadStillReachesIt) {
    // Reading c alone fills c's cache while a and b may hold nothing; a change of a must still reach c,
    // again after c was read once more.
    Read(*c);
    a->SetLocalPosition({4, 4, 4});
    ExpectCurrent(*c);
    b->SetLocalEulerAngles({0, 10, 0});
    a->SetLocalScale({1, 2, 3});
    ExpectCurrent(*c);
    a->SetLocalEulerAngles({0, 0, 45});
    ExpectCurrent(*c);
    ExpectCurrent(*b);
}

TEST_F(TransformCacheTest, ReparentingKeepsTheWorldPoseOrTheLocalPoseAndMovesWithTheNewParent) {
    Transform& other = Make("other")->GetTransform();
    other.SetLocalPosition({-7, 3, 0});
    other.SetLocalEulerAngles({0, 200, 0});
    other.SetLocalScale({2, 2, 2});
    for (const bool worldPositionStays : {true, false}) {
        SCOPED_TRACE(worldPositionStays ? "world pose kept" : "local pose kept");
        Read(*c), Read(other);
        const Vector3 world = b->Position();
        const Vector3 local = b->LocalPosition();
        b->SetParent(&other, worldPositionStays);
        ExpectCurrent(*c);
        if (worldPositionStays) {
            EXPECT_NEAR(glm::distance(b->Position(), world), 0.0f, 1e-3f);
        } else {
            EXPECT_EQ(b->LocalPosition(), local);
            EXPECT_GT(glm::distance(b->Position(), world), 1.0f);
        }
        // The old parent no longer moves it; the new one does.
        Read(*c);
        a->SetLocalPosition(a->LocalPosition() + Vector3(5, 0, 0));
        ExpectCurrent(*c);
        const Vector3 before = c->Position();
        other.SetLocalPosition(other.LocalPosition() + Vector3(0, 5, 0));
        ExpectCurrent(*c);
        EXPECT_NE(c->Position(), before);
        b->SetParent(a, worldPositionStays);
        ExpectCurrent(*c);
    }
}

TEST_F(TransformCacheTest, AChildOfADestroyedParentStandsAtItsLocalPose) {
    // An object freed while it still has children (as at a scene's teardown) leaves them without a
    // parent; their cached world values must not still hold the parent's pose.
    auto parent = std::make_unique<SceneObject>("parent", scene());
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
    b->SetParent(&parent->GetTransform(), false);
    Read(*c);
    parent.reset();
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(b->Position(), b->LocalPosition());
    EXPECT_EQ(b->Rotation(), b->LocalRotation());
    ExpectCurrent(*c);
}

TEST_F(TransformCacheTest, ASetOfTheHeldValueChangesNothingAndOnlyTheSameBitsCountAsHeld) {
    Read(*c);
    a->SetLocalPosition(a->LocalPosition()); // kept: the caches below stay as they are
    a->SetLocalScale(a->LocalScale());
    // -0 is another value than +0 for a set, though the two compare equal.
    b->SetLocalPosition({0.0f, 1, -2});
    b->SetLocalPosition({-0.0f, 1, -2});
    EXPECT_TRUE(std::signbit(b->LocalPosition().x));
    a->SetLocalPosition({4, 4, 4}); // and the next change after the kept ones still reaches the grandchild
    ExpectCurrent(*c);
}

TEST_F(TransformCacheTest, TheSameWorldPositionAgainFollowsEveryChangeSinceTheLastTime) {
    // A world position set again each frame (as a card's face is) must come to the local position the
    // chain gives now, whatever moved in between: the transform itself, its parent, or its parent's parent,
    // or a new parent.
    const Vector3 world{2, -1, 5};
    Transform& other = Make("other")->GetTransform();
    other.SetLocalEulerAngles({0, 30, 0});
    const std::function<void()> moves[] = {
        [&] { c->SetLocalPosition({9, 9, 9}); },    [&] { b->SetLocalEulerAngles({0, 80, 0}); },
        [&] { a->SetLocalScale({1, 3, 1}); },       [&] { c->SetParent(&other, false); },
        [&] { other.SetLocalPosition({0, 4, 0}); },
    };
    for (const auto& move : moves) {
        c->SetPosition(world);
        c->SetPosition(world);
        ExpectClose(c->Position(), world, "set twice");
        move();
        c->SetPosition(world);
        ExpectClose(c->Position(), world, "set again after a move");
        ExpectCurrent(*c);
    }
}
