#include "content/meshes/SoldierModel.h"
#include "engine/core/Transform.h"
#include "engine/gfx/MeshRenderer.h"
#include "game/shared/CardRow.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace content {
namespace {

using engine::Transform;
using engine::Vector3;

class SoldierModelTest : public testing_support::EngineTest {
protected:
    SoldierModelTest() {
        parent = Make("Dugout");
        parent->GetTransform().SetPosition({1, 0, 2});
        root = BuildSoldier(scene(), &parent->GetTransform(), &joints);
    }

    // Bounds, in the soldier's root space, of the meshes drawn under a transform (its whole subtree).
    struct Bounds {
        Vector3 min{std::numeric_limits<float>::max()}, max{std::numeric_limits<float>::lowest()};
    };
    Bounds MeshBounds(const Transform& under, bool subtree = true) const {
        std::vector<engine::MeshRenderer*> renderers;
        if (subtree)
            under.Object().GetComponentsInChildren(renderers);
        else
            for (Transform* child : under.Children())
                if (auto* r = child->Object().GetComponent<engine::MeshRenderer>()) renderers.push_back(r);
        Bounds b;
        for (const engine::MeshRenderer* r : renderers)
            for (const engine::Vertex& v : r->mesh->Data().vertices) {
                const Vector3 p = joints.root->InverseTransformPoint(r->GetTransform().TransformPoint(v.position));
                b.min = glm::min(b.min, p), b.max = glm::max(b.max, p);
            }
        return b;
    }
    Vector3 Local(const Transform* t) const { return joints.root->InverseTransformPoint(t->Position()); }

    engine::SceneObject* parent{nullptr};
    engine::SceneObject* root{nullptr};
    Vorlo::SoldierJoints joints;
};

TEST_F(SoldierModelTest, BuildsAJointedFigureUnderTheParent) {
    ASSERT_TRUE(joints.Complete());
    ASSERT_NE(joints.seat, nullptr);
    ASSERT_NE(joints.cardRow, nullptr);
    EXPECT_EQ(root->Name(), "Soldier");
    EXPECT_EQ(joints.root, &root->GetTransform());
    EXPECT_EQ(joints.root->Parent(), &parent->GetTransform());
    // Each joint hangs from the one a pose driver expects to carry it.
    const std::pair<Transform*, Transform*> chains[] = {
        {joints.hips, joints.root},
        {joints.spine, joints.hips},
        {joints.chest, joints.spine},
        {joints.neck, joints.chest},
        {joints.head, joints.neck},
        {joints.leftShoulder, joints.chest},
        {joints.leftElbow, joints.leftShoulder},
        {joints.leftWrist, joints.leftElbow},
        {joints.rightShoulder, joints.chest},
        {joints.rightElbow, joints.rightShoulder},
        {joints.rightWrist, joints.rightElbow},
        {joints.leftHip, joints.hips},
        {joints.leftKnee, joints.leftHip},
        {joints.rightHip, joints.hips},
        {joints.rightKnee, joints.rightHip},
    };
    for (const auto& [joint, carrier] : chains)
        EXPECT_EQ(joint->Parent(), carrier) << joint->Object().Name();
}

// A pivot in the wrong place shows as an elbow outside the upper arm, a knee outside the thigh: every joint
// must lie within the part of the limb that carries it, and be the end that part swings about.
TEST_F(SoldierModelTest, EveryPivotSitsAtTheJointOfItsLimb) {
    const std::pair<Transform*, Transform*> joint_in_part[] = {
        {joints.leftElbow, joints.leftShoulder},
        {joints.leftWrist, joints.leftElbow},
        {joints.rightElbow, joints.rightShoulder},
        {joints.rightWrist, joints.rightElbow},
        {joints.leftKnee, joints.leftHip},
        {joints.rightKnee, joints.rightHip},
        {joints.leftShoulder, joints.chest},
        {joints.rightShoulder, joints.chest},
        {joints.neck, joints.chest},
        {joints.chest, joints.spine},
    };
    const float margin = 0.03f;
    for (const auto& [joint, part] : joint_in_part) {
        SCOPED_TRACE(joint->Object().Name());
        const Bounds b = MeshBounds(*part, false);
        const Vector3 p = Local(joint);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(p[axis], b.min[axis] - margin) << axis;
            EXPECT_LE(p[axis], b.max[axis] + margin) << axis;
        }
    }
    // The limbs hang from their upper ends: an arm's meshes lie below its shoulder, a shin's below its knee.
    for (Transform* limb : {joints.leftShoulder, joints.rightShoulder, joints.leftKnee, joints.rightKnee}) {
        const Bounds b = MeshBounds(*limb);
        EXPECT_LT(b.max.y, Local(limb).y + 0.08f) << limb->Object().Name();
        EXPECT_LT(b.min.y, Local(limb).y - 0.4f) << limb->Object().Name();
    }
}

