#include "game/soldier/SoldierPoseDriver.h"

#include "engine/anim/Animator.h"
#include "engine/backend/Backend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/shared/CardRow.h"
#include "game/shared/SoldierAnimation.h"
#include "game/soldier/SoldierAnimatorGraph.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>
#include <string_view>

namespace Vorlo {
namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using Root::Durak::CardRow;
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

// ---- how he holds his row of cards ----
constexpr float CARD_HALF_WIDTH = 0.0315f;   // a real card is 0.063 m wide...
constexpr float CARD_HALF_HEIGHT = 0.044f;   // ...and 0.088 m high
constexpr float GRIP_OVERLAP = 0.008f;       // how far a card's outer edge goes into the closed hand
constexpr float ARM_SLACK = 0.015f;          // a hand on the row stays this far short of the arm's full stretch
constexpr float UNDER_THE_ROW_FROM = 0.015f; // this far short of it, a hand begins to go under the row
constexpr float GRIP_FOLLOW = 0.08f;         // seconds: a hand follows its end of the row as it grows or shrinks
constexpr int ONE_HANDED_ROW = 2;            // a row this short he holds in his right hand alone
constexpr float SLEEVE_RADIUS = 0.06f;       // of his arm in its sleeve, kept clear of what stands on the table
// In the story ending he carries the row down with his chest as he slumps, and lets go of it as he
// topples: it drops to the floor before him, where the cards lie flat.
constexpr float ROW_DROP_START = 1.25f; // seconds into the fall
constexpr float ROW_DROP_LENGTH = 0.4f;
constexpr float CARD_ON_FLOOR = 0.004f; // height of a dropped card's centre above the floor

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
    // 1: the hand holds its end of the row of cards (the row decides where it is); 0: it goes to leftHand /
    // rightHand. In between, a mix. The turn is mixed apart: 1 turns the hand upright as it holds the row,
    // 0 as leftWrist / rightWrist say, so that a hand leaving the row slides off its edge unturned.
    float leftGrip{1}, rightGrip{1};
    float leftGripTurn{1}, rightGripTurn{1};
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
    k.leftGrip = a.leftGrip + (b.leftGrip - a.leftGrip) * t;
    k.rightGrip = a.rightGrip + (b.rightGrip - a.rightGrip) * t;
    k.leftGripTurn = a.leftGripTurn + (b.leftGripTurn - a.leftGripTurn) * t;
    k.rightGripTurn = a.rightGripTurn + (b.rightGripTurn - a.rightGripTurn) * t;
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
    std::swap(m.leftGrip, m.rightGrip);
    std::swap(m.leftGripTurn, m.rightGripTurn);
    return m;
}

