#pragma once
// Rotations that turn a node towards a target about one axis only, keeping its other two angles (Euler
// degrees of the node's world rotation, read in [0, 360)). Positions are world positions.
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace Vorlo::Root::Durak {

struct MakeRotateCore final {
    // Yaw towards the target in the horizontal plane: (x, atan2(dx, dz), z).
    [[nodiscard]] static engine::Quaternion GetLookAtTarget_Z(const engine::Transform& source,
                                                              const engine::Transform& target);
    static void LookAtTarget_Z(engine::Transform& source, const engine::Transform& target);
    // Pitch by the arc tangent of the height difference itself (source above target pitches down), not of
    // the slope: (atan(source.y - target.y), y, z).
    [[nodiscard]] static engine::Quaternion GetLookAtTarget_Y(const engine::Transform& source,
                                                              const engine::Transform& target);
    static void LookAtTarget_Y(engine::Transform& source, const engine::Transform& target);
    // Roll towards the target in the x-y plane, scaled: (x, y, atan2(dy, dx) * multiplier).
    [[nodiscard]] static engine::Quaternion GetLookAtTarget_X(const engine::Transform& source,
                                                              const engine::Transform& target, float multiplier);
    static void LookAtTarget_X(engine::Transform& source, const engine::Transform& target); // multiplier 1
};

} // namespace Vorlo::Root::Durak
