/*
 * Copies the pose holder's position and rotation onto this node each update, without smoothing.
 */
#include "game/camera/MoveParentCamera.h"

namespace Vorlo::Root::Durak {

void MoveParentCamera::OnUpdate() {
    const engine::Transform& pose = _cameraPrediction->GetTransform();
    GetTransform().SetPositionAndRotation(pose.Position(), pose.Rotation());
}

} // namespace Vorlo::Root::Durak