TEST_F(SoldierModelTest, SitsOnHisCrateWithHisBootsOnTheFloor) {
    const Bounds body = MeshBounds(*joints.hips);
    EXPECT_NEAR(body.min.y, 0.0f, 0.01f); // soles on the floor
    EXPECT_GT(body.max.y, 1.33f);         // helmet top, seated
    EXPECT_LT(body.max.y, 1.5f);
    EXPECT_LT(body.max.x - body.min.x, 0.7f); // shoulders and elbows, not a T-pose
    const Bounds trousers = MeshBounds(*joints.hips, false);
    EXPECT_NEAR(trousers.min.y, SOLDIER_SEAT_HEIGHT, 0.015f); // resting on the crate's top
    const Bounds seat = MeshBounds(*joints.seat);
    EXPECT_NEAR(seat.max.y, SOLDIER_SEAT_HEIGHT, 0.005f);
    EXPECT_NEAR(seat.min.y, 0.0f, 0.005f);
    // Symmetric: the left wrist mirrors the right one.
    const Vector3 l = Local(joints.leftWrist), r = Local(joints.rightWrist);
    EXPECT_NEAR(l.x, -r.x, 1e-4f);
    EXPECT_NEAR(l.y, r.y, 1e-4f);
}

TEST_F(SoldierModelTest, EveryPartIsDrawableWithOutwardUnitNormals) {
    std::vector<engine::MeshRenderer*> renderers;
    root->GetComponentsInChildren(renderers);
    EXPECT_GT(renderers.size(), 30u);
    for (const engine::MeshRenderer* r : renderers) {
        SCOPED_TRACE(r->Object().Name());
        ASSERT_NE(r->mesh, nullptr);
        ASSERT_NE(r->GetMaterial(), nullptr);
        const engine::MeshData& data = r->mesh->Data();
        ASSERT_FALSE(data.Empty());
        EXPECT_EQ(data.indices.size() % 3, 0u);
        for (std::uint32_t i : data.indices)
            ASSERT_LT(i, data.vertices.size());
        for (const engine::Vertex& v : data.vertices) {
            ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z));
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
        }
        // Triangles face the way their vertex normals do.
        int against = 0;
        for (std::size_t t = 0; t < data.indices.size(); t += 3) {
            const Vector3 a = data.vertices[data.indices[t]].position, b = data.vertices[data.indices[t + 1]].position,
                          c = data.vertices[data.indices[t + 2]].position;
            const Vector3 n = data.vertices[data.indices[t]].normal + data.vertices[data.indices[t + 1]].normal +
                              data.vertices[data.indices[t + 2]].normal;
            if (glm::dot(glm::cross(b - a, c - a), n) < 0) ++against;
        }
        EXPECT_EQ(against, 0);
    }
}

// The card-row anchor carries the row's description, and as the opponent's hand lays it out (0.08 m apart
// along the anchor's right axis, lowered 0.07 m) six cards are centred in front of him, running from his
// right towards his left, away from the lantern at his right.
TEST_F(SoldierModelTest, SixCardsLaidOutAtTheRowAnchorAreCentredBeforeHim) {
    const Transform& anchor = *joints.cardRow;
    const auto* row = anchor.Object().GetComponent<Vorlo::Root::Durak::CardRow>();
    ASSERT_NE(row, nullptr);
    EXPECT_LT(glm::length(row->first - Vector3(0, -0.07f, -0.01f)), 1e-5f);
    EXPECT_LT(glm::length(row->step - Vector3(0.08f, 0, 0)), 1e-5f);
    const Vector3 first = joints.root->InverseTransformPoint(anchor.TransformPoint(row->Centre(0)));
    const Vector3 sixth = joints.root->InverseTransformPoint(anchor.TransformPoint(row->Centre(5)));
    EXPECT_NEAR((first.x + sixth.x) * 0.5f, 0.0f, 1e-4f);
    EXPECT_GT(first.x, sixth.x) << "from his right to his left";
    EXPECT_NEAR(first.y, sixth.y, 1e-5f);
    EXPECT_GT(first.z, 0.25f) << "over the table, in front of his chest";
}

} // namespace
} // namespace content
