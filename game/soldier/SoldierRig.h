#pragma once
// The joints of the opponent soldier's figure: the transforms a pose driver turns. The figure's builder
// (content/meshes/SoldierModel.h) fills this in; the pose driver (SoldierPoseDriver.h) moves it.
//
// The figure's frame: the root stands on the floor under his hips and faces +Z (towards the player across
// the table); +X is his right, +Y up, metres. Every joint object sits at its pivot (hip, knee, lower back,
// mid back, neck, skull base, shoulder, elbow, wrist), so turning a joint swings what hangs below it.
// In the built rest pose he sits upright on his seat, thighs level, shins straight down, arms hanging.
#include <array>

namespace engine {
class Transform;
}

namespace Vorlo {

// The mitten of a hand, in its wrist's frame: it hangs along -Y, palm towards his body, thumb along +Z.
struct SoldierHand final {
    static constexpr float CENTRE_Y = -0.05f; // the middle of the hand, below the wrist...
    static constexpr float CENTRE_Z = 0.004f; // ...and a little forward
    static constexpr float LENGTH = 0.095f;
    static constexpr float HALF_THICKNESS = 0.016f; // from the middle to the palm
    static constexpr float DEPTH = 0.08f;           // from the back of the hand to the thumb's side
};

struct SoldierJoints final {
    static constexpr int COUNT = 15; // the joints a pose driver turns (root and cardRow are not joints)

    engine::Transform* root{nullptr};  // on the floor under his hips; never turned by the driver
    engine::Transform* hips{nullptr};  // the pelvis: moves and turns the whole body (the fall)
    engine::Transform* spine{nullptr}; // lower back: leaning in and sitting back
    engine::Transform* chest{nullptr}; // mid back: breathing, turning the shoulders
    engine::Transform* neck{nullptr};
    engine::Transform* head{nullptr};         // skull base: looking down, up and about
    engine::Transform* leftShoulder{nullptr}; // the upper arm hangs along its -Y
    engine::Transform* leftElbow{nullptr};    // the forearm hangs along its -Y
    engine::Transform* leftWrist{nullptr};    // the hand hangs along its -Y, palm facing his body
    engine::Transform* rightShoulder{nullptr};
    engine::Transform* rightElbow{nullptr};
    engine::Transform* rightWrist{nullptr};
    engine::Transform* leftHip{nullptr};  // the thigh points along its +Z (seated)
    engine::Transform* leftKnee{nullptr}; // the shin hangs along its -Y
    engine::Transform* rightHip{nullptr};
    engine::Transform* rightKnee{nullptr};

    engine::Transform* seat{nullptr}; // the crate he sits on; stays where it is when he falls
    // The anchor of the row of cards in his hands, carrying the row's CardRow: a scene builder uses it as
    // the opponent's hand anchor (the row starts here, at his right, and runs along its right axis towards
    // his left, 0.08 m a card; six cards are centred in front of him). Not a joint: the pose driver moves it
    // only when he falls.
    engine::Transform* cardRow{nullptr};

    // The fifteen joints, in the order of the fields above from hips to rightKnee.
    [[nodiscard]] std::array<engine::Transform*, COUNT> Joints() const {
        return {hips,          spine,      chest,      neck,    head,     leftShoulder, leftElbow, leftWrist,
                rightShoulder, rightElbow, rightWrist, leftHip, leftKnee, rightHip,     rightKnee};
    }
    [[nodiscard]] bool Complete() const { // every joint and the root are set
        if (!root) return false;
        for (engine::Transform* joint : Joints())
            if (!joint) return false;
        return true;
    }
};

} // namespace Vorlo
