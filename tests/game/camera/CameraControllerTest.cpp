// The table camera as the player feels it: the rig follows the pose the opening moves, the view sways
// about it, zooms while "EnLarge" is held and looks around with the middle button, and turns back when the
// player loses camera control. Input goes through the engine's actions, as the keyboard and mouse feed them.
#include "game/camera/CameraController.h"
#include "game/camera/MoveParentCamera.h"

#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "game/shared/MainEventBus.h"
#include "game/shared/PlayerConfig.h"
#include "game/table/GamepadInput.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace Vorlo::Root::Durak;
using engine::Vector2;
using engine::Vector3;

class TableCamera : public testing_support::EngineTest {
protected:
    TableCamera() {
        PlayerConfig::ResetForMatch();
        Make("Gamepad")->AddComponent<GamepadInput>();
        pose = Make("Pose");
        pose->GetTransform().SetPosition({0.0f, 1.3f, -0.2f});
        pose->GetTransform().SetEulerAngles({27.5f, 0.0f, 0.0f});
        rig = Make("Rig");
        rig->AddComponent<MoveParentCamera>()->_cameraPrediction = pose;
        view = Make("View", &rig->GetTransform());
        camera = Make("Camera", &view->GetTransform())->AddComponent<engine::Camera>();
        controller = view->AddComponent<CameraController>(); // finds the camera below it
        controller->parent = rig;
    }
    ~TableCamera() override { PlayerConfig::ResetForMatch(); }

    engine::Input& In() { return eng->GetInput(); }
    engine::Transform& View() { return view->GetTransform(); }
    bool FacesLikeTheRig() { return engine::SameRotation(View().Rotation(), rig->GetTransform().Rotation(), 1e-4f); }
    // A drag of the mouse with the middle button held, `pixels` to the right in each of `frames` frames.
    void Drag(float pixels, int frames) {
        In().FeedMouseButton(engine::MouseButton::Middle, true);
        Frames(1);
        Vector2 at = In().PointerPosition();
        for (int i = 0; i < frames; ++i) {
            at.x += pixels;
            In().FeedPointer(at);
            Frames(1);
        }
        In().FeedMouseButton(engine::MouseButton::Middle, false);
        Frames(1);
    }

    engine::SceneObject* pose{nullptr};
    engine::SceneObject* rig{nullptr};
    engine::SceneObject* view{nullptr};
    engine::Camera* camera{nullptr};
    CameraController* controller{nullptr};
};

