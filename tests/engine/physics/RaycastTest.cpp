/*
 * Places box colliders in a test scene, casts rays at them and compares hits with distances worked
 * out by hand. Most rays start at the origin and run along +z, so a box's near face gives the
 * expected distance directly. Queries take two routes: Physics searches the whole scene, with a
 * reach and a layer mask, while a collider's own Raycast tests that collider alone. Boxes stay in
 * the scene until destroyed, so a test that runs several cases clears up after each one.
 */
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

namespace {

constexpr int CARD = 11;
constexpr int KNIFE = 8;

class RaycastTest : public testing_support::EngineTest {
protected:
    // Position, angles and scale are local, so under a parent they are relative to it. Centre and
    // size keep their defaults, which make a cube of side 1: placed at z 3, it is hit at 2.5.
    BoxCollider* Box(const char* name, Vector3 position, Vector3 euler = {}, Vector3 scale = {1, 1, 1},
                     Transform* parent = nullptr) {
        SceneObject* o = Make(name, parent);
        o->GetTransform().SetLocalPosition(position);
        o->GetTransform().SetLocalEulerAngles(euler);
        o->GetTransform().SetLocalScale(scale);
        return o->AddComponent<BoxCollider>();
    }
    Physics& physics() { return eng->GetPhysics(); }
};

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

} // namespace

TEST_F(RaycastTest, RayMeetsRotatedScaledAndParentedBoxesOnTheirSurface) {
    // A unit cube turned 30 degrees about y meets the z axis 0.5 / cos 30 = 0.577 in front of its
    // centre, so one at z 5 is hit at about 4.423.
    const float cos30 = std::cos(glm::radians(30.0f));
    struct Case {
        const char* what;
        Vector3 position, euler, scale, colliderCenter, colliderSize;
        bool underTurnedStretchedParent;
        float distance; // negative: no hit
        Vector3 normal;
    };
    // Distances are the centre minus half the depth along the ray. Scaled by 4 at z 10: 10 - 2 =
    // 8. A collider centre of 1 and a depth of 2 at z 5: 6 - 1 = 5. Under the parent at z 5, 3
    // long: 5 - 1.5 = 3.5. The box at x 0.9 begins at x 0.4, so the ray passes it.
    const Case cases[] = {
        {"unit box ahead", {0, 0, 5}, {}, {1, 1, 1}, {}, {1, 1, 1}, false, 4.5f, {0, 0, -1}},
        {"turned 30 degrees about y",
         {0, 0, 5},
         {0, 30, 0},
         {1, 1, 1},
         {},
         {1, 1, 1},
         false,
         5 - 0.5f / cos30,
         {-0.5f, 0, -cos30}},
        {"scaled 4 along z", {0, 0, 10}, {}, {2, 1, 4}, {}, {1, 1, 1}, false, 8, {0, 0, -1}},
        {"collider centre and size", {0, 0, 5}, {}, {1, 1, 1}, {0, 0, 1}, {1, 1, 2}, false, 5, {0, 0, -1}},
        // The parent turns its x axis onto -z and stretches it 3 times: the box is 3 long along the ray.
        {"under a turned, stretched parent", {}, {}, {1, 1, 1}, {}, {1, 1, 1}, true, 3.5f, {0, 0, -1}},
        {"passing beside it", {0.9f, 0, 5}, {}, {1, 1, 1}, {}, {1, 1, 1}, false, -1, {}},
        {"behind the origin", {0, 0, -5}, {}, {1, 1, 1}, {}, {1, 1, 1}, false, -1, {}},
        {"around the origin (starts inside)", {0, 0, 0.2f}, {}, {1, 1, 1}, {}, {1, 1, 1}, false, -1, {}},
    };
    for (const Case& c : cases) {
        Transform* parent = nullptr;
        if (c.underTurnedStretchedParent) {
            SceneObject* p = Make("parent");
            p->GetTransform().SetLocalPosition({0, 0, 5});
            p->GetTransform().SetLocalEulerAngles({0, 90, 0});
            p->GetTransform().SetLocalScale({3, 1, 1});
            parent = &p->GetTransform();
        }
        BoxCollider* box = Box(c.what, c.position, c.euler, c.scale, parent);
        box->center = c.colliderCenter;
        box->size = c.colliderSize;
        // Distances must still come out in world units: the first box is hit at 4.5, not at 2.25
        // steps of this direction.
        const Ray ray{{0, 0, 0}, {0, 0, 2}}; // not unit length on purpose
        const auto hit = physics().Raycast(ray);
        EXPECT_EQ(bool(hit), c.distance >= 0) << c.what;
        if (hit && c.distance >= 0) {
            EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.what;
            ExpectNear(hit->point, {0, 0, c.distance}, c.what);
            ExpectNear(hit->normal, c.normal, c.what);
            EXPECT_EQ(hit->collider, box) << c.what;
            // The same ray with a reach that ends 0.01 before the surface must find nothing.
            EXPECT_FALSE(physics().Raycast(ray, c.distance - 0.01f)) << c.what << ": beyond maxDistance";
        }
        // Destroying the parent is meant to take the box along. The step afterwards comes before
        // the next case, so that an old box does not stand in the way of the next ray.
        Destroy(parent ? &parent->Object() : &box->Object());
        Frames(1);
    }
}

