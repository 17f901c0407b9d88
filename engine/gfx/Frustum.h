#pragma once
// Which objects a camera can skip: a box is out of view when all its corners lie beyond one and the same
// plane of the clip volume (left, right, bottom, top, near or far). The test works on homogeneous clip
// coordinates, so a box partly behind the eye is judged right too. A box that crosses the volume without
// a corner inside it counts as in view: that costs a draw, never a missing object.
#include "engine/core/Math.h"

namespace engine {

[[nodiscard]] bool BoxOutsideView(const Matrix4& localToClip, const Vector3& min, const Vector3& max);

} // namespace engine