// A motion: keys in time order, held at the last one. Small and fixed in size, so evaluating one every
// frame allocates nothing.
struct Motion {
    static constexpr int MAX_KEYS = 10;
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

// Where his hands go, with every spot made safe to reach (root space). leftEnd and rightEnd are where his
// wrists are while they hold the two ends of the row of cards.
struct Spots {
    Vector3 row, lay, knife, pile, leftEnd, rightEnd;
    float leftUnder{0}, rightUnder{0}; // how far each hand holds the row from below rather than at its end
};

Spots MirroredSpots(Spots s) {
    for (Vector3* p : {&s.row, &s.lay, &s.knife, &s.pile, &s.leftEnd, &s.rightEnd})
        p->x = -p->x;
    std::swap(s.leftEnd, s.rightEnd);
    std::swap(s.leftUnder, s.rightUnder);
    return s;
}

// Above a hand's end of the row and a little towards the player: the way a hand leaves the row and comes
// back to it, so that it never passes through the cards; a hand holding the row from below leaves it
// forward and down instead.
constexpr Vector3 OVER_THE_ROW{0.0f, 0.1f, 0.05f};
constexpr Vector3 BELOW_THE_ROW{0.0f, -0.03f, 0.08f};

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

// Both hands at the ends of the row, gripping its outer edges (the grips are the key's default).
Key Holding(const Spots& s) {
    Key k;
    k.spine = {4, 0, 0}, k.chest = {2, 0, 0}, k.neck = {4, 0, 0}, k.head = {8, 0, 0};
    k.leftHand = s.leftEnd, k.rightHand = s.rightEnd;
    return k;
}

// A hand let go of the row and held just over its end, still upright, ready to reach out or to take hold
// again.
void OverTheRow(Key& k, const Spots& s, bool right) {
    const float under = right ? s.rightUnder : s.leftUnder;
    const Vector3 away = OVER_THE_ROW + (BELOW_THE_ROW - OVER_THE_ROW) * under;
    if (right) {
        k.rightGrip = 0, k.rightHand = s.rightEnd + away;
    } else {
        k.leftGrip = 0, k.leftHand = s.leftEnd + Vector3(-away.x, away.y, away.z);
    }
}

// The player's turn: he sits back, elbows in, and lifts his eyes to the player's hand across the table.
Key Watching(const Spots& s) {
    Key k = Holding(s);
    k.spine = {-3, 0, 0}, k.chest = {-2, 0, 0}, k.neck = {0, 0, 0}, k.head = {4, 0, 0};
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
    // He lifts his right hand off the row and looks the cards over for the one to play, then takes hold
    // again.
    m.Add(poring, 0.8f);
    Key choosing = poring;
    OverTheRow(choosing, s, true);
    choosing.rightHand.y -= 0.03f;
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
    Key lift = poring; // lets go of his end of the row and draws the card up out of it
    lift.spine = {15, 0, 0};
    OverTheRow(lift, s, true);
    m.Add(lift, 0.18f, Ease::Out);
    Key reach = poring; // carries it out over the table as it flies there
    reach.spine = {20, YawTowards(s.lay) * 0.3f, 0}, reach.chest = {8, YawTowards(s.lay) * 0.3f, 0};
    reach.head = {8, YawTowards(s.lay) * 0.4f, 0}; // eyes down, face still towards the player
    reach.rightGrip = reach.rightGripTurn = 0;
    reach.rightHand = s.lay + Vector3(0, 0.07f, -0.03f);
    reach.rightTwist = 90, reach.rightPole = {0.9f, -0.2f, -0.5f}, reach.rightWrist = {10, 0, 0};
    m.Add(reach, 0.72f);
    Key press = reach; // and presses it down on the cloth
    press.rightHand = s.lay + Vector3(0, 0.015f, 0);
    m.Add(press, 0.92f, Ease::In);
    Key release = reach;
    release.rightHand = s.lay + Vector3(0, 0.06f, -0.06f);
    m.Add(release, 1.05f, Ease::Out);
    Key back = poring; // and back over the row to take hold of it again
    OverTheRow(back, s, true);
    m.Add(back, 1.3f);
    m.Add(poring, LAY_CARD_END);
    m.breath = 0.5f, m.sway = 0;
    return m;
}

Motion SweepTable(const Spots& s) {
    Motion m;
    const Key poring = Poring(s);
    m.Add(poring, 0);
    Key lift = poring; // his right hand keeps the row; the left lets go of its end...
    OverTheRow(lift, s, false);
    m.Add(lift, 0.12f, Ease::Out);
    Key out = lift; // ...and goes out over the table beyond the cards, palm down
    out.spine = {18, 0, 0}, out.chest = {8, 0, 0}, out.head = {4, 0, 0};
    out.leftHand = s.lay + Vector3(-0.15f, 0.05f, 0.08f);
    out.leftTwist = 70, out.leftPole = {-1.0f, -0.2f, -0.3f};
    out.leftGripTurn = 0;
    m.Add(out, 0.32f, Ease::Out);
    Key gather = out; // rakes the cards together and towards himself
    gather.spine = {16, 0, 0}, gather.head = {10, 0, 0};
    gather.leftHand = s.lay + Vector3(0.02f, 0.04f, -0.2f);
    gather.leftTwist = 30;
    m.Add(gather, 0.58f);
    Key tidy = poring; // back over the row, which has taken them in, and hold of it again
    OverTheRow(tidy, s, false);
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
    Key lift = poring; // the hand lets go of the row, up over it...
    OverTheRow(lift, s, true);
    m.Add(lift, 0.15f, Ease::Out);
    Key windUp = lift; // ...and draws back across the table
    windUp.spine = {12, -4, 0}, windUp.chest = {6, -6, 0}, windUp.head = {18, -6, 0};
    windUp.rightHand = (lift.rightHand + s.lay) * 0.5f + Vector3(-0.04f, 0.04f, 0.0f);
    windUp.rightTwist = 60, windUp.rightGripTurn = 0;
    m.Add(windUp, 0.35f);
    const float toPile = YawTowards(s.pile);
    Key wave = poring; // the back of the hand sweeps the round off towards the pile
    wave.spine = {17, toPile * 0.25f, 0}, wave.chest = {8, toPile * 0.3f, 0};
    wave.head = {8, toPile * 0.4f, 0};
    wave.rightGrip = wave.rightGripTurn = 0;
    wave.rightHand = s.pile + Vector3(0, 0.05f, -0.05f);
    wave.rightTwist = 100, wave.rightPole = {0.9f, -0.1f, -0.4f};
    m.Add(wave, 0.85f);
    Key flick = wave; // and a flick of the wrist: done with it
    flick.rightHand = s.pile + Vector3(0.06f, 0.13f, 0.04f);
    flick.rightWrist = {0, 0, 35};
    m.Add(flick, 1.05f, Ease::Out);
    Key back = poring;
    OverTheRow(back, s, true);
    m.Add(back, 1.3f);
    m.Add(poring, BEATEN_PILE_END);
    m.breath = 0.5f, m.sway = 0;
    return m;
}

// With the knife on his right; on his left the motion is mirrored and done with the left hand.
Motion Knife(const Spots& s) {
    if (s.knife.x < 0) return Mirrored(Knife(MirroredSpots(s)));
    Motion m;
    m.Add(Watching(s), 0);
    Key lift = Watching(s); // lets go of his end of the row, up over it
    OverTheRow(lift, s, true);
    m.Add(lift, 0.2f, Ease::Out);
    const float toKnife = YawTowards(s.knife);
    Key over = Poring(s); // reaches over beside the knife, knuckles down
    over.rightGrip = over.rightGripTurn = 0;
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
    Key back = Poring(s);
    OverTheRow(back, s, true);
    m.Add(back, 1.38f);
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
    const Key slumped = k;
    k.leftGrip = k.rightGrip = 0; // his hands let go of the row as he topples
    k.hipsTurn = {0, -8, 45}, k.hips = {-0.12f, -0.05f, 0.0f};
    k.spine = {18, 0, 0}, k.chest = {10, 0, 0}, k.head = {30, 0, 20};
    k.leftArm = {-40, 0, 40}, k.leftElbow = {-20, 0, 0}; // thrown out to catch the fall
    k.rightArm = {-20, 0, 10};
    k.leftKnee = {-10, 0, 0};
    Key letGo = Mix(slumped, k, 0.6f); // still holding his cards as he begins to go over
    letGo.leftGrip = letGo.rightGrip = 1;
    m.Add(letGo, ROW_DROP_START);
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

// Upright cylinders in world space, for the arms to keep clear of; the first few of keepClear count.
constexpr std::size_t MAX_OBSTACLES = 4;
struct Obstacle {
    Vector3 base{0}, up{0, 1, 0};
    float radius{0}, height{0};
};

// The closest distance between the segments p0-p1 and q0-q1.
float SegmentDistance(const Vector3& p0, const Vector3& p1, const Vector3& q0, const Vector3& q1) {
    const Vector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a <= 1e-9f && e <= 1e-9f) return glm::length(r);
    if (a <= 1e-9f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= 1e-9f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2), denom = a * e - b * b;
            s = denom > 1e-9f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0)
                t = 0, s = std::clamp(-c / a, 0.0f, 1.0f);
            else if (t > 1)
                t = 1, s = std::clamp((b - c) / a, 0.0f, 1.0f);
        }
    }
    return glm::length((p0 + d1 * s) - (q0 + d2 * t));
}

