#include "content/meshes/SoldierModel.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/gfx/MeshRenderer.h"
#include "game/shared/CardRow.h"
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
using Root::Durak::CardRow;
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
        soldier.pose->poseWithoutGraphics = true; // the null backend draws nothing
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

    // Lays `count` cards out in his row as the opponent's hand does: the cards at the row's centres, turned
    // like its anchor, and the row told about them.
    void LayRow(int count) {
        for (engine::SceneObject* card : cards)
            Destroy(card);
        cards.clear();
        const engine::Transform& anchor = *soldier.joints.cardRow;
        CardRow& row = Row();
        for (int i = 0; i < count; ++i) {
            engine::SceneObject* card = Make("Card");
            card->GetTransform().SetPositionAndRotation(anchor.TransformPoint(row.Centre(i)), anchor.Rotation());
            cards.push_back(card);
        }
        row.Lay(cards);
    }
    CardRow& Row() const { return *soldier.joints.cardRow->Object().GetComponent<CardRow>(); }
    // A point in the world, in a hand's own frame (its wrist's).
    Vector3 InHand(bool right, const Vector3& world) const {
        return (right ? Joints().rightWrist : Joints().leftWrist)->InverseTransformPoint(world);
    }
    static bool InsideTheMitten(const Vector3& p, float slack = 0.0f) {
        return std::abs(p.x) <= SoldierHand::HALF_THICKNESS + slack &&
               std::abs(p.y - SoldierHand::CENTRE_Y) <= SoldierHand::LENGTH * 0.5f + slack &&
               std::abs(p.z - SoldierHand::CENTRE_Z) <= SoldierHand::DEPTH * 0.5f + slack;
    }
    // Points spread through both mittens and along both forearms, in world space.
    std::vector<Vector3> HandAndForearmPoints() const {
        std::vector<Vector3> points;
        for (const engine::Transform* wrist : {Joints().leftWrist, Joints().rightWrist}) {
            for (int i = 0; i <= 2; ++i)
                for (int j = 0; j <= 4; ++j)
                    for (int k = 0; k <= 4; ++k)
                        points.push_back(wrist->TransformPoint(
                            {SoldierHand::HALF_THICKNESS * (float(i) - 1.0f),
                             SoldierHand::CENTRE_Y + SoldierHand::LENGTH * (float(j) / 4.0f - 0.5f),
                             SoldierHand::CENTRE_Z + SoldierHand::DEPTH * (float(k) / 4.0f - 0.5f)}));
            const Vector3 elbow = wrist->Parent()->Position(), at = wrist->Position();
            for (int i = 0; i <= 10; ++i)
                points.push_back(elbow + (at - elbow) * (float(i) / 10.0f));
        }
        return points;
    }
    // The first card of the row that a point passes through: within 3 mm of its face, and more than 12 mm
    // inside its edges (a hand holding the row's end takes its outer edge into the mitten). -1: none.
    int CardPassedThrough(const Vector3& world) const {
        const engine::Transform& anchor = *soldier.joints.cardRow;
        for (int i = 0; i < Row().Count(); ++i) {
            const Vector3 local = glm::inverse(anchor.Rotation()) * (world - anchor.TransformPoint(Row().Centre(i)));
            if (std::abs(local.z) < 0.003f && std::abs(local.x) < 0.0315f - 0.012f &&
                std::abs(local.y) < 0.044f - 0.012f)
                return i;
        }
        return -1;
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
    std::vector<engine::SceneObject*> cards;
};

// Whatever the row's length, in each of his resting poses his hands hold its two ends: the outer edge of
// each end card is inside the mitten, the card's middle is not. A row longer than his arms reach (ten cards
// and more) he holds at its near end and as far along it as he reaches. One or two cards he holds in his
// right hand alone; with no cards his hands lie palm down on the table.
TEST_F(SoldierPoseDriverTest, HisHandsHoldTheEndsOfTheRowWhateverItsLength) {
    const engine::Transform& anchor = *soldier.joints.cardRow;
    for (const int count : {6, 1, 2, 3, 8, 10, 14, 0, 4}) {
        LayRow(count);
        for (const char* turn : {SoldierAnimation::PLAYER_TURN, SoldierAnimation::ENEMY_TURN}) {
            SCOPED_TRACE(testing::Message() << count << " cards, " << turn);
            SettleIn(turn);
            const auto onTheTable = [&](const engine::Transform* wrist) {
                const Vector3 middle =
                    Local(wrist) + (wrist->TransformPoint({0, SoldierHand::CENTRE_Y, 0}) - wrist->Position());
                EXPECT_NEAR(middle.y, soldier.pose->laySpot.y + 0.01f, 0.02f) << "on the table";
                EXPECT_GT(std::abs(glm::dot(wrist->Right(), Vector3(0, 1, 0))), 0.9f) << "palm down";
            };
            if (count == 0) {
                onTheTable(Joints().leftWrist);
                onTheTable(Joints().rightWrist);
                continue;
            }
            // The end cards' outer edges, at his left and at his right.
            const Vector3 first = anchor.TransformPoint(Row().Centre(0));
            const Vector3 last = anchor.TransformPoint(Row().Centre(count - 1));
            const Vector3 along = count > 1 ? glm::normalize(first - last) : anchor.Right() * -1.0f; // to his right
            const Vector3 rightEdge = first + along * 0.0315f, leftEdge = last - along * 0.0315f;
            EXPECT_TRUE(InsideTheMitten(InHand(true, rightEdge))) << "right hand on the row's first card";
            EXPECT_FALSE(InsideTheMitten(InHand(true, first), 0.005f)) << "not over its middle";
            if (count <= 2) {
                onTheTable(Joints().leftWrist); // one or two cards lie at his right: he holds them in his right
            } else if (count <= 8) {
                EXPECT_TRUE(InsideTheMitten(InHand(false, leftEdge))) << "left hand on the row's last card";
                EXPECT_FALSE(InsideTheMitten(InHand(false, last), 0.005f)) << "not over its middle";
            } else {
                // Somewhere along the row, between its middle and its far end, holding it from below.
                const Vector3 hand =
                    Joints().leftWrist->TransformPoint({0, SoldierHand::CENTRE_Y, SoldierHand::CENTRE_Z});
                const float fromEnd = glm::dot(hand - last, along), length = glm::length(first - last);
                EXPECT_GE(fromEnd, -0.05f);
                EXPECT_LE(fromEnd, 0.5f * length);
                const Vector3 bottomEdge = last + along * fromEnd - anchor.Up() * 0.044f;
                EXPECT_TRUE(InsideTheMitten(InHand(false, bottomEdge), 0.005f)) << "under the row";
            }
        }
    }
}

