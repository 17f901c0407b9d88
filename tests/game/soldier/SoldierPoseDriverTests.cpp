#include "content/meshes/SoldierModel.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/gfx/MeshRenderer.h"
#include "game/shared/SoldierAnimation.h"
#include "game/soldier/SoldierAnimatorGraph.h"
#include "game/soldier/SoldierPoseDriver.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace Vorlo {
namespace {

using engine::Vector3;
using Root::Durak::SoldierAnimation;
namespace T = SoldierTimings;

constexpr float FRAME = 1.0f / 60.0f;

int FramesFor(float seconds) {
    return int(std::lround(seconds / FRAME));
}

// Where the parts a player watches are: both wrists and the skull base, in the soldier's own space.
struct Marks {
    Vector3 leftHand, rightHand, head;
};

float Apart(const Marks& a, const Marks& b) {
    return std::max(
        {glm::length(a.leftHand - b.leftHand), glm::length(a.rightHand - b.rightHand), glm::length(a.head - b.head)});
}

float HandsApart(const Marks& a, const Marks& b) {
    return std::max(glm::length(a.leftHand - b.leftHand), glm::length(a.rightHand - b.rightHand));
}

class SoldierPoseDriverTest : public testing_support::EngineTest {
protected:
    SoldierPoseDriverTest() {
        soldier = content::BuildAnimatedSoldier(scene(), nullptr);
        Frames(1);
    }

    engine::Animator& Animator() { return *soldier.animator; }
    const SoldierJoints& Joints() const { return soldier.joints; }
    Vector3 Local(const engine::Transform* t) const {
        return soldier.joints.root->InverseTransformPoint(t->Position());
    }
    Marks Sample() const { return {Local(Joints().leftWrist), Local(Joints().rightWrist), Local(Joints().head)}; }

    // Into one of his resting poses, and long enough there for its settling motion to be over.
    void SettleIn(const char* turnBool) {
        Animator().SetBool(SoldierAnimation::PLAYER_TURN, false);
        Animator().SetBool(SoldierAnimation::ENEMY_TURN, false);
        Animator().SetBool(turnBool, true);
        Frames(FramesFor(T::TURN_LENGTH + 0.5f));
    }

    // The lowest point of the whole figure (the seat left out), in the root's space.
    float LowestPoint() const {
        std::vector<engine::MeshRenderer*> renderers;
        soldier.joints.hips->Object().GetComponentsInChildren(renderers);
        float lowest = std::numeric_limits<float>::max();
        for (const engine::MeshRenderer* r : renderers) {
            const engine::Transform& t = r->GetTransform();
            for (const engine::Vertex& v : r->mesh->Data().vertices)
                lowest = std::min(lowest, soldier.joints.root->InverseTransformPoint(t.TransformPoint(v.position)).y);
        }
        return lowest;
    }

    bool AllJointsFinite() const {
        for (const engine::Transform* j : Joints().Joints()) {
            const engine::Quaternion q = j->LocalRotation();
            const Vector3 p = j->Position();
            for (float f : {q.w, q.x, q.y, q.z, p.x, p.y, p.z})
                if (!std::isfinite(f)) return false;
            if (std::abs(glm::length(q) - 1.0f) > 1e-3f) return false;
        }
        return true;
    }