// How far the arm shoulder-elbow-wrist, and the hand beyond the wrist, stays clear of every obstacle
// (negative: it passes through one).
float Clearance(const Vector3& shoulder, const Vector3& elbow, const Vector3& wrist,
                std::span<const Obstacle> obstacles) {
    float clearance = std::numeric_limits<float>::max();
    const Vector3 fore = wrist - elbow;
    const Vector3 handEnd =
        wrist + (glm::length(fore) > 1e-5f ? glm::normalize(fore) : Vector3(0)) * SoldierHand::LENGTH;
    for (const Obstacle& o : obstacles) {
        const Vector3 top = o.base + o.up * o.height;
        const float d =
            std::min({SegmentDistance(shoulder, elbow, o.base, top), SegmentDistance(elbow, wrist, o.base, top),
                      SegmentDistance(wrist, handEnd, o.base, top)});
        clearance = std::min(clearance, d - o.radius - SLEEVE_RADIUS);
    }
    return clearance;
}

// A wrist target inside an obstacle is moved out of it, sideways.
Vector3 OutOf(Vector3 target, std::span<const Obstacle> obstacles) {
    for (const Obstacle& o : obstacles) {
        const Vector3 rel = target - o.base;
        const float along = glm::dot(rel, o.up);
        if (along > o.height + SLEEVE_RADIUS) continue;
        const Vector3 side = rel - o.up * along;
        const float distance = glm::length(side), least = o.radius + SLEEVE_RADIUS;
        if (distance >= least) continue;
        const Vector3 out = distance > 1e-5f ? side / distance : Perpendicular(o.up);
        target += out * (least - distance);
    }
    return target;
}