// Reaching out to lay a card, sweeping the table, waving a round off and knocking for the knife, his hands
// leave the row and come back to it without passing through any card of it.
TEST_F(SoldierPoseDriverTest, HisHandsNeverPassThroughTheCardsOfHisRow) {
    soldier.pose->laySpot = {0.0f, 0.764f, 0.6f}; // as the gameplay scene sets them
    soldier.pose->pileSpot = {0.42f, 0.764f, 0.6f};
    const char* moves[] = {SoldierAnimation::LAY_CARD, SoldierAnimation::SWEEP_TABLE, SoldierAnimation::BEATEN_PILE,
                           SoldierAnimation::KNIFE_TAP};
    for (const int count : {6, 2, 10})
        for (const char* move : moves) {
            SCOPED_TRACE(testing::Message() << count << " cards, " << move);
            LayRow(count);
            SettleIn(move == SoldierAnimation::KNIFE_TAP ? SoldierAnimation::PLAYER_TURN
                                                         : SoldierAnimation::ENEMY_TURN);
            Animator().Play(move);
            int passed = 0, frame = 0;
            for (; frame < FramesFor(2.0f); ++frame) {
                for (const Vector3& p : HandAndForearmPoints())
                    if (CardPassedThrough(p) >= 0) ++passed;
                Frames(1);
            }
            EXPECT_EQ(passed, 0);
        }
}

// The storm lantern stands at his right: whatever he does, his sleeves and hands go round it.
TEST_F(SoldierPoseDriverTest, HisSleevesKeepClearOfTheLantern) {
    const Vector3 lantern{0.46f, 0.76f, 0.36f}; // where it stands in the gameplay scene, in his space
    const float radius = 0.08f, height = 0.3f;
    soldier.pose->keepClear = {{lantern, radius, height}};
    soldier.pose->laySpot = {0.0f, 0.764f, 0.6f};
    soldier.pose->pileSpot = {0.42f, 0.764f, 0.6f};
    const auto segmentToAxis = [&](const Vector3& a, const Vector3& b) {
        float least = 1e9f;
        for (int i = 0; i <= 20; ++i) {
            const Vector3 p = a + (b - a) * (float(i) / 20.0f);
            const float along = std::clamp(p.y - lantern.y, 0.0f, height);
            least = std::min(least, glm::length(p - (lantern + Vector3(0, along, 0))));
        }
        return least;
    };
    const char* moves[] = {SoldierAnimation::BEATEN_PILE, SoldierAnimation::LAY_CARD, SoldierAnimation::SWEEP_TABLE};
    for (const int count : {6, 10, 16}) {
        LayRow(count);
        SettleIn(SoldierAnimation::ENEMY_TURN);
        for (const char* move : moves) {
            SCOPED_TRACE(testing::Message() << count << " cards, " << move);
            Animator().Play(move);
            float closest = 1e9f;
            for (int frame = 0; frame < FramesFor(2.0f); ++frame) {
                Frames(1);
                for (const bool right : {false, true}) {
                    const SoldierJoints& j = Joints();
                    const engine::Transform* w = right ? j.rightWrist : j.leftWrist;
                    const Vector3 s = Local(right ? j.rightShoulder : j.leftShoulder), e = Local(w->Parent()),
                                  h = Local(w),
                                  tip = soldier.joints.root->InverseTransformPoint(
                                      w->TransformPoint({0, -SoldierHand::LENGTH, 0}));
                    closest = std::min({closest, segmentToAxis(s, e), segmentToAxis(e, h), segmentToAxis(h, tip)});
                }
            }
            EXPECT_GT(closest, radius + 0.045f) << "a sleeve or a hand through the lantern";
        }
    }
}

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
        pose.laySpot = pose.knifeSpot = pose.pileSpot = spot;
        if (std::isfinite(spot.x)) soldier.joints.cardRow->SetLocalPosition(spot); // the row there too
        LayRow(int(random() % 20));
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
