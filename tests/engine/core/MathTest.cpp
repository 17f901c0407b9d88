/*
 * Checks how Euler angles in degrees turn into quaternions and back, and how transforms combine
 * those rotations with position and scale through their parents. The first tests need only the
 * math functions; the later ones build small parent chains in the engine fixture and read axes,
 * points and paths from them. Vectors are compared within a tolerance and rotations as whole
 * orientations, since different angles can describe the same one.
 */
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps) << "x";
    EXPECT_NEAR(a.y, b.y, eps) << "y";
    EXPECT_NEAR(a.z, b.z, eps) << "z";
}

// Angles are in degrees, as pitch, yaw, roll. The two triples differ where one rotation has
// several spellings: -30 reads back as -30 + 360 = 330.
struct EulerCase {
    Vector3 in;
    Vector3 readBack;
};

} // namespace

TEST(EulerAngles, ReadBackInZeroTo360) {
    const EulerCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{-90, 0, 110}, {270, 0, 110}}, // gimbal lock reads as pitch and roll
        {{90, 0, 0}, {90, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{0, 370, 0}, {0, 10, 0}},
        {{10, 200, 350}, {10, 200, 350}},
        {{180, 0, 0}, {0, 180, 180}}, // the same rotation, read the canonical way
    };
    for (const auto& c : cases) {
        // Every case fails on the same lines, so the trace adds the input that tells them apart.
        SCOPED_TRACE(testing::Message() << "in " << c.in.x << "," << c.in.y << "," << c.in.z);
        const Vector3 out = QuaternionToEuler(EulerToQuaternion(c.in));
        ExpectVec(out, c.readBack);
        // The angles may differ from the input but must still give its rotation: {0, 180, 180} has
        // to rebuild {180, 0, 0}.
        EXPECT_TRUE(SameRotation(EulerToQuaternion(out), EulerToQuaternion(c.in)));
    }
}

TEST(EulerAngles, ComposeRollThenPitchThenYaw) {
    // Roll 90 turns +X into +Y; pitch 90 then turns +Y into +Z... applied in that order: yaw(pitch(roll(v))).
    const Quaternion q = EulerToQuaternion({90, 90, 90});
    // The rightmost factor acts first. After roll and pitch have brought +X to +Z, the yaw takes
    // +Z back to +X.
    const Quaternion manual = glm::angleAxis(glm::radians(90.0f), Axis::Up) *
                              glm::angleAxis(glm::radians(90.0f), Axis::Right) *
                              glm::angleAxis(glm::radians(90.0f), Axis::Forward);
    EXPECT_TRUE(SameRotation(q, manual));
    ExpectVec(EulerToQuaternion({0, 0, 90}) * Axis::Right, Axis::Up);
    ExpectVec(EulerToQuaternion({0, 90, 0}) * Axis::Forward, Axis::Right);
    ExpectVec(EulerToQuaternion({90, 0, 0}) * Axis::Forward, {0, -1, 0}); // pitch down
}

class TransformTest : public testing_support::EngineTest {};

TEST_F(TransformTest, AxesOfRotatedAndParentedTransforms) {
    SceneObject* parent = Make("parent");
    SceneObject* child = Make("child", &parent->GetTransform());
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    child->GetTransform().SetLocalEulerAngles({0, 0, 90});

    ExpectVec(parent->GetTransform().Forward(), {1, 0, 0});
    ExpectVec(parent->GetTransform().Right(), {0, 0, -1});
    ExpectVec(parent->GetTransform().Up(), {0, 1, 0});
    // The child's roll turns its right axis up; the parent's yaw then applies to all.
    ExpectVec(child->GetTransform().Right(), {0, 1, 0});
    ExpectVec(child->GetTransform().Forward(), {1, 0, 0});
    // The roll takes +Y to -X, and the parent's yaw takes -X to +Z. With the order swapped, up
    // would end at -X.
    ExpectVec(child->GetTransform().Up(), {0, 0, 1});
}

TEST_F(TransformTest, WorldAndLocalRoundTrip) {
    SceneObject* a = Make("a");
    SceneObject* b = Make("b", &a->GetTransform());
    SceneObject* c = Make("c", &b->GetTransform());
    a->GetTransform().SetPosition({1, 2, 3});
    a->GetTransform().SetEulerAngles({10, 20, 30});
    // The scale is uniform because an uneven one above a rotated child would shear it, and a shear
    // is no rotation to read back.
    a->GetTransform().SetLocalScale({2, 2, 2});
    b->GetTransform().SetLocalPosition({0, 1, 0});
    b->GetTransform().SetLocalEulerAngles({0, 45, 0});

    Transform& t = c->GetTransform();
    const Vector3 world{-4, 5, 0.5f};
    const Quaternion worldRot = EulerToQuaternion({5, 300, 12});
    t.SetPosition(world);
    t.SetRotation(worldRot);
    ExpectVec(t.Position(), world);
    EXPECT_TRUE(SameRotation(t.Rotation(), worldRot));
    // A local position is measured in the parent's space, so b must map it back onto the world
    // point.
    ExpectVec(b->GetTransform().TransformPoint(t.LocalPosition()), world);
    ExpectVec(t.InverseTransformPoint(t.TransformPoint({0.3f, -2, 7})), {0.3f, -2, 7});

    // Re-parenting keeps the world pose by default, the local pose when asked.
    t.SetParent(nullptr);
    ExpectVec(t.Position(), world);
    EXPECT_TRUE(SameRotation(t.Rotation(), worldRot));
    const Vector3 local = t.LocalPosition();
    // Without a parent the local position equals the world one; passing false keeps those numbers
    // and lets the world pose change.
    t.SetParent(&a->GetTransform(), false);
    ExpectVec(t.LocalPosition(), local);
    EXPECT_EQ(a->GetTransform().ChildCount(), 2);
}

TEST_F(TransformTest, FindByPathAndCycleRefused) {
    SceneObject* a = Make("a");
    SceneObject* b = Make("b", &a->GetTransform());
    SceneObject* c = Make("c", &b->GetTransform());
    // The path starts below a and names one child per step; a step that matches no child gives
    // null.
    EXPECT_EQ(a->GetTransform().Find("b/c"), &c->GetTransform());
    EXPECT_EQ(a->GetTransform().Find("b/x"), nullptr);
    a->GetTransform().SetParent(&c->GetTransform()); // would be a cycle: ignored
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);
}
