#include "engine/gfx/Frustum.h"

namespace engine {

bool BoxOutsideView(const Matrix4& localToClip, const Vector3& min, const Vector3& max) {
    // Bit p set: the corner lies beyond plane p (x < -w, x > w, y < -w, y > w, z < -w, z > w).
    unsigned beyondAll = 0x3f;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z);
        const Vector4 c = localToClip * Vector4(local, 1.0f);
        unsigned beyond = 0;
        beyond |= (c.x < -c.w) ? 1u : 0u;
        beyond |= (c.x > c.w) ? 2u : 0u;
        beyond |= (c.y < -c.w) ? 4u : 0u;
        beyond |= (c.y > c.w) ? 8u : 0u;
        beyond |= (c.z < -c.w) ? 16u : 0u;
        beyond |= (c.z > c.w) ? 32u : 0u;
        beyondAll &= beyond;
        if (!beyondAll) return false;
    }
    return true;
}

} // namespace engine
