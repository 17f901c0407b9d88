/*
 * Each getter reads the source's Euler angles, replaces one of them and builds a new quaternion
 * without touching the node; its LookAtTarget counterpart writes that result back to the source.
 */
#include "game/camera/MakeRotateCore.h"

#include "engine/core/Transform.h"

#include <cmath>

namespace Vorlo::Root::Durak {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

Quaternion MakeRotateCore::GetLookAtTarget_Z(const Transform& source, const Transform& target) {
    const Vector3 euler = source.EulerAngles();
    const Vector3 d = target.Position() - source.Position();
    // An offset of (1, 0, 1) gives a yaw of 45 degrees and (0, 0, -1) gives 180. With the target
    // straight above or below, the yaw becomes 0 instead of keeping its old value.
    return engine::EulerToQuaternion({euler.x, glm::degrees(std::atan2(d.x, d.z)), euler.z});
}

void MakeRotateCore::LookAtTarget_Z(Transform& source, const Transform& target) {
    source.SetRotation(GetLookAtTarget_Z(source, target));
}

Quaternion MakeRotateCore::GetLookAtTarget_Y(const Transform& source, const Transform& target) {
    const Vector3 euler = source.EulerAngles();
    const float height = source.Position().y - target.Position().y;
    // Horizontal distance plays no part: a source 1 above the target pitches 45 degrees near or
    // far.
    return engine::EulerToQuaternion({glm::degrees(std::atan(height)), euler.y, euler.z});
}

void MakeRotateCore::LookAtTarget_Y(Transform& source, const Transform& target) {
    source.SetRotation(GetLookAtTarget_Y(source, target));
}

Quaternion MakeRotateCore::GetLookAtTarget_X(const Transform& source, const Transform& target, float multiplier) {
    const Vector3 euler = source.EulerAngles();
    const Vector3 d = target.Position() - source.Position();
    return engine::EulerToQuaternion({euler.x, euler.y, glm::degrees(std::atan2(d.y, d.x)) * multiplier});
}

void MakeRotateCore::LookAtTarget_X(Transform& source, const Transform& target) {
    source.SetRotation(GetLookAtTarget_X(source, target, 1.0f));
}

} // namespace Vorlo::Root::Durak