    content::AnimatedSoldier soldier;
};

TEST_F(SoldierPoseDriverTest, EveryNameTheMatchUsesIsInTheGraph) {
    engine::LogCapture log;
    for (const char* state : {SoldierAnimation::LAY_CARD, SoldierAnimation::SWEEP_TABLE, SoldierAnimation::BEATEN_PILE,
                              SoldierAnimation::KNIFE_TAP}) {
        ASSERT_NE(Animator().FindState(state), nullptr) << state;
        Animator().Play(state);
        EXPECT_TRUE(Animator().IsInState(state)) << state;
    }
    Animator().SetBool(SoldierAnimation::PLAYER_TURN, true);
    Animator().SetBool(SoldierAnimation::ENEMY_TURN, false);
    Animator().SetTrigger(SoldierAnimation::IS_DEAD);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    EXPECT_TRUE(Animator().GetBool(SoldierAnimation::PLAYER_TURN));
}

TEST_F(SoldierPoseDriverTest, TheTurnBoolsMoveHimBetweenHisRestingPoses) {
    EXPECT_TRUE(Animator().IsInState(SoldierStates::IDLE));
    SettleIn(SoldierAnimation::PLAYER_TURN);
    EXPECT_TRUE(Animator().IsInState(SoldierStates::WAIT_FOR_PLAYER));
    const Marks watching = Sample();
    SettleIn(SoldierAnimation::ENEMY_TURN);
    EXPECT_TRUE(Animator().IsInState(SoldierStates::OWN_TURN));
    const Marks poring = Sample();
    // The match sets "EnemyTurn" back to false after its wait; he keeps poring over his cards.
    Animator().SetBool(SoldierAnimation::ENEMY_TURN, false);
    Frames(30);
    EXPECT_TRUE(Animator().IsInState(SoldierStates::OWN_TURN));
    // Leaning in over his cards brings his head well forward and down from where he sat back to watch,
    // while his hands stay on the row of cards.
    EXPECT_GT(poring.head.z - watching.head.z, 0.08f);
    EXPECT_LT(poring.head.y, watching.head.y - 0.01f);
    EXPECT_LT(glm::length(poring.leftHand - watching.leftHand), 0.03f);
    EXPECT_LT(glm::length(poring.rightHand - watching.rightHand), 0.03f);
}

TEST_F(SoldierPoseDriverTest, EachCardMoveLeavesHisPoseAndComesBackWithinItsLength) {
    struct Case {
        const char* state;
        const char* startBool; // the turn the match is in when it plays the move
        float length;
    };
    const Case cases[] = {
        {SoldierAnimation::LAY_CARD, SoldierAnimation::ENEMY_TURN, T::LAY_CARD_LENGTH},
        {SoldierAnimation::SWEEP_TABLE, SoldierAnimation::ENEMY_TURN, T::SWEEP_LENGTH},
        {SoldierAnimation::BEATEN_PILE, SoldierAnimation::ENEMY_TURN, T::BEATEN_PILE_LENGTH},
        {SoldierAnimation::KNIFE_TAP, SoldierAnimation::PLAYER_TURN, T::KNIFE_LENGTH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        SettleIn(c.startBool);
        const Marks before = Sample();
        Animator().Play(c.state);
        float farthest = 0, farthestAt = 0, t = 0;
        while (Animator().IsInState(c.state) && t < c.length + 1.0f) {
            Frames(1);
            t += FRAME;
            const float apart = HandsApart(Sample(), before);
            if (apart > farthest) farthest = apart, farthestAt = t;
        }
        // A clear reach out over the table, at its widest in the middle of the move, not at either end...
        EXPECT_GT(farthest, 0.18f);
        EXPECT_GT(farthestAt, 0.15f * c.length);
        EXPECT_LT(farthestAt, 0.85f * c.length);
        // ...that lasts as long as the match waits for it and ends with his hands back on his cards.
        EXPECT_NEAR(t, c.length, 2.5f * FRAME);
        EXPECT_TRUE(Animator().IsInState(SoldierStates::OWN_TURN) ||
                    Animator().IsInState(SoldierStates::WAIT_FOR_PLAYER));
        EXPECT_LT(HandsApart(Sample(), before), 0.03f);
    }
}

TEST_F(SoldierPoseDriverTest, ACardMoveIsSeenToItsEndWhenTheMatchChangesTurnsDuringIt) {
    SettleIn(SoldierAnimation::ENEMY_TURN);
    Animator().SetBool(SoldierAnimation::ENEMY_TURN, false);
    // The round goes to the pile; 0.4 s in, the match hands the turn to the player.
    Animator().Play(SoldierAnimation::BEATEN_PILE);
    Frames(FramesFor(0.4f));
    Animator().SetBool(SoldierAnimation::PLAYER_TURN, true);
    Frames(FramesFor(T::BEATEN_PILE_LENGTH - 0.4f) - 2);
    EXPECT_TRUE(Animator().IsInState(SoldierAnimation::BEATEN_PILE));
    Frames(3);
    EXPECT_TRUE(Animator().IsInState(SoldierStates::WAIT_FOR_PLAYER));
}

TEST_F(SoldierPoseDriverTest, IsDeadEndsWithHimLyingOnTheFloorForGood) {
    SettleIn(SoldierAnimation::PLAYER_TURN);
    Animator().SetTrigger(SoldierAnimation::IS_DEAD);
    Frames(FramesFor(T::DIE_LENGTH + 0.1f));
    EXPECT_TRUE(soldier.pose->IsDown());
    const Vector3 chest = Local(Joints().chest), head = Local(Joints().head), hips = Local(Joints().hips);
    EXPECT_LT(chest.y, 0.35f);
    EXPECT_LT(head.y, 0.35f);
    EXPECT_GT(std::abs(hips.x), 0.3f); // off the crate, beside it
    EXPECT_GT(LowestPoint(), -0.04f);  // lying on the floor, not sunk into it
    EXPECT_LT(LowestPoint(), 0.03f);

    // Nothing the match does afterwards gets him up: he does not breathe, play or turn his head.
    const Marks lying = Sample();
    Frames(FramesFor(5.0f));
    Animator().SetBool(SoldierAnimation::PLAYER_TURN, false);
    Animator().SetBool(SoldierAnimation::ENEMY_TURN, true);
    Frames(FramesFor(2.0f));
    Animator().Play(SoldierAnimation::LAY_CARD);
    soldier.pose->Flinch(1.0f);
    Frames(FramesFor(1.0f));
    Animator().SetTrigger(SoldierAnimation::IS_DEAD);
    Frames(FramesFor(3.0f));
    EXPECT_LT(Apart(Sample(), lying), 1e-3f);
}

TEST_F(SoldierPoseDriverTest, BreathingRepeatsEveryBreath) {
    Frames(FramesFor(1.0f));
    auto chest = [&] { return Joints().chest->LocalRotation(); };
    auto degreesApart = [](engine::Quaternion a, engine::Quaternion b) {
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
    };
    const engine::Quaternion start = chest();
    Frames(FramesFor(T::BREATH_PERIOD * 0.5f));
    const engine::Quaternion half = chest();
    Frames(FramesFor(T::BREATH_PERIOD * 0.5f));
    const engine::Quaternion whole = chest();
    Frames(FramesFor(T::BREATH_PERIOD * 7));
    const engine::Quaternion eightBreaths = chest();
    EXPECT_GT(degreesApart(start, half), 0.5f);
    EXPECT_LT(degreesApart(start, whole), 0.05f);
    EXPECT_LT(degreesApart(start, eightBreaths), 0.05f);
}

TEST_F(SoldierPoseDriverTest, AFlinchDucksHisHeadAndPassesOff) {
    SettleIn(SoldierAnimation::PLAYER_TURN);
    const Vector3 before = Local(Joints().head);
    soldier.pose->Flinch(1.0f);
    Frames(FramesFor(0.15f));
    const Vector3 ducked = Local(Joints().head);
    EXPECT_LT(ducked.y, before.y - 0.01f);
    EXPECT_GT(glm::length(ducked - before), 0.05f);
    Frames(FramesFor(T::BREATH_PERIOD - 0.15f)); // a whole breath later he sits as before
    EXPECT_LT(glm::length(Local(Joints().head) - before), 0.006f);
}

// Long random runs through every state, with the spots he reaches for set sensibly, out of reach, onto
// his own shoulder or to nonsense: every joint stays a finite rotation all the way.
TEST_F(SoldierPoseDriverTest, NoJointGoesNonFiniteOverALongRun) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vector3 spots[] = {
        {0.0f, 0.79f, 0.60f}, {0.0f, 0.8f, 5.0f}, {0.2f, 1.07f, 0.0f}, {nan, 0.8f, 0.5f}, {0.0f, -3.0f, 0.0f}};
    const char* moves[] = {SoldierAnimation::LAY_CARD, SoldierAnimation::SWEEP_TABLE, SoldierAnimation::BEATEN_PILE,
                           SoldierAnimation::KNIFE_TAP};
    std::mt19937 random(7);
    for (const Vector3& spot : spots) {
        SCOPED_TRACE(testing::Message() << spot.x << ", " << spot.y << ", " << spot.z);
        SoldierPoseDriver& pose = *soldier.pose;
        pose.laySpot = pose.knifeSpot = pose.pileSpot = pose.cardRowCentre = spot;
        bool finite = true;
        for (int frame = 0; frame < 60 * 120 && finite; ++frame) {
            switch (random() % 90) {
            case 0:
                Animator().Play(moves[random() % 4], float(random() % 100) / 100.0f);
                break;
            case 1:
                Animator().SetBool(SoldierAnimation::PLAYER_TURN, random() % 2);
                break;
            case 2:
                Animator().SetBool(SoldierAnimation::ENEMY_TURN, random() % 2);
                break;
            case 3:
                pose.Flinch(float(random() % 300) / 100.0f);
                break;
            case 4:
                Animator().speed = float(random() % 300) / 100.0f;
                break;
            default:
                break;
            }
            Frames(1);
            finite = AllJointsFinite();
        }
        EXPECT_TRUE(finite);
    }
    Animator().SetTrigger(SoldierAnimation::IS_DEAD);
    Frames(FramesFor(30.0f));
    EXPECT_TRUE(AllJointsFinite());
}

} // namespace
} // namespace Vorlo
