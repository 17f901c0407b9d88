#pragma once
// The table camera: keeps the view at the rig parent's position with a slow idle sway, zooms in while
// "EnLarge" is held, lets the player look around (the middle button or the right stick), and turns the view
// back to the parent's orientation whenever the player has no camera control.
//
// The player has camera control while PlayerConfig::CameraControl and FirstBlockEnded hold and the match has
// not ended. Every frame, in order:
//   1. position: the parent's, plus the sway while PlayerConfig::CameraBubble (a frame longer than 0.1 s of
//      real time freezes the sway: it neither moves nor advances its clock)
//   2. the field of view approaches its target by 5 x the scaled step of the frame
//   3. the target: the zoomed angle while "EnLarge" is held with camera control (once the view has nearly
//      opened to its resting angle), the resting angle otherwise
//   4. a turn-back running: nothing more
//   5. with camera control: the look-around (CameraRotate); nothing more
//   6. without: after a look-around that turned the view, the offsets reset and the view turns back to the
//      parent's rotation over timeToTranslate; otherwise, once timeToTranslate has passed since the last reset,
//      the view copies it
//
// The component sits on its own node between the rig parent and the camera: the shelling shakes the camera's
// node about its rest (its local position), the sway and the look-around move this one, and neither
// overwrites the other. The angles it sets are the camera's fieldOfView, which the camera fits to the window
// (engine::Camera::fitAspect), so a zoom keeps the view's framing on every screen.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Camera;
}

namespace Vorlo::Root::Durak {

class CameraController final : public engine::Component {
public:
    static constexpr float ZOOM_RATE = 5.0f;         // of the way to the target angle per second
    static constexpr float SWAY_LONGEST_STEP = 0.1f; // real seconds; a longer frame freezes the sway
    static constexpr float SQRT_TWO = 1.4142135f;
    static constexpr float LOOK_RATE = 200.0f;      // a frame's look-around input is held within this x its step x
                                                    // _maxSensitivity
    static constexpr float LOOK_UP_LIMIT = -110.0f; // degrees the look-around may add to the pitch, upward
    static constexpr float LOOK_DOWN_LIMIT = 50.0f; // and downward
    static constexpr float PITCH_LIMIT = 90.0f;     // the view's pitch stays within this of the horizon

    // ---- set by the scene builder ----
    float cameraSensitivity{1.0f};        // look-around: degrees per unit of "RotateHorizontal" / "RotateVertical"
    float timeToTranslate{0.15f};         // seconds before the view copies the parent again; the turn-back's length
    float cameraSmoothness{1.25f};        // the look-around's smoothing, of the way per second
    engine::SceneObject* parent{nullptr}; // the rig parent (MoveParentCamera)
    float yAmplitude{0.1f};               // sway along the view's up axis, metres
    float yFrequency{0.2f};               // radians per second
    float xAmplitude{0.05f};              // sway along the view's right axis, metres
    float xFrequency{0.2f};               // radians per second
    float fieldOfViewAtRest{60.0f};       // degrees: the view's angle while not zooming
    float fieldOfViewZoomed{40.0f};       // degrees: the angle "EnLarge" zooms to
    engine::Camera* _camera{nullptr};     // the camera; found on creation on this object or below it when unset

    [[nodiscard]] bool HasCameraControl() const; // see above
    [[nodiscard]] float TargetFieldOfView() const { return _incrementFov; }
    [[nodiscard]] bool WasRotated() const { return _wasRotated; } // a look-around turned the view since the reset
    // The look-around's offsets from the parent's rotation, degrees (x: yaw, subtracted from the parent's;
    // y: pitch, added): where the player's input has turned the view to, and where it has got so far.
    [[nodiscard]] engine::Vector2 LookWanted() const { return {_yRotation, _xRotation}; }
    [[nodiscard]] engine::Vector2 LookShown() const { return {_yRot, _xRot}; }
    [[nodiscard]] bool IsResetting() const { return _cameraResetting; }
    [[nodiscard]] engine::Vector3 Sway() const { return {xSinus, ySinus, 0.0f}; } // (right, up) offsets

    void Validate(engine::Validation& v) const override { v.Require(parent, "parent"); }

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnUpdate() override;

private:
    void BubbleUpdate();                 // the sway
    void CameraRotate();                 // one step of the look-around
    void CameraReset();                  // the look-around's offsets back to nothing
    engine::Task CameraResetAnimation(); // the turn back to the parent's rotation
    void OnGameEnded() { _isGameEnded = true; }

    float _incrementFov{60.0f};  // the target angle this frame
    bool _wasRotated{false};     // the look-around has turned the view since the last reset
    float _maxSensitivity{1.0f}; // cameraSensitivity as created: the look-around's speed limit
    float _yRotation{0.0f};      // the look-around's wanted yaw offset (degrees, subtracted from the parent's)
    float _xRotation{0.0f};      // its wanted pitch offset
    float _xRot{0.0f};           // the smoothed offsets, as shown
    float _yRot{0.0f};
    float targetX{0.0f}; // the last pitch shown
    float eulerZ{0.0f};  // the parent's roll, within -180..180
    float mouseX{0.0f};  // the last look-around input, clamped
    float mouseY{0.0f};
    float localMaxSensitivity{0.0f}; // the last frame's input limit
    float _timer{0.0f};              // the sway's clock, real seconds
    float ySinus{0.0f};              // the last sway offsets
    float xSinus{0.0f};
    float _rotateTimer{0.15f}; // scaled seconds since the last reset
    bool _isGameEnded{false};
    bool _cameraResetting{false}; // the turn-back runs
    engine::Subscription _gameEndedSubscription;
};

} // namespace Vorlo::Root::Durak
