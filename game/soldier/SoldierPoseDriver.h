#pragma once
// Moves the opponent soldier's figure from his Animator: each state of the graph (SoldierAnimatorGraph.h)
// is a short keyed motion of his body, evaluated at the time spent in the state, with his arms reaching
// for spots on the table and his row of cards by a two-bone solver. A new state cross-fades from the pose
// he was in. Breathing, a slow look about and a shell-shock flinch are layered on top. Once he dies he
// stays down, whatever the Animator is told afterwards.
//
// His row of cards is the one laid out at joints.cardRow, as its CardRow says: while he sits, his hands
// hold the row's two outer edges wherever the row ends (a hand follows its end as the row grows or
// shrinks, and one that cannot reach it holds the row from below as far out as it can), leave it upward
// and come back to it from above, so that they never pass through the cards; a row of one or two cards he
// holds in his right hand, and with no cards his hands rest on the table's edge. The row itself stays where the layout
// put it until he dies: then he carries it down with his chest and drops it to the floor before him. His arms bend
// around what stands in keepClear.
//
// The driver becomes the Animator's pose driver on creation and runs only inside the Animator's update:
// on its own it does no work per frame. Nothing of the game reads his joints, only the picture shows them,
// so in a run that draws nothing (the bot, headless) he keeps the pose he has until he falls in the story
// ending, which takes his cards down with him.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/soldier/SoldierRig.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Animator;
struct AnimatorState;
} // namespace engine

namespace Vorlo::Root::Durak {
class CardRow;
}

namespace Vorlo {

class SoldierPoseDriver final : public engine::Component {
public:
    static constexpr float MAX_REACH = 0.58f; // metres from his chest, along the floor, that his hands reach

    // Set by the scene builder.
    engine::Animator* animator{nullptr}; // his controller; on creation the driver becomes its pose driver
    SoldierJoints joints;                // the figure, as content::BuildSoldier made it
    // A thing on the table his sleeves and hands keep clear of: an upright cylinder, in the root's space.
    struct KeepClear {
        engine::Vector3 base{0}; // the middle of its foot
        float radius{0};
        float height{0};
    };

    // Where his hands go, in the root's space (metres, see SoldierRig.h). A spot beyond his reach is drawn
    // in to its edge, so a hand never stretches off into the air.
    engine::Vector3 laySpot{0.0f, 0.79f, 0.60f};     // where his cards land on the table
    engine::Vector3 knifeSpot{-0.24f, 0.79f, 0.52f}; // where he knocks when the round is closed by the knife
    engine::Vector3 pileSpot{0.45f, 0.79f, 0.48f};   // the side he waves a beaten round off to
    std::vector<KeepClear> keepClear;                // the lantern and the like
    bool poseWithoutGraphics{false}; // pose him in a run that draws nothing too (tests that watch his joints)

    void Flinch(float strength = 1.0f);                 // a shell lands: he ducks and hunches for a moment
    [[nodiscard]] bool IsDown() const { return _down; } // he has begun to die; nothing gets him up again

    void Validate(engine::Validation& v) const override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    struct Pose {
        engine::Vector3 hipsPosition{0};
        std::array<engine::Quaternion, SoldierJoints::COUNT> rotations{}; // local, in Joints() order
    };

    // Where a hand is while it holds its end of the row: its wrist and its turn, in world space.
    struct Grip {
        engine::Vector3 wrist{0};
        engine::Quaternion turn{1, 0, 0, 0};
        float under{0}; // 1: it holds the row from below, having no reach left for its end
    };

    void Drive(const engine::AnimatorState& state, float timeInState);
    void FollowRowEnds(float step);              // eases the hands' places on the row
    [[nodiscard]] Grip GripOf(bool right) const; // from where the row and his shoulder are now
    void CarryRowDown();                         // once he is down
    [[nodiscard]] Root::Durak::CardRow* Row() const;
    void BeginBlend(float seconds);
    [[nodiscard]] Pose Capture() const;
    void Apply(const Pose& pose);

    Pose _rest;              // the pose as built, which every key is relative to
    Pose _from;              // the pose a cross-fade starts from
    Pose _current;           // the pose last applied
    std::string _stateName;  // the Animator state last seen
    float _lastStateTime{0}; // its time when last seen; a smaller one means it was entered again
    float _sinceChange{0};   // scaled seconds since the cross-fade began
    float _blendLength{0};   // of the current cross-fade; 0: none
    float _clock{0};         // scaled seconds driven, for breathing and the look about
    float _downSince{0};     // _clock when he began to die
    float _breathShare{1};   // eased towards the state's share, so a state change does not jolt
    float _swayShare{1};
    float _flinchStrength{0};
    float _flinchTime{0}; // scaled seconds since the last flinch began
    bool _down{false};
    engine::Handle<engine::Animator> _hooked; // the Animator whose pose driver is ours

    // The hands' places on the row: the middle of each hand, in the anchor's space, eased towards the
    // row's ends, and how far each hand rests on the table instead, with nothing to hold.
    engine::Vector3 _leftOnRow{0}, _rightOnRow{0};
    float _leftRests{0}, _rightRests{0};
    bool _rowSeen{false};
    // The row's anchor as laid out, and his chest, both when he began to die (in the root's space), and
    // the anchor when his hands let go of it.
    engine::Vector3 _rowAtDeath{0}, _chestAtDeath{0}, _rowAtDrop{0};
    engine::Quaternion _rowTurnAtDeath{1, 0, 0, 0}, _chestTurnAtDeath{1, 0, 0, 0}, _rowTurnAtDrop{1, 0, 0, 0};
    bool _rowDropping{false};
    // How firmly each hand held the row in the last pose, and when the cross-fade began.
    float _lastLeftGrip{1}, _lastRightGrip{1}, _fromLeftGrip{1}, _fromRightGrip{1};
};

} // namespace Vorlo