// Two-bone reach: turns the shoulder and the elbow (from their rest rotations) so that the wrist lands on
// `target` with the elbow bent towards `pole` (world space). A target out of reach is met as nearly as
// the arm's length allows; one on the shoulder itself leaves the arm hanging folded. When the arm bent so
// would pass through an obstacle, the elbow swings about the line from shoulder to wrist to the nearest
// way round it.
void SolveArm(Transform& shoulder, Transform& elbow, const Transform& wrist, const Quaternion& shoulderRest,
              const Quaternion& elbowRest, Vector3 target, const Vector3& pole, float twistDegrees,
              std::span<const Obstacle> obstacles) {
    shoulder.SetLocalRotation(shoulderRest);
    elbow.SetLocalRotation(elbowRest);
    const Vector3 s = shoulder.Position(), e0 = elbow.Position(), w0 = wrist.Position();
    const float upper = glm::length(e0 - s), fore = glm::length(w0 - e0);
    if (upper < 1e-5f || fore < 1e-5f) return;
    const Quaternion parent = shoulder.Parent() ? shoulder.Parent()->Rotation() : Quaternion(1, 0, 0, 0);

    target = OutOf(target, obstacles);
    const Vector3 toTarget = target - s;
    const float distance = glm::length(toTarget);
    const Vector3 down = glm::normalize(e0 - s); // the arm as it hangs at rest
    const Vector3 dir = distance > 1e-5f ? toTarget / distance : down;
    const float d = std::clamp(distance, std::abs(upper - fore) + 1e-3f, (upper + fore) * 0.999f);

    const float cosA = std::clamp((upper * upper + d * d - fore * fore) / (2.0f * upper * d), -1.0f, 1.0f);
    const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
    Vector3 bend = pole - dir * glm::dot(pole, dir);
    bend = glm::length(bend) > 1e-5f ? glm::normalize(bend) : Perpendicular(dir);
    const Vector3 wristAt = s + dir * d;
    Vector3 elbowAt = s + dir * (upper * cosA) + bend * (upper * sinA);
    if (!obstacles.empty() && Clearance(s, elbowAt, wristAt, obstacles) < 0) {
        float best = Clearance(s, elbowAt, wristAt, obstacles);
        for (const float degrees : {20.f, -20.f, 40.f, -40.f, 60.f, -60.f, 90.f, -90.f, 120.f, -120.f, 150.f, -150.f}) {
            const Vector3 turned = glm::angleAxis(glm::radians(degrees), dir) * bend;
            const Vector3 candidate = s + dir * (upper * cosA) + turned * (upper * sinA);
            const float clearance = Clearance(s, candidate, wristAt, obstacles);
            if (clearance > best) best = clearance, elbowAt = candidate;
            if (clearance >= 0) break;
        }
    }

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
    _fromLeftGrip = _lastLeftGrip, _fromRightGrip = _lastRightGrip;
    _sinceChange = 0;
    _blendLength = seconds;
}

