#include "game/soldier/SoldierPoseDriver.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/shared/SoldierAnimation.h"
#include "game/soldier/SoldierAnimatorGraph.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <string_view>

namespace Vorlo {
namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using Root::Durak::SoldierAnimation;

constexpr float TAU = 2.0f * std::numbers::pi_v<float>;

// Each motion ends back in the pose of his own turn exactly when its state ends.
constexpr float LAY_CARD_END = SoldierTimings::LAY_CARD_LENGTH;
constexpr float SWEEP_END = SoldierTimings::SWEEP_LENGTH;
constexpr float BEATEN_PILE_END = SoldierTimings::BEATEN_PILE_LENGTH;
constexpr float KNIFE_END = SoldierTimings::KNIFE_LENGTH;
constexpr float KNIFE_FIRST_KNOCK = SoldierTimings::KNIFE_KNOCK;
constexpr float KNIFE_SECOND_KNOCK = SoldierTimings::KNIFE_KNOCK + 0.2f;
constexpr float DIE_END = SoldierTimings::DIE_LENGTH;

enum class Ease : std::uint8_t { InOut, Out, In, Linear };

float Shape(Ease ease, float t) {
    switch (ease) {
    case Ease::Out:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::In:
        return t * t;
    case Ease::Linear:
        return t;
    case Ease::InOut:
        break;
    }
    return t * t * (3.0f - 2.0f * t);
}

// One moment of a motion, relative to the seated rest pose. Angles are degrees: x pitches forward (a
// body leans in, a head looks down, an arm swings forward... with a minus sign for arms and knees, which
// hang down), y turns to his right, z tips to his left. A left-side limb takes the same numbers as the
// right one and is mirrored, so y turns both limbs outward and z swings both away from the body.
struct Key {
    float time{0};
    Ease ease{Ease::InOut}; // how the motion arrives here from the key before
    Vector3 hips{0};        // offset of the pelvis, metres in the root's space
    Vector3 hipsTurn{0};
    Vector3 spine{0}, chest{0}, neck{0}, head{0};
    Vector3 leftHand{0}, rightHand{0}; // reaching arms: wrist targets in the root's space
    Vector3 leftPole{-0.6f, -0.5f, -0.6f}, rightPole{0.6f, -0.5f, -0.6f}; // where the elbows point
    float leftTwist{0}, rightTwist{0};                                    // forearm roll; 90 turns the palm down
    Vector3 leftWrist{0}, rightWrist{0};
    Vector3 leftArm{0}, rightArm{0}, leftElbow{0}, rightElbow{0}; // limp arms: joint angles
    Vector3 leftThigh{0}, rightThigh{0}, leftKnee{0}, rightKnee{0};
};

Key Mix(const Key& a, const Key& b, float t) {
    Key k = b;
    auto mix = [t](const Vector3& x, const Vector3& y) { return x + (y - x) * t; };
    k.hips = mix(a.hips, b.hips), k.hipsTurn = mix(a.hipsTurn, b.hipsTurn);
    k.spine = mix(a.spine, b.spine), k.chest = mix(a.chest, b.chest);
    k.neck = mix(a.neck, b.neck), k.head = mix(a.head, b.head);
    k.leftHand = mix(a.leftHand, b.leftHand), k.rightHand = mix(a.rightHand, b.rightHand);
    k.leftPole = mix(a.leftPole, b.leftPole), k.rightPole = mix(a.rightPole, b.rightPole);
    k.leftTwist = a.leftTwist + (b.leftTwist - a.leftTwist) * t;
    k.rightTwist = a.rightTwist + (b.rightTwist - a.rightTwist) * t;
    k.leftWrist = mix(a.leftWrist, b.leftWrist), k.rightWrist = mix(a.rightWrist, b.rightWrist);
    k.leftArm = mix(a.leftArm, b.leftArm), k.rightArm = mix(a.rightArm, b.rightArm);
    k.leftElbow = mix(a.leftElbow, b.leftElbow), k.rightElbow = mix(a.rightElbow, b.rightElbow);
    k.leftThigh = mix(a.leftThigh, b.leftThigh), k.rightThigh = mix(a.rightThigh, b.rightThigh);
    k.leftKnee = mix(a.leftKnee, b.leftKnee), k.rightKnee = mix(a.rightKnee, b.rightKnee);
    return k;
}

// The same moment done with the other hand: left and right swapped, his left-right axis flipped.
Key Mirrored(const Key& k) {
    auto flipTurn = [](const Vector3& e) { return Vector3(e.x, -e.y, -e.z); };
    auto flipPoint = [](const Vector3& p) { return Vector3(-p.x, p.y, p.z); };
    Key m = k;
    m.hips = flipPoint(k.hips), m.hipsTurn = flipTurn(k.hipsTurn);
    m.spine = flipTurn(k.spine), m.chest = flipTurn(k.chest), m.neck = flipTurn(k.neck), m.head = flipTurn(k.head);
    m.leftHand = flipPoint(k.rightHand), m.rightHand = flipPoint(k.leftHand);
    m.leftPole = flipPoint(k.rightPole), m.rightPole = flipPoint(k.leftPole);
    std::swap(m.leftTwist, m.rightTwist);
    std::swap(m.leftWrist, m.rightWrist);
    std::swap(m.leftArm, m.rightArm);
    std::swap(m.leftElbow, m.rightElbow);
    std::swap(m.leftThigh, m.rightThigh);
    std::swap(m.leftKnee, m.rightKnee);
    return m;
}

// A motion: keys in time order, held at the last one. Small and fixed in size, so evaluating one every
// frame allocates nothing.
struct Motion {
    static constexpr int MAX_KEYS = 8;
    std::array<Key, MAX_KEYS> keys{};
    int count{0};
    bool limp{false}; // the arms hang from their joint angles instead of reaching for hand targets
    float breath{1};  // share of the breathing
    float sway{1};    // share of the slow look about