TEST_F(TableCamera, TheRigFollowsThePoseAndWithoutTheSwayTheViewSitsExactlyOnIt) {
    PlayerConfig::CameraBubble = false;
    Frames(1);
    pose->GetTransform().SetPosition({0.3f, 1.1f, 0.4f});
    pose->GetTransform().SetEulerAngles({10.0f, 20.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(rig->GetTransform().Position(), pose->GetTransform().Position());
    EXPECT_TRUE(engine::SameRotation(rig->GetTransform().Rotation(), pose->GetTransform().Rotation()));
    EXPECT_EQ(View().Position(), rig->GetTransform().Position());
    EXPECT_TRUE(FacesLikeTheRig());
}

// With the defaults the view drifts between about 0.0137 up and 0.0037 down along its up axis and 0.05 to
// either side, repeating every 15.7 s up and down and 31.4 s sideways.
TEST_F(TableCamera, TheIdleSwayDriftsWithinItsBoundsAlongTheViewsAxes) {
    float lowest = 1.0f, highest = -1.0f, left = 1.0f, right = -1.0f;
    for (int frame = 0; frame < 60 * 32; ++frame) {
        Frames(1);
        const Vector3 offset = View().Position() - rig->GetTransform().Position();
        const float up = glm::dot(offset, View().Up()), across = glm::dot(offset, View().Right());
        lowest = std::min(lowest, up), highest = std::max(highest, up);
        left = std::min(left, across), right = std::max(right, across);
    }
    EXPECT_NEAR(highest, 0.0137f, 2e-4f);
    EXPECT_NEAR(lowest, -0.0037f, 2e-4f);
    EXPECT_NEAR(left, -0.05f, 1e-4f);
    EXPECT_NEAR(right, 0.05f, 1e-4f);
}

// A frame longer than 0.1 s of real time (a hitch, the window dragged) freezes the sway for that frame: the
// view keeps its offset and the sway's clock does not advance, so it goes on from there without a jump.
TEST_F(TableCamera, AFrameLongerThanATenthOfASecondFreezesTheSway) {
    struct Case {
        double step;
        bool moves;
    };
    for (const Case c : {Case{1.0 / 60.0, true}, Case{0.1, true}, Case{0.11, false}, Case{0.3, false}}) {
        SCOPED_TRACE(c.step);
        nullBackend->SetFrameStep(1.0 / 60.0);
        Frames(30);
        const Vector3 before = controller->Sway();
        nullBackend->SetFrameStep(c.step);
        Frames(1);
        EXPECT_EQ(controller->Sway() != before, c.moves);
        nullBackend->SetFrameStep(1.0 / 60.0);
        const Vector3 frozen = controller->Sway();
        Frames(1);
        // One ordinary frame on: a small step from where it stood, however long the frame before was.
        EXPECT_LT(glm::length(controller->Sway() - frozen), 0.001f);
    }
}

// "EnLarge" (Space) zooms only while the player has camera control: not while a hint, the pause menu or a
// shelling shock holds it, not before the opening block is over, not after the match.
TEST_F(TableCamera, TheZoomAnswersOnlyWhileThePlayerHasCameraControl) {
    struct Case {
        const char* what;
        bool control, firstBlockEnded, ended;
        float target;
    };
    const Case cases[] = {
        {"camera control", true, true, false, 40.0f},
        {"control taken (a hint, the pause menu, a shock)", false, true, false, 60.0f},
        {"the opening block not over", true, false, false, 60.0f},
        {"the match has ended", true, true, true, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerConfig::CameraControl = c.control;
        PlayerConfig::FirstBlockEnded = c.firstBlockEnded;
        if (c.ended) Vorlo::Root::MainEventBus::GameEnded.Raise();
        camera->fieldOfView = 60.0f;
        In().FeedKey(engine::Key::Space, true);
        Frames(1); // the view moves towards the target before the frame sets it: the zoom shows from the next
        EXPECT_EQ(controller->TargetFieldOfView(), c.target);
        Frames(1);
        EXPECT_NEAR(camera->fieldOfView, 60.0f + (c.target - 60.0f) * 5.0f / 60.0f, 1e-4f);
        In().FeedKey(engine::Key::Space, false);
        Frames(1);
    }
}

// Held at rest the view narrows from 60 towards 40 degrees, by 5 x the frame's step of the way each frame
// (from the frame after the press); let go at any point it widens back. A press while it is still widening
// (below 59) does not zoom again.
TEST_F(TableCamera, TheZoomStartsFromRestAndLettingGoWidensTheViewBack) {
    In().FeedKey(engine::Key::Space, true);
    Frames(31);
    const float narrowed = 40.0f + 20.0f * std::pow(1.0f - 5.0f / 60.0f, 30.0f);
    EXPECT_NEAR(camera->fieldOfView, narrowed, 0.01f);
    In().FeedKey(engine::Key::Space, false);
    Frames(2);
    EXPECT_EQ(controller->TargetFieldOfView(), 60.0f);
    EXPECT_GT(camera->fieldOfView, narrowed);
    In().FeedKey(engine::Key::Space, true);
    Frames(5);
    EXPECT_EQ(controller->TargetFieldOfView(), 60.0f) << "widening: the zoom waits for the view to open";
    In().FeedKey(engine::Key::Space, false);
    Frames(120);
    EXPECT_NEAR(camera->fieldOfView, 60.0f, 0.01f);
}

// The middle button and the mouse turn the view while the player has camera control, a flick by at most
// 200 x the step of the frame's worth; when control is taken, the view turns back to the rig's rotation over
// timeToTranslate, and the reset gives back the clicks and the outlines unless a shelling shock holds them.
TEST_F(TableCamera, ALookAroundTurnsTheViewAndItTurnsBackWhenControlIsLost) {
    for (const bool shock : {false, true}) {
        SCOPED_TRACE(shock ? "under a shelling shock" : "a hint takes control");
        PlayerConfig::CameraControl = true;
        In().FeedPointer({960.0f, 540.0f});
        Frames(1);
        Drag(1000.0f, 1); // a wild flick: one frame's worth of turn at most
        EXPECT_NEAR(controller->LookWanted().x, -200.0f / 60.0f, 1e-3f);
        Drag(10.0f, 60); // a steady drag to the right: the view turns right
        Frames(120);
        EXPECT_FALSE(FacesLikeTheRig());
        EXPECT_GT(glm::dot(View().Forward(), rig->GetTransform().Right()), 0.05f);
        EXPECT_TRUE(controller->WasRotated());

        PlayerConfig::ArtilleryShock = shock;
        PlayerConfig::BlockOutline = PlayerConfig::BlockInteraction = true;
        PlayerConfig::CameraControl = false;
        Frames(1);
        EXPECT_TRUE(controller->IsResetting());
        EXPECT_EQ(controller->LookWanted(), Vector2(0.0f));
        EXPECT_EQ(PlayerConfig::BlockOutline, shock);
        EXPECT_EQ(PlayerConfig::BlockInteraction, shock);
        Frames(int(std::ceil(controller->timeToTranslate * 60.0f)) + 2);
        EXPECT_FALSE(controller->IsResetting());
        EXPECT_TRUE(FacesLikeTheRig());
        PlayerConfig::ArtilleryShock = false;
    }
}

// Without input the look-around keeps the rig's rotation, and a rig pitched upward stays pitched upward:
// its pitch reads back as 350 degrees, which is -10, not a pitch to be clamped to straight down.
TEST_F(TableCamera, WithControlAndNoInputTheViewFacesLikeTheRigEvenPitchedUpward) {
    for (const float pitch : {27.5f, -10.0f, 0.0f}) {
        SCOPED_TRACE(pitch);
        pose->GetTransform().SetEulerAngles({pitch, 15.0f, 0.0f});
        Frames(2);
        EXPECT_TRUE(FacesLikeTheRig());
        EXPECT_FALSE(controller->WasRotated());
    }
}

TEST_F(TableCamera, AfterTheMatchTheViewRestsFollowingTheRigAndNoLongerZooms) {
    Drag(10.0f, 30);
    Frames(60);
    ASSERT_FALSE(FacesLikeTheRig());
    Vorlo::Root::MainEventBus::GameEnded.Raise();
    In().FeedKey(engine::Key::Space, true);
    Frames(20);
    EXPECT_TRUE(FacesLikeTheRig());
    EXPECT_EQ(controller->TargetFieldOfView(), 60.0f);
    pose->GetTransform().SetEulerAngles({40.0f, -5.0f, 0.0f});
    Frames(2);
    EXPECT_TRUE(FacesLikeTheRig());
}

} // namespace