CardRow* SoldierPoseDriver::Row() const {
    return joints.cardRow ? joints.cardRow->Object().GetComponent<CardRow>() : nullptr;
}

namespace {

// The turn whose x axis is `x` and whose y axis is as near `y` as is at right angles to it.
Quaternion FromAxes(Vector3 x, const Vector3& y) {
    x = glm::normalize(x);
    const Vector3 yy = glm::normalize(y - x * glm::dot(x, y));
    return glm::normalize(glm::quat_cast(glm::mat3(x, yy, glm::cross(x, yy))));
}

// The row's direction from its end at his left to the one at his right, in the anchor's space.
Vector3 LeftToRight(const CardRow* row, const Transform& anchor, const Transform& root) {
    Vector3 along = row && glm::length(row->step) > 1e-5f ? glm::normalize(row->step) : Vector3(1, 0, 0);
    if (glm::dot(anchor.TransformDirection(along), root.Right()) < 0) along = -along;
    return along;
}

} // namespace

void SoldierPoseDriver::FollowRowEnds(float step) {
    const Transform& anchor = *joints.cardRow;
    const Transform& root = *joints.root;
    const CardRow* row = Row();
    const int n = row ? row->Count() : 0;
    // Where each hand rests with nothing to hold: flat on the table's edge, either side of the row.
    const Vector3 edge = root.InverseTransformPoint(anchor.TransformPoint(row ? row->first : Vector3(0)));
    const float onTable = laySpot.y + SoldierHand::HALF_THICKNESS - 0.002f;
    Vector3 left = anchor.InverseTransformPoint(root.TransformPoint({-0.14f, onTable, edge.z + 0.05f}));
    Vector3 right = anchor.InverseTransformPoint(root.TransformPoint({0.14f, onTable, edge.z + 0.05f}));
    float leftRests = 1, rightRests = 1;
    if (n > 0) {
        // Each hand a little beyond the outer edge of its end card, the edge inside the closed hand. A row
        // of one or two cards lies at his right, beyond his left hand's reach: he holds it in his right.
        const Vector3 along = LeftToRight(row, anchor, root);
        const Vector3 a = row->Centre(0), b = row->Centre(n - 1);
        const bool aIsLeft = glm::dot(a, along) <= glm::dot(b, along);
        const float beyond = CARD_HALF_WIDTH + SoldierHand::HALF_THICKNESS - GRIP_OVERLAP;
        right = (aIsLeft ? b : a) + along * beyond, rightRests = 0;
        if (n > ONE_HANDED_ROW) left = (aIsLeft ? a : b) - along * beyond, leftRests = 0;
    }
    const float k = _rowSeen ? 1.0f - std::exp(-step / GRIP_FOLLOW) : 1.0f;
    _leftOnRow += (left - _leftOnRow) * k;
    _rightOnRow += (right - _rightOnRow) * k;
    _leftRests += (leftRests - _leftRests) * k;
    _rightRests += (rightRests - _rightRests) * k;
    _rowSeen = true;
}