    void Add(const Key& key, float time, Ease ease = Ease::InOut) {
        assert(count < MAX_KEYS);
        keys[std::size_t(count)] = key;
        keys[std::size_t(count)].time = time;
        keys[std::size_t(count)].ease = ease;
        ++count;
    }
    [[nodiscard]] Key Sample(float t) const {
        assert(count > 0);
        if (t <= keys[0].time) return keys[0];
        for (int i = 1; i < count; ++i) {
            const Key& b = keys[std::size_t(i)];
            if (t >= b.time) continue;
            const Key& a = keys[std::size_t(i - 1)];
            const float span = b.time - a.time;
            return Mix(a, b, Shape(b.ease, span > 0 ? (t - a.time) / span : 1.0f));
        }
        return keys[std::size_t(count - 1)];
    }
};

Motion Mirrored(Motion m) {
    for (int i = 0; i < m.count; ++i)
        m.keys[std::size_t(i)] = Mirrored(m.keys[std::size_t(i)]);
    return m;
}

// Where his hands go, with every spot made safe to reach.
struct Spots {
    Vector3 row, lay, knife, pile;
};

Spots MirroredSpots(Spots s) {
    for (Vector3* p : {&s.row, &s.lay, &s.knife, &s.pile})
        p->x = -p->x;
    return s;
}

Vector3 Reachable(Vector3 spot, const Vector3& fallback, float reach) {
    if (!std::isfinite(spot.x) || !std::isfinite(spot.y) || !std::isfinite(spot.z)) spot = fallback;
    spot.y = std::clamp(spot.y, 0.55f, 1.35f);
    // Measured from a point in front of his chest, along the floor.
    const float z0 = 0.05f;
    const float along = std::hypot(spot.x, spot.z - z0);
    if (along > reach) {
        const float k = reach / along;
        spot.x *= k;
        spot.z = z0 + (spot.z - z0) * k;
    }
    return spot;
}

// Degrees to turn towards a spot on the table, from straight ahead.
float YawTowards(const Vector3& spot) {
    return glm::degrees(std::atan2(spot.x, std::max(spot.z, 0.05f)));
}

// ---- the poses he rests in ----

Key Holding(const Spots& s) {
    Key k;
    k.spine = {4, 0, 0}, k.chest = {2, 0, 0}, k.neck = {4, 0, 0}, k.head = {8, 0, 0};
    // Both hands at the ends of the row, gripping its edges.
    k.leftHand = s.row + Vector3(-0.235f, -0.04f, -0.02f);
    k.rightHand = s.row + Vector3(0.235f, -0.04f, -0.02f);
    k.leftWrist = k.rightWrist = {8, 0, 0};
    return k;
}

// The player's turn: he sits back, elbows in, and lifts his eyes to the player's hand across the table.
Key Watching(const Spots& s) {
    Key k = Holding(s);
    k.spine = {-5, 0, 0}, k.chest = {-3, 0, 0}, k.neck = {0, 0, 0}, k.head = {4, 0, 0};
    k.leftPole = {-0.3f, -0.9f, -0.2f}, k.rightPole = {0.3f, -0.9f, -0.2f};
    return k;
}

// His own turn: hunched over the row of cards, elbows out, looking down at them.
Key Poring(const Spots& s) {
    Key k = Holding(s);
    k.spine = {10, 0, 0}, k.chest = {5, 0, 0}, k.neck = {4, 0, 0}, k.head = {8, 0, 0};
    k.leftPole = {-0.9f, -0.3f, -0.3f}, k.rightPole = {0.9f, -0.3f, -0.3f};
    return k;
}

// ---- the motions, one per state ----

Motion Resting(const Key& pose) {
    Motion m;
    m.Add(pose, 0);
    return m;
}

Motion WaitForPlayer(const Spots& s) {
    Motion m;
    m.Add(Holding(s), 0);
    m.Add(Watching(s), 0.9f);
    return m;
}

Motion OwnTurn(const Spots& s) {
    Motion m;
    const Key poring = Poring(s);
    m.Add(Holding(s), 0);
    m.Add(poring, 0.7f);
    // His right hand runs along the row, picking the card to play, and comes back.
    m.Add(poring, 0.8f);
    Key choosing = poring;
    choosing.rightHand = s.row + Vector3(0.05f, 0.0f, -0.045f);
    choosing.head = {12, 6, 0};
    m.Add(choosing, 1.15f);
    m.Add(poring, 1.5f);
    m.sway = 0.6f;
    return m;
}

Motion LayCard(const Spots& s) {
    Motion m;
    const Key poring = Poring(s);
    m.Add(poring, 0);
    Key lift = poring; // draws a card out of the row
    lift.spine = {15, 0, 0};
    lift.rightHand = s.row + Vector3(0.10f, 0.05f, 0.0f);
    m.Add(lift, 0.18f, Ease::Out);
    Key reach = poring; // carries it out over the table as it flies there
    reach.spine = {20, YawTowards(s.lay) * 0.3f, 0}, reach.chest = {8, YawTowards(s.lay) * 0.3f, 0};
    reach.head = {8, YawTowards(s.lay) * 0.4f, 0}; // eyes down, face still towards the player
    reach.rightHand = s.lay + Vector3(0, 0.07f, -0.03f);
    reach.rightTwist = 90, reach.rightPole = {0.9f, -0.2f, -0.5f}, reach.rightWrist = {10, 0, 0};
    m.Add(reach, 0.72f);
    Key press = reach; // and presses it down on the cloth
    press.rightHand = s.lay + Vector3(0, 0.015f, 0);
    m.Add(press, 0.92f, Ease::In);
    Key release = reach;
    release.rightHand = s.lay + Vector3(0, 0.06f, -0.06f);
    m.Add(release, 1.05f, Ease::Out);
    m.Add(poring, LAY_CARD_END);
    m.breath = 0.5f, m.sway = 0;
    return m;
}

Motion SweepTable(const Spots& s) {
    Motion m;
    const Key poring = Poring(s);
    m.Add(poring, 0);
    Key out = poring; // both arms out over the table, palms down
    out.spine = {18, 0, 0}, out.chest = {8, 0, 0}, out.head = {4, 0, 0};
    out.leftHand = s.lay + Vector3(-0.19f, 0.03f, 0.05f);
    out.rightHand = s.lay + Vector3(0.19f, 0.03f, 0.05f);
    out.leftTwist = out.rightTwist = 70;
    out.leftPole = {-1.0f, -0.2f, -0.3f}, out.rightPole = {1.0f, -0.2f, -0.3f};
    m.Add(out, 0.28f, Ease::Out);
    Key gather = out; // rakes the cards together and towards himself
    gather.spine = {16, 0, 0}, gather.head = {10, 0, 0};
    gather.leftHand = s.lay + Vector3(-0.07f, 0.03f, -0.24f);
    gather.rightHand = s.lay + Vector3(0.07f, 0.03f, -0.24f);
    gather.leftTwist = gather.rightTwist = 30;
    m.Add(gather, 0.58f);
    Key tidy = Holding(s); // up into the row, squaring it
    tidy.spine = {10, 0, 0}, tidy.head = {16, 0, 0};
    m.Add(tidy, 0.95f);
    m.Add(poring, SWEEP_END);
    m.breath = 0.5f, m.sway = 0;
    return m;
}

// With the pile on his right; on his left the motion is mirrored and done with the left hand.
Motion BeatenPile(const Spots& s) {
    if (s.pile.x < 0) return Mirrored(BeatenPile(MirroredSpots(s)));
    Motion m;
    const Key poring = Poring(s);
    m.Add(poring, 0);
    Key windUp = poring; // the hand leaves the row and draws back across the table
    windUp.spine = {12, -4, 0}, windUp.chest = {6, -6, 0}, windUp.head = {18, -6, 0};
    windUp.rightHand = (s.row + s.lay) * 0.5f + Vector3(-0.02f, 0.08f, 0.0f);
    windUp.rightTwist = 60;
    m.Add(windUp, 0.3f);
    const float toPile = YawTowards(s.pile);
    Key wave = poring; // the back of the hand sweeps the round off towards the pile
    wave.spine = {17, toPile * 0.25f, 0}, wave.chest = {8, toPile * 0.3f, 0};
    wave.head = {8, toPile * 0.4f, 0};
    wave.rightHand = s.pile + Vector3(0, 0.05f, -0.05f);
    wave.rightTwist = 100, wave.rightPole = {0.9f, -0.1f, -0.4f};
    m.Add(wave, 0.85f);
    Key flick = wave; // and a flick of the wrist: done with it
    flick.rightHand = s.pile + Vector3(0.06f, 0.13f, 0.04f);
    flick.rightWrist = {0, 0, 35};
    m.Add(flick, 1.05f, Ease::Out);
    m.Add(poring, BEATEN_PILE_END);
    m.breath = 0.5f, m.sway = 0;
    return m;
}

// With the knife on his right; on his left the motion is mirrored and done with the left hand.
Motion Knife(const Spots& s) {
    if (s.knife.x < 0) return Mirrored(Knife(MirroredSpots(s)));
    Motion m;
    m.Add(Watching(s), 0);
    const float toKnife = YawTowards(s.knife);
    Key over = Poring(s); // reaches over beside the knife, knuckles down
    over.spine = {20, toKnife * 0.3f, 0}, over.chest = {8, toKnife * 0.3f, 0};
    over.head = {8, toKnife * 0.5f, 0};
    over.rightHand = s.knife + Vector3(0, 0.10f, -0.04f);
    over.rightTwist = 90, over.rightPole = {0.9f, -0.3f, -0.4f};
    m.Add(over, 0.5f);
    Key raised = over;
    raised.rightHand = s.knife + Vector3(0, 0.16f, -0.05f);
    m.Add(raised, 0.82f, Ease::Out);
    Key knock = over; // two sharp knocks on the table
    knock.rightHand = s.knife + Vector3(0, 0.015f, 0);
    m.Add(knock, KNIFE_FIRST_KNOCK, Ease::In);
    Key bounce = over;
    bounce.rightHand = s.knife + Vector3(0, 0.08f, -0.02f);
    m.Add(bounce, 1.1f, Ease::Out);
    m.Add(knock, KNIFE_SECOND_KNOCK, Ease::In);
    m.Add(Poring(s), KNIFE_END);
    m.breath = 0.5f, m.sway = 0;
    return m;
}

// Struck: a jolt back, a slump forward, and a fall to his left off the crate onto the floor, where he lies
// on his side, legs drawn up, and stays.
Motion Die() {
    Motion m;
    m.limp = true;
    m.breath = 0, m.sway = 0;
    Key k;
    k.spine = {4, 0, 0}, k.head = {8, 0, 0};
    k.rightArm = {-35, 0, 8}, k.rightElbow = {-70, 0, 0};
    k.leftArm = k.rightArm, k.leftElbow = k.rightElbow;
    m.Add(k, 0);
    k.spine = {-10, 0, 0}, k.chest = {-8, 0, 0}, k.neck = {-10, 0, 0}, k.head = {-22, 0, 0};
    k.rightArm = {-50, 0, 22}, k.rightElbow = {-40, 0, 0};
    k.leftArm = {-45, 0, 18}, k.leftElbow = {-45, 0, 0};
    m.Add(k, 0.3f, Ease::Out);
    k.spine = {24, 0, 0}, k.chest = {14, 0, 0}, k.neck = {10, 0, 0}, k.head = {16, 0, 0};
    k.hips = {0, -0.01f, 0.01f};
    k.rightArm = {-12, 0, 5}, k.rightElbow = {-20, 0, 0};
    k.leftArm = {-12, 0, 5}, k.leftElbow = {-20, 0, 0};
    m.Add(k, 0.85f);
    k.hipsTurn = {0, -8, 45}, k.hips = {-0.12f, -0.05f, 0.0f};
    k.spine = {18, 0, 0}, k.chest = {10, 0, 0}, k.head = {30, 0, 20};
    k.leftArm = {-40, 0, 40}, k.leftElbow = {-20, 0, 0}; // thrown out to catch the fall
    k.rightArm = {-20, 0, 10};
    k.leftKnee = {-10, 0, 0};
    m.Add(k, 1.45f, Ease::In);
    k.hipsTurn = {0, -15, 90}, k.hips = {-0.40f, -0.30f, -0.02f};
    k.spine = {8, 0, 0}, k.chest = {4, 0, 0}, k.neck = {6, 0, 0}, k.head = {10, 0, 25};
    k.leftArm = {-95, 0, -10}, k.leftElbow = {-10, 0, 0}; // the arm underneath, forward along the floor
    k.rightArm = {-35, 0, -25}, k.rightElbow = {-30, 0, 0};
    k.leftKnee = {-35, 0, 0}, k.rightThigh = {0, -10, 0}, k.rightKnee = {-20, 0, -20};
    m.Add(k, 1.8f, Ease::In);
    Key bounce = k;
    bounce.hips = {-0.41f, -0.27f, -0.02f}, bounce.hipsTurn = {0, -15, 86};
    m.Add(bounce, 1.95f, Ease::Out);
    k.hips = {-0.42f, -0.30f, -0.02f}, k.head = {6, 0, 32};
    m.Add(k, DIE_END);
    return m;
}

Motion MotionOf(std::string_view state, const Spots& s) {
    if (state == SoldierStates::WAIT_FOR_PLAYER) return WaitForPlayer(s);
    if (state == SoldierStates::OWN_TURN) return OwnTurn(s);
    if (state == SoldierAnimation::LAY_CARD) return LayCard(s);
    if (state == SoldierAnimation::SWEEP_TABLE) return SweepTable(s);
    if (state == SoldierAnimation::BEATEN_PILE) return BeatenPile(s);
    if (state == SoldierAnimation::KNIFE_TAP) return Knife(s);
    if (state == SoldierStates::DIE) return Die();
    return Resting(Holding(s)); // Idle, and any state a scene adds of its own
}

// ---- solving a key into joint rotations ----

Vector3 Side(const Vector3& degrees, bool left) {
    return left ? Vector3(degrees.x, -degrees.y, -degrees.z) : degrees;
}

Quaternion Turn(const Vector3& degrees) {
    return engine::EulerToQuaternion(degrees);
}

bool Finite(const Quaternion& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

// Any unit vector at right angles to `v`.
Vector3 Perpendicular(const Vector3& v) {
    const Vector3 other = std::abs(v.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    return glm::normalize(glm::cross(v, other));
}

// Two-bone reach: turns the shoulder and the elbow (from their rest rotations) so that the wrist lands on
// `target` with the elbow bent towards `pole` (world space). A target out of reach is met as nearly as
// the arm's length allows; one on the shoulder itself leaves the arm hanging folded.
void SolveArm(Transform& shoulder, Transform& elbow, const Transform& wrist, const Quaternion& shoulderRest,
              const Quaternion& elbowRest, const Vector3& target, const Vector3& pole, float twistDegrees) {
    shoulder.SetLocalRotation(shoulderRest);
    elbow.SetLocalRotation(elbowRest);
    const Vector3 s = shoulder.Position(), e0 = elbow.Position(), w0 = wrist.Position();
    const float upper = glm::length(e0 - s), fore = glm::length(w0 - e0);
    if (upper < 1e-5f || fore < 1e-5f) return;
    const Quaternion parent = shoulder.Parent() ? shoulder.Parent()->Rotation() : Quaternion(1, 0, 0, 0);

    const Vector3 toTarget = target - s;
    const float distance = glm::length(toTarget);
    const Vector3 down = glm::normalize(e0 - s); // the arm as it hangs at rest
    const Vector3 dir = distance > 1e-5f ? toTarget / distance : down;
    const float d = std::clamp(distance, std::abs(upper - fore) + 1e-3f, (upper + fore) * 0.999f);

    const float cosA = std::clamp((upper * upper + d * d - fore * fore) / (2.0f * upper * d), -1.0f, 1.0f);
    const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
    Vector3 bend = pole - dir * glm::dot(pole, dir);
    bend = glm::length(bend) > 1e-5f ? glm::normalize(bend) : Perpendicular(dir);
    const Vector3 elbowAt = s + dir * (upper * cosA) + bend * (upper * sinA);
    const Vector3 wristAt = s + dir * d;

    const Quaternion upperRest = parent * shoulderRest;
    const Quaternion upperWorld = glm::rotation(down, glm::normalize(elbowAt - s)) * upperRest;
    const Quaternion foreRest = upperWorld * elbowRest;
    const Vector3 foreAxisLocal = glm::normalize(wrist.LocalPosition());
    const Vector3 foreNow = foreRest * foreAxisLocal;
    Quaternion foreWorld = glm::rotation(glm::normalize(foreNow), glm::normalize(wristAt - elbowAt)) * foreRest;
    foreWorld = foreWorld * glm::angleAxis(glm::radians(twistDegrees), foreAxisLocal);

    const Quaternion shoulderLocal = glm::inverse(parent) * upperWorld;
    const Quaternion elbowLocal = glm::inverse(upperWorld) * foreWorld;
    if (Finite(shoulderLocal) && Finite(elbowLocal)) {
        shoulder.SetLocalRotation(shoulderLocal);
        elbow.SetLocalRotation(elbowLocal);
    }
}

float Envelope(float t) {
    return t < 0.12f ? t / 0.12f : std::exp(-(t - 0.12f) * 3.5f);
}

} // namespace

void SoldierPoseDriver::Validate(engine::Validation& v) const {
    v.Require(animator, "animator");
    if (!joints.Complete()) v.Fail("joints");
}

void SoldierPoseDriver::OnCreate() {
    if (!animator || !joints.Complete()) {
        engine::Log::Error("SoldierPoseDriver on '{}': needs its animator and every joint; the figure stays still",
                           Object().Name());
        return;
    }
    _rest = Capture();
    _current = _from = _rest;
    animator->poseDriver = [self = engine::Handle<SoldierPoseDriver>(this)](const engine::AnimatorState& state,
                                                                            float time) {
        if (SoldierPoseDriver* driver = self.Get()) driver->Drive(state, time);
    };
    _hooked = animator;
}

void SoldierPoseDriver::OnDestroy() {
    if (engine::Animator* a = _hooked.Get()) a->poseDriver = nullptr;
    _hooked.Reset();
}

void SoldierPoseDriver::Flinch(float strength) {
    if (_down || !std::isfinite(strength)) return;
    _flinchStrength = std::clamp(strength, 0.0f, 2.0f);
    _flinchTime = 0;
}

SoldierPoseDriver::Pose SoldierPoseDriver::Capture() const {
    Pose pose;
    pose.hipsPosition = joints.hips->LocalPosition();
    const auto all = joints.Joints();
    for (std::size_t i = 0; i < all.size(); ++i)
        pose.rotations[i] = all[i]->LocalRotation();
    return pose;
}

void SoldierPoseDriver::Apply(const Pose& pose) {
    joints.hips->SetLocalPosition(pose.hipsPosition);
    const auto all = joints.Joints();
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i]->SetLocalRotation(pose.rotations[i]);
}

void SoldierPoseDriver::BeginBlend(float seconds) {
    _from = _current;
    _sinceChange = 0;
    _blendLength = seconds;
}

void SoldierPoseDriver::Drive(const engine::AnimatorState& state, float timeInState) {
    const float step = std::max(0.0f, GetEngine().GetTime().DeltaTime() * (animator ? animator->speed : 1.0f));
    _clock += step, _sinceChange += step, _flinchTime += step;

    if (!_down && state.name == SoldierStates::DIE) {
        _down = true;
        _downSince = _clock;
        BeginBlend(SoldierTimings::DIE_BLEND);
    } else if (_stateName.empty()) {
        _blendLength = 0; // the first pose is taken at once, not swung into from the rest pose
    } else if (!_down && (state.name != _stateName || timeInState + 1e-4f < _lastStateTime)) {
        BeginBlend(SoldierTimings::BLEND); // a new state, or the same one entered again
    }
    _stateName = state.name;
    _lastStateTime = timeInState;

    Spots spots{Reachable(cardRowCentre, {0.0f, 0.90f, 0.30f}, MAX_REACH - 0.1f),
                Reachable(laySpot, {0.0f, 0.79f, 0.60f}, MAX_REACH),
                Reachable(knifeSpot, {-0.24f, 0.79f, 0.52f}, MAX_REACH),
                Reachable(pileSpot, {0.45f, 0.79f, 0.48f}, MAX_REACH)};
    const Motion motion = _down ? Die() : MotionOf(state.name, spots);
    Key k = motion.Sample(_down ? _clock - _downSince : timeInState);

    // Layers over the motion: breathing, a slow look about, and the flinch. Their shares ease towards the
    // state's, so a change of state never jolts them.
    const float ease = std::min(1.0f, step * 3.0f);
    _breathShare += (motion.breath - _breathShare) * ease;
    _swayShare += (motion.sway - _swayShare) * ease;
    const float breath = std::sin(TAU * _clock / SoldierTimings::BREATH_PERIOD) * _breathShare;
    k.chest.x -= 1.4f * breath; // breathing in opens the chest and lifts the shoulders a little
    k.spine.x -= 0.4f * breath;
    k.neck.x += 1.0f * breath;
    k.head.y += 5.0f * _swayShare * std::sin(TAU * _clock / 6.3f);
    k.head.z += 2.0f * _swayShare * std::sin(TAU * _clock / 4.7f + 1.3f);
    k.neck.x += 1.5f * _swayShare * std::sin(TAU * _clock / 7.1f + 0.5f);
    if (!_down && _flinchStrength > 0) {
        const float f = _flinchStrength * Envelope(_flinchTime);
        k.spine.x += 10 * f, k.chest.x += 12 * f, k.neck.x += 18 * f, k.head.x += 12 * f;
        if (_flinchTime > 2.0f) _flinchStrength = 0;
    }

    // Body and legs, then the arms on top of them.
    const Quaternion* rest = _rest.rotations.data();
    joints.hips->SetLocalPosition(_rest.hipsPosition + k.hips);
    joints.hips->SetLocalRotation(Turn(k.hipsTurn) * rest[0]);
    joints.spine->SetLocalRotation(rest[1] * Turn(k.spine));
    joints.chest->SetLocalRotation(rest[2] * Turn(k.chest));
    joints.neck->SetLocalRotation(rest[3] * Turn(k.neck));
    joints.head->SetLocalRotation(rest[4] * Turn(k.head));
    joints.leftHip->SetLocalRotation(rest[11] * Turn(Side(k.leftThigh, true)));
    joints.leftKnee->SetLocalRotation(rest[12] * Turn(Side(k.leftKnee, true)));
    joints.rightHip->SetLocalRotation(rest[13] * Turn(k.rightThigh));
    joints.rightKnee->SetLocalRotation(rest[14] * Turn(k.rightKnee));
    if (motion.limp) {
        joints.leftShoulder->SetLocalRotation(rest[5] * Turn(Side(k.leftArm, true)));
        joints.leftElbow->SetLocalRotation(rest[6] * Turn(Side(k.leftElbow, true)));
        joints.rightShoulder->SetLocalRotation(rest[8] * Turn(k.rightArm));
        joints.rightElbow->SetLocalRotation(rest[9] * Turn(k.rightElbow));
    } else {
        const Transform& root = *joints.root;
        SolveArm(*joints.leftShoulder, *joints.leftElbow, *joints.leftWrist, rest[5], rest[6],
                 root.TransformPoint(k.leftHand), root.TransformDirection(k.leftPole), -k.leftTwist);
        SolveArm(*joints.rightShoulder, *joints.rightElbow, *joints.rightWrist, rest[8], rest[9],
                 root.TransformPoint(k.rightHand), root.TransformDirection(k.rightPole), k.rightTwist);
    }
    joints.leftWrist->SetLocalRotation(rest[7] * Turn(Side(k.leftWrist, true)));
    joints.rightWrist->SetLocalRotation(rest[10] * Turn(k.rightWrist));

    Pose target = Capture();
    if (_blendLength > 0 && _sinceChange < _blendLength) {
        const float w = Shape(Ease::InOut, _sinceChange / _blendLength);
        target.hipsPosition = _from.hipsPosition + (target.hipsPosition - _from.hipsPosition) * w;
        for (std::size_t i = 0; i < target.rotations.size(); ++i)
            target.rotations[i] = glm::slerp(_from.rotations[i], target.rotations[i], w);
        Apply(target);
    }
    _current = target;
}

} // namespace Vorlo
