#include "game/camera/CameraController.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/gfx/Camera.h"
#include "engine/tween/Tween.h"
#include "game/settings/UserSettings.h"
#include "game/shared/MainEventBus.h"
#include "game/shared/PlayerConfig.h"
#include "game/table/GamepadInput.h"

#include <algorithm>
#include <cmath>

namespace Vorlo::Root::Durak {

namespace {
// An angle read back from a node (0..360) as the signed angle it stands for (-180..180].
float Signed(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}
} // namespace

void CameraController::OnCreate() {
    _maxSensitivity = cameraSensitivity;
    if (!_camera) _camera = Object().GetComponentInChildren<engine::Camera>(true);
    _incrementFov = fieldOfViewAtRest;
}

void CameraController::OnActivate() {
    _gameEndedSubscription = MainEventBus::GameEnded.Subscribe([this] { OnGameEnded(); });
}

void CameraController::OnDeactivate() {
    _gameEndedSubscription.Reset();
}

bool CameraController::HasCameraControl() const {
    return PlayerConfig::CameraControl && PlayerConfig::FirstBlockEnded && !_isGameEnded;
}

void CameraController::OnUpdate() {
    engine::Transform& view = GetTransform();
    const engine::Transform& rig = parent->GetTransform();
    const float dt = GetEngine().GetTime().DeltaTime();

    if (PlayerConfig::CameraBubble)
        BubbleUpdate();
    else
        view.SetPosition(rig.Position());

    if (_camera)
        _camera->fieldOfView += (_incrementFov - _camera->fieldOfView) * std::clamp(dt * ZOOM_RATE, 0.0f, 1.0f);

    const GamepadInput* gamepad = GamepadInput::Instance();
    if (gamepad && gamepad->EnLargeHeld() && HasCameraControl()) {
        // The zoom starts only from a view opened (nearly) to rest; once started it holds its target.
        if (_camera && _camera->fieldOfView > fieldOfViewAtRest - 1.0f) _incrementFov = fieldOfViewZoomed;
    } else {
        _incrementFov = fieldOfViewAtRest;
    }

    if (_cameraResetting) return;
    if (HasCameraControl()) {
        CameraRotate();
        return;
    }
    _rotateTimer += dt;
    if (_wasRotated) {
        CameraReset();
        StartTask(CameraResetAnimation());
    } else if (_rotateTimer >= timeToTranslate) {
        view.SetRotation(rig.Rotation());
    }
}

void CameraController::BubbleUpdate() {
    const float step = GetEngine().GetTime().UnscaledDeltaTime();
    if (step > SWAY_LONGEST_STEP) return;
    _timer += step;
    const float t = _timer;
    const float up = yAmplitude * std::sin(t * yFrequency);
    const float across = yAmplitude * std::cos(t * yFrequency);
    const float motion = Assets::Game::Scripts::Localization::UserSettings::Current().Options().MotionFactor();
    ySinus = motion * (up * up + SQRT_TWO * up * across);
    xSinus = motion * -xAmplitude * std::sin(t * xFrequency);
    engine::Transform& view = GetTransform();
    view.SetPosition(parent->GetTransform().Position() + view.Up() * ySinus + view.Right() * xSinus);
}

void CameraController::CameraRotate() {
    const float dt = GetEngine().GetTime().DeltaTime();
    const GamepadInput* gamepad = GamepadInput::Instance();
    const engine::Vector2 look = gamepad ? gamepad->Rotation() : engine::Vector2(0.0f);
    mouseX = look.x * cameraSensitivity;
    mouseY = look.y * cameraSensitivity;
    localMaxSensitivity = _maxSensitivity * dt * LOOK_RATE;
    mouseX = std::clamp(mouseX, -localMaxSensitivity, localMaxSensitivity);
    mouseY = std::clamp(mouseY, -localMaxSensitivity, localMaxSensitivity);

    _yRotation -= mouseX;
    _xRotation = std::clamp(_xRotation - mouseY, LOOK_UP_LIMIT, LOOK_DOWN_LIMIT);
    const float smooth = std::clamp(cameraSmoothness * dt, 0.0f, 1.0f);
    _xRot += (_xRotation - _xRot) * smooth;
    _yRot += (_yRotation - _yRot) * smooth;

    // The parent's angles read back in 0..360: its pitch is taken as the signed angle it is before the clamp,
    // or a view pitched a little upward (350) would be clamped to looking straight down.
    const engine::Vector3 rig = parent->GetTransform().EulerAngles();
    targetX = std::clamp(Signed(rig.x) + _xRot, -PITCH_LIMIT, PITCH_LIMIT);
    eulerZ = Signed(rig.z);
    GetTransform().SetEulerAngles({targetX, rig.y - _yRot, eulerZ});
    // Only a view that has been turned needs the turn back (and the reset, which gives the outlines and the
    // clicks back): a player who never looked around loses nothing to a hint or the result screen that
    // blocks them.
    if (_xRotation != 0.0f || _yRotation != 0.0f || _xRot != 0.0f || _yRot != 0.0f) _wasRotated = true;
}

void CameraController::CameraReset() {
    _rotateTimer = 0.0f;
    mouseX = mouseY = 0.0f;
    _yRotation = _xRotation = 0.0f;
    _xRot = _yRot = 0.0f;
    _wasRotated = false;
    if (!PlayerConfig::ArtilleryShock) {
        PlayerConfig::BlockOutline = false;
        PlayerConfig::BlockInteraction = false;
    }
}

engine::Task CameraController::CameraResetAnimation() {
    _cameraResetting = true;
    co_await engine::DORotateQuaternion(GetTransform(), parent->GetTransform().Rotation(), timeToTranslate)
        .Completion();
    _cameraResetting = false;
}

} // namespace Vorlo::Root::Durak