SoldierPoseDriver::Grip SoldierPoseDriver::GripOf(bool right) const {
    const Transform& anchor = *joints.cardRow;
    const Transform& root = *joints.root;
    const CardRow* row = Row();
    const Vector3 along = anchor.TransformDirection(LeftToRight(row, anchor, root));
    // Holding the row: the hand upright beside its end, palm to the cards, fingers up along the edge.
    const Quaternion holding = FromAxes(along, -anchor.Up());
    // Resting on the table: palm down, fingers towards the player.
    const Quaternion resting = FromAxes(right ? root.Up() : -root.Up(), -root.Forward());
    const float rests = right ? _rightRests : _leftRests;
    const Quaternion turn = glm::normalize(glm::slerp(holding, resting, rests));
    const Vector3 handCentre(0.0f, SoldierHand::CENTRE_Y, SoldierHand::CENTRE_Z);
    Vector3 centre = anchor.TransformPoint(right ? _rightOnRow : _leftOnRow);
    Vector3 wrist = centre - turn * handCentre;

    // A row longer than his arm: as its end comes near the edge of his reach the hand goes down its edge
    // to hold it from below, and past that it holds it from below as far out as it reaches (never past
    // the row's middle), its bottom edge in the top of the hand.
    const Transform& shoulder = right ? *joints.rightShoulder : *joints.leftShoulder;
    const Transform& elbow = right ? *joints.rightElbow : *joints.leftElbow;
    const Transform& hand = right ? *joints.rightWrist : *joints.leftWrist;
    const float reach = glm::length(elbow.LocalPosition()) + glm::length(hand.LocalPosition()) - ARM_SLACK;
    const int n = row ? row->Count() : 0;
    float under = 0;
    if (n > 1 && rests < 0.5f) {
        // The hand under the row at its end (a little in under the end card) is farther from the shoulder
        // than the hand at its end: the hand is all the way down before that is out of reach, so the way
        // down is always within reach, and it slides in along the row only from there.
        const Vector3 below = anchor.Up() * (CARD_HALF_HEIGHT + SoldierHand::LENGTH * 0.5f - GRIP_OVERLAP);
        const Vector3 inward = right ? -along : along;
        const Vector3 underAtEnd = centre + inward * CARD_HALF_WIDTH - below;
        const float excess = glm::length(underAtEnd - turn * handCentre - shoulder.Position()) - reach;
        under = std::clamp((excess + 2.0f * UNDER_THE_ROW_FROM) / UNDER_THE_ROW_FROM, 0.0f, 1.0f);
        // Down first, then in under the card, so that the hand never crosses its face.
        centre += inward * (CARD_HALF_WIDTH * std::clamp((under - 0.95f) / 0.05f, 0.0f, 1.0f)) - below * under;
        wrist = centre - turn * handCentre;
        const Vector3 middle = anchor.TransformPoint((row->Centre(0) + row->Centre(n - 1)) * 0.5f) - below;
        for (int i = 0; i < 100 && under >= 1.0f && glm::length(wrist - shoulder.Position()) > reach; ++i) {
            if (glm::dot(middle - centre, inward) <= 0) break;
            centre += inward * 0.01f;
            wrist = centre - turn * handCentre;
        }
    }
    return {wrist, turn, under};
}