TEST_F(RaycastTest, LayerMaskChoosesWhichCollidersTheRaySees) {
    BoxCollider* card = Box("card", {0, 0, 2});
    card->Object().SetLayer(CARD);
    card->isTrigger = true; // the hand's cards are picked through their trigger volumes
    BoxCollider* knife = Box("knife", {0, 0, 5});
    knife->Object().SetLayer(KNIFE);
    const Ray ray{{0, 0, 0}, {0, 0, 1}};

    struct Case {
        std::uint32_t mask;
        Collider* expected;
    };
    // The card is in front of the knife. A mask with both bits gives the nearer one, the knife's
    // bit alone looks past the card, and a mask without either bit finds nothing.
    const Case cases[] = {
        {Layers::ALL, card},          {Layers::MaskOf(KNIFE), knife},
        {Layers::MaskOf(CARD), card}, {Layers::MaskOf(CARD) | Layers::MaskOf(KNIFE), card},
        {Layers::MaskOf(0), nullptr}, {0, nullptr},
    };
    for (const Case& c : cases) {
        const auto hit = physics().Raycast(ray, RAY_UNLIMITED, c.mask);
        EXPECT_EQ(hit ? hit->collider : nullptr, c.expected) << "mask " << c.mask;
    }
    // The card is a trigger, so with triggers left out the ray goes through it to the knife, even
    // with all layers allowed.
    physics().queriesHitTriggers = false;
    const auto hit = physics().Raycast(ray);
    EXPECT_EQ(hit ? hit->collider : nullptr, knife) << "triggers can be left out of queries";
}

TEST_F(RaycastTest, RaycastAllReturnsEveryHitNearestFirstAndSkipsSwitchedOffColliders) {
    // Created as far, near, mid, so the order of the results has to come from their distance and
    // not from when they were added.
    BoxCollider* far = Box("far", {0, 0, 9});
    BoxCollider* near = Box("near", {0, 0, 3});
    // Off the axis by 0.3 and turned about z, but the ray still crosses it. A turn about z leaves
    // its front face at 5.5.
    BoxCollider* mid = Box("mid", {0.3f, 0, 6}, {0, 0, 45});
    // Covers x from 2.5 to 3.5, so the ray misses it. It must not appear in any of the counts
    // below.
    Box("aside", {3, 0, 6});
    BoxCollider* off = Box("switched off", {0, 0, 4.5f});
    off->SetEnabled(false);
    BoxCollider* hidden = Box("inactive object", {0, 0, 7.5f});
    hidden->Object().SetActive(false);
    const Ray ray{{0, 0, 0}, {0, 0, 1}};

    std::vector<RaycastHit> hits = physics().RaycastAll(ray);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_EQ(hits[1].collider, mid);
    EXPECT_EQ(hits[2].collider, far);
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hits[2].distance, 8.5f, 1e-4f);

    // A reach of 8 still covers near at 2.5 and mid at 5.5, but not far at 8.5. The vector holds
    // three hits from before, so merely appending would leave five.
    physics().RaycastAll(ray, 8.0f, Layers::ALL, hits); // the reusing form clears what was there
    EXPECT_EQ(hits.size(), 2u);

    off->SetEnabled(true);
    hidden->Object().SetActive(true);
    // The two that were switched off join in at 4 and 7, which makes five hits with near, mid and
    // far.
    EXPECT_EQ(physics().RaycastAll(ray).size(), 5u);
    EXPECT_EQ(physics().Raycast(ray)->collider, near);
    // Switched off again, as the medicaments' collider after use: neither the world nor itself answers.
    near->SetEnabled(false);
    EXPECT_EQ(physics().Raycast(ray)->collider, off);
    EXPECT_FALSE(near->Raycast(ray));
}

