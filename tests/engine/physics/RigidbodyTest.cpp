/*
 * Checks the numbers a Rigidbody produces for explosions and for a rope that hangs it from its
 * parent. The explosion tests place a body near a blast, apply the push and read the velocity: an
 * impulse shows at once, a force after the next physics step. The rope test releases a lamp to one
 * side and samples it after each frame while it swings, is blasted and has its hook moved, then
 * judges the worst stretch seen. Bodies come from one helper and live in the engine of the
 * fixture's base class.
 */
#include "engine/physics/Rigidbody.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

class RigidbodyTest : public testing_support::EngineTest {
protected:
    // The position is in world space even with a parent: the rope test hangs a body at (0.3, 1.55,
    // 0) under a hook at (0, 2, 0) and counts on that spot.
    Rigidbody* Body(Vector3 position, Transform* parent = nullptr) {
        SceneObject* o = Make("body", parent);
        o->GetTransform().SetPosition(position);
        return o->AddComponent<Rigidbody>();
    }
};

} // namespace

TEST_F(RigidbodyTest, ExplosionPushesAwayFromTheBlastAndFadesLinearlyToNothingAtTheRadius) {
    const Vector3 blast{1, 2, 3};
    const float force = 10, radius = 0.5f, mass = 2;
    struct Case {
        const char* what;
        Vector3 offset;       // body centre from the blast
        float upwards;        // the upwards modifier
        Vector3 colliderSize; // zero: no collider
        Vector3 velocity;     // expected right after the impulse
    };
    const Case cases[] = {
        {"close", {0.1f, 0, 0}, 0, {}, {4, 0, 0}},                       // 10 * (1 - 0.1 / 0.5) / 2
        {"half way, diagonal", {0, -0.15f, 0.2f}, 0, {}, {0, -1.5f, 2}}, // distance 0.25: 2.5 along (0, -0.6, 0.8)
        {"at the radius", {0, 0, 0.5f}, 0, {}, {}},
        {"beyond the radius", {-0.8f, 0, 0}, 0, {}, {}},
        // A 0.2 m box around a centre 0.3 m away: its face is 0.2 m from the blast.
        {"measured to the collider", {0.3f, 0, 0}, 0, {0.2f, 0.2f, 0.2f}, {3, 0, 0}},
        // Aimed from 0.2 below the blast: direction (0.2, 0.2, 0) / |..|, strength 10 * (1 - 0.4) / 2 = 3.
        {"lifted by the upwards modifier", {0.2f, 0, 0}, 0.2f, {}, {3 * std::sqrt(0.5f), 3 * std::sqrt(0.5f), 0}},
    };
    for (const Case& c : cases) {
        Rigidbody* body = Body(blast + c.offset);
        body->mass = mass;
        // A zero size means no collider, and the distance is then taken to the body's centre. The
        // box has to be there before the blast, because its face then sets the strength: 10 * (1 -
        // 0.2 / 0.5) / 2 = 3.
        if (c.colliderSize != Vector3(0.0f)) body->Object().AddComponent<BoxCollider>()->size = c.colliderSize;
        body->AddExplosionForce(force, blast, radius, c.upwards, ForceMode::Impulse);
        EXPECT_NEAR(body->Velocity().x, c.velocity.x, 1e-4f) << c.what;
        EXPECT_NEAR(body->Velocity().y, c.velocity.y, 1e-4f) << c.what;
        EXPECT_NEAR(body->Velocity().z, c.velocity.z, 1e-4f) << c.what;
        // Destruction waits for the end of the frame, so one frame runs before the next body is
        // put near the same blast.
        Destroy(&body->Object());
        Frames(1);
    }
}

TEST_F(RigidbodyTest, ExplosionAsAForceActsOverOneStep) {
    Rigidbody* body = Body({0.25f, 0, 0});
    body->useGravity = false;
    // At 0.25 of a 0.5 radius half of the 10 is left; the expected velocity is this 5 times one
    // fixed step, as for a mass of 1.
    body->AddExplosionForce(10, {0, 0, 0}, 0.5f);
    EXPECT_EQ(body->Velocity(), Vector3(0.0f)) << "a force waits for the step";
    eng->StepSeconds(0.02);
    EXPECT_NEAR(body->Velocity().x, 5 * Time::FIXED_DELTA_TIME, 1e-5f);
    eng->StepSeconds(0.1);
    EXPECT_NEAR(body->Velocity().x, 5 * Time::FIXED_DELTA_TIME, 1e-5f) << "and is spent by it";
}

TEST_F(RigidbodyTest, RopeHungBodySwingsWithoutStretchingItsRope) {
    SceneObject* hook = Make("hook");
    hook->GetTransform().SetPosition({0, 2, 0});
    Rigidbody* lamp = Body({0.3f, 1.55f, 0}, &hook->GetTransform()); // hung out to one side
    lamp->Object().AddComponent<BoxCollider>()->size = {0.1f, 0.1f, 0.1f};
    lamp->mass = 0.5f;
    lamp->rope.enabled = true;
    lamp->rope.anchor = {0, 0, 0};                                                       // the hook itself
    lamp->rope.attachPoint = {0, 0.05f, 0};                                              // the lamp's top
    const float length = glm::length(lamp->RopeAttachWorld() - lamp->RopeAnchorWorld()); // 0.5
    ASSERT_NEAR(length, 0.5f, 1e-5f);

    float worstStretch = 0, leftmost = 1, rightmost = -1;
    // Takes a sample after every frame, at 60 frames to the second, so a stretch that lasts one
    // frame still counts. Swing is measured relative to the hook, which moves later on.
    auto run = [&](double seconds) {
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            Frames(1);
            const float d = glm::length(lamp->RopeAttachWorld() - lamp->RopeAnchorWorld());
            worstStretch = std::max(worstStretch, std::abs(d - length));
            leftmost = std::min(leftmost, lamp->GetTransform().Position().x - hook->GetTransform().Position().x);
            rightmost = std::max(rightmost, lamp->GetTransform().Position().x - hook->GetTransform().Position().x);
        }
    };
    run(3);
    EXPECT_NEAR(lamp->RopeLength(), length, 1e-6f) << "measured once";
    EXPECT_LT(leftmost, -0.2f) << "swung to the other side";
    EXPECT_LE(rightmost, 0.3f + 1e-3f) << "never higher than it was let go";

    // A blast from the left of the lamp, then the hook itself moves: the rope stays as long as it was.
    const float vx = lamp->Velocity().x;
    lamp->AddExplosionForce(1, lamp->GetTransform().Position() + Vector3(-0.2f, 0, 0), 0.5f, 0, ForceMode::Impulse);
    // 1 * (1 - d / 0.5) / 0.5 kg with d from 0.15 (the face) down to 0.129 (a corner of the tilted lamp).
    EXPECT_GT(lamp->Velocity().x - vx, 1.4f - 1e-3f);
    // A distance of 0.15 gives 1.4 and 0.129 gives about 1.48, so the upper bound leaves room for
    // the tilt.
    EXPECT_LT(lamp->Velocity().x - vx, 1.49f);
    run(1);
    hook->GetTransform().SetPosition({1, 2, 0});
    run(2);
    EXPECT_LT(worstStretch, 1e-4f);
    EXPECT_LT(lamp->GetTransform().Position().y, 2.0f) << "hangs below the hook";
}