void SoldierPoseDriver::CarryRowDown() {
    const Transform& root = *joints.root;
    const float t = _clock - _downSince;
    const Quaternion rootTurn = root.Rotation();
    const Vector3 chestAt = root.InverseTransformPoint(joints.chest->Position());
    const Quaternion chestTurn = glm::inverse(rootTurn) * joints.chest->Rotation();
    const Quaternion carry = chestTurn * glm::inverse(_chestTurnAtDeath);
    Vector3 at = chestAt + carry * (_rowAtDeath - _chestAtDeath);
    Quaternion turn = glm::normalize(carry * _rowTurnAtDeath);
    if (t >= ROW_DROP_START) {
        if (!_rowDropping) _rowDropping = true, _rowAtDrop = at, _rowTurnAtDrop = turn;
        const float u = Shape(Ease::In, std::clamp((t - ROW_DROP_START) / ROW_DROP_LENGTH, 0.0f, 1.0f));
        const Quaternion flat = glm::normalize(_rowTurnAtDeath * Turn({90, 0, 0}));
        const CardRow* row = Row();
        const Vector3 first = row ? row->first : Vector3(0);
        const Vector3 landed(_rowAtDrop.x, CARD_ON_FLOOR - (flat * first).y, _rowAtDrop.z + 0.03f);
        at = _rowAtDrop + (landed - _rowAtDrop) * u;
        turn = glm::normalize(glm::slerp(_rowTurnAtDrop, flat, u));
    }
    if (CardRow* row = Row()) {
        row->Carry(at, turn);
    } else {
        joints.cardRow->SetLocalPosition(at);
        joints.cardRow->SetLocalRotation(turn);
    }
}