TEST_F(RaycastTest, ColliderRaycastSeesOnlyThatColliderWhateverItsLayer) {
    // Shows the contrast between the two routes: the table's own query must ignore this box, and
    // the scene query at the end must return it.
    BoxCollider* blocker = Box("blocker", {0, -0.5f, 0.5f}, {}, {0.2f, 0.2f, 0.2f}); // on the ray, in front
    BoxCollider* table = Box("table", {0, -1, 2}, {}, {4, 0.1f, 4});
    // The highest bit of a 32-bit mask. The collider's own query takes no mask, so the layer must
    // make no difference to it.
    table->Object().SetLayer(31);
    // The ray falls as fast as it advances. The table's top is at -1 + 0.05 = -0.95, so it is met
    // at z 0.95, a distance of 0.95 * sqrt(2) = 1.34: within the reach of 5 and beyond the reach
    // of 1.
    const Ray ray{{0, 0, 0}, {0, -1, 1}};
    const auto hit = table->Raycast(ray, 5.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, table);
    ExpectNear(hit->point, {0, -0.95f, 0.95f}, "top face of the table");
    ExpectNear(hit->normal, {0, 1, 0}, "top face of the table");
    EXPECT_FALSE(table->Raycast(ray, 1.0f)) << "the table lies farther than 1";
    EXPECT_EQ(eng->GetPhysics().Raycast(ray)->collider, blocker);
}

TEST_F(RaycastTest, DegenerateRaysAndCollapsedBoxesHitNothing) {
    BoxCollider* box = Box("box", {0, 0, 5});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Directions that cannot be normalised: zero, so short that its square underflows to zero in a
    // float, NaN and infinite. The last ray has a good direction but a NaN origin.
    const Ray rays[] = {
        {{0, 0, 0}, {0, 0, 0}},   {{0, 0, 0}, {0, 0, 1e-30f}}, {{0, 0, 0}, {nan, 0, 1}},
        {{0, 0, 0}, {0, 0, inf}}, {{nan, 0, 0}, {0, 0, 1}},
    };
    for (const Ray& ray : rays) {
        EXPECT_FALSE(physics().Raycast(ray));
        EXPECT_TRUE(physics().RaycastAll(ray).empty());
        EXPECT_FALSE(box->Raycast(ray));
    }
    // The same ray with an ordinary reach would meet the box at 4.5, so only the negative reach
    // can be why it finds nothing.
    EXPECT_FALSE(physics().Raycast({{0, 0, 0}, {0, 0, 1}}, -1.0f)) << "a negative reach";

    // A box scaled to nothing (a card shrunk away) is out of reach, and a flat one is still hit.
    box->GetTransform().SetLocalScale({0, 0, 0});
    EXPECT_FALSE(physics().Raycast({{0, 0, 0}, {0, 0, 1}}));
    box->GetTransform().SetLocalScale({1, 1, 1});
    // Without depth, front and back both lie at z 5, so the hit is at 5 instead of 4.5.
    box->size = {1, 1, 0};
    const auto hit = physics().Raycast({{0, 0, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.0f, 1e-5f);
    // The normal has to stay finite even though the box has no length along it.
    EXPECT_TRUE(std::isfinite(hit->normal.z));
}