void SoldierPoseDriver::Drive(const engine::AnimatorState& state, float timeInState) {
    const float step = std::max(0.0f, GetEngine().GetTime().DeltaTime() * (animator ? animator->speed : 1.0f));
    _clock += step, _sinceChange += step, _flinchTime += step;
    const bool seen = poseWithoutGraphics || GetEngine().GetBackend().HasGraphics();
    if (!seen && !_down && state.name != SoldierStates::DIE) return;
    const Transform& root = *joints.root;

    if (!_down && state.name == SoldierStates::DIE) {
        _down = true;
        _downSince = _clock;
        BeginBlend(SoldierTimings::DIE_BLEND);
        // The row goes down with his chest from where both are now (the anchor hangs from the root).
        _rowAtDeath = joints.cardRow->LocalPosition();
        _rowTurnAtDeath = joints.cardRow->LocalRotation();
        _chestAtDeath = root.InverseTransformPoint(joints.chest->Position());
        _chestTurnAtDeath = glm::inverse(root.Rotation()) * joints.chest->Rotation();
    } else if (_stateName.empty()) {
        _blendLength = 0; // the first pose is taken at once, not swung into from the rest pose
    } else if (!_down && (state.name != _stateName || timeInState + 1e-4f < _lastStateTime)) {
        BeginBlend(SoldierTimings::BLEND); // a new state, or the same one entered again
    }
    _stateName = state.name;
    _lastStateTime = timeInState;

    FollowRowEnds(step);
    const Grip leftHeld = GripOf(false), rightHeld = GripOf(true);
    const Vector3 leftEnd = root.InverseTransformPoint(leftHeld.wrist);
    const Vector3 rightEnd = root.InverseTransformPoint(rightHeld.wrist);
    Spots spots{Reachable((leftEnd + rightEnd) * 0.5f, {0.0f, 0.90f, 0.30f}, MAX_REACH),
                Reachable(laySpot, {0.0f, 0.79f, 0.60f}, MAX_REACH),
                Reachable(knifeSpot, {-0.24f, 0.79f, 0.52f}, MAX_REACH),
                Reachable(pileSpot, {0.45f, 0.79f, 0.48f}, MAX_REACH),
                leftEnd,
                rightEnd,
                leftHeld.under,
                rightHeld.under};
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
    if (_down) CarryRowDown();

    // The arms: each reaches for its key's spot or holds its end of the row, or a mix of the two; a limp
    // arm hangs from its joint angles, or is on its way there from the row.
    std::array<Obstacle, MAX_OBSTACLES> around{};
    std::size_t count = 0;
    for (const KeepClear& c : keepClear)
        if (count < around.size()) around[count++] = {root.TransformPoint(c.base), root.Up(), c.radius, c.height};
    const std::span<const Obstacle> obstacles(around.data(), count);
    const auto arm = [&](bool right) {
        Transform& shoulder = right ? *joints.rightShoulder : *joints.leftShoulder;
        Transform& elbow = right ? *joints.rightElbow : *joints.leftElbow;
        Transform& wrist = right ? *joints.rightWrist : *joints.leftWrist;
        const Quaternion& shoulderRest = rest[right ? 8 : 5];
        const Quaternion& elbowRest = rest[right ? 9 : 6];
        const float grip = std::clamp(right ? k.rightGrip : k.leftGrip, 0.0f, 1.0f);
        const Grip held = GripOf(right);
        Quaternion limpShoulder{1, 0, 0, 0}, limpElbow{1, 0, 0, 0};
        if (motion.limp) {
            limpShoulder = shoulderRest * Turn(Side(right ? k.rightArm : k.leftArm, !right));
            limpElbow = elbowRest * Turn(Side(right ? k.rightElbow : k.leftElbow, !right));
            shoulder.SetLocalRotation(limpShoulder);
            elbow.SetLocalRotation(limpElbow);
        }
        if (!motion.limp || grip > 0) {
            const Vector3 reachFor = root.TransformPoint(right ? k.rightHand : k.leftHand);
            const float twist = (right ? k.rightTwist : -k.leftTwist) * (1.0f - grip);
            SolveArm(shoulder, elbow, wrist, shoulderRest, elbowRest, reachFor + (held.wrist - reachFor) * grip,
                     root.TransformDirection(right ? k.rightPole : k.leftPole), twist, obstacles);
            if (motion.limp) {
                shoulder.SetLocalRotation(glm::normalize(glm::slerp(limpShoulder, shoulder.LocalRotation(), grip)));
                elbow.SetLocalRotation(glm::normalize(glm::slerp(limpElbow, elbow.LocalRotation(), grip)));
            }
        }
        const Quaternion keyed = rest[right ? 10 : 7] * Turn(Side(right ? k.rightWrist : k.leftWrist, !right));
        const float gripTurn = std::clamp(right ? k.rightGripTurn : k.leftGripTurn, 0.0f, 1.0f);
        const Quaternion holding = glm::inverse(elbow.Rotation()) * held.turn;
        wrist.SetLocalRotation(gripTurn > 0 ? glm::normalize(glm::slerp(keyed, holding, gripTurn)) : keyed);
    };
    arm(false);
    arm(true);

    Pose target = Capture();
    if (_blendLength > 0 && _sinceChange < _blendLength) {
        const float w = Shape(Ease::InOut, _sinceChange / _blendLength);
        target.hipsPosition = _from.hipsPosition + (target.hipsPosition - _from.hipsPosition) * w;
        for (std::size_t i = 0; i < target.rotations.size(); ++i)
            target.rotations[i] = glm::slerp(_from.rotations[i], target.rotations[i], w);
        Apply(target);
        // A hand that holds the row before and after the change keeps holding it while the body swings
        // over, instead of sweeping across the cards with the blended joints.
        const bool leftKept = _fromLeftGrip >= 0.999f && k.leftGrip >= 0.999f && k.leftGripTurn >= 0.999f;
        const bool rightKept = _fromRightGrip >= 0.999f && k.rightGrip >= 0.999f && k.rightGripTurn >= 0.999f;
        if (leftKept && !motion.limp) arm(false);
        if (rightKept && !motion.limp) arm(true);
        if (leftKept || rightKept) target = Capture();
    }
    _current = target;
    _lastLeftGrip = std::min(k.leftGrip, k.leftGripTurn);
    _lastRightGrip = std::min(k.rightGrip, k.rightGripTurn);
}

} // namespace Vorlo
