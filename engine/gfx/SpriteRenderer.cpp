/*
 * Keeps the set of active sprite renderers and places a sprite's quad in the world.
 */
#include "engine/gfx/SpriteRenderer.h"

namespace engine {

ActiveSet<SpriteRenderer>& SpriteRenderer::Registry() {
    // Created on first use, so it exists before the first renderer is added.
    static ActiveSet<SpriteRenderer> set;
    return set;
}

std::array<Vector3, 4> SpriteRenderer::WorldCorners() const {
    const Transform& t = GetTransform();
    if (!sprite) {
        const Vector3 p = t.Position();
        return {p, p, p, p};
    }
    Vector2 lo = sprite->MinCorner();
    Vector2 hi = sprite->MaxCorner();
    // Mirrors the extent about the pivot: -0.2 to 0.8 becomes -0.8 to 0.2, with lo still below hi.
    if (flipX) std::swap(lo.x, hi.x), lo.x = -lo.x, hi.x = -hi.x;
    if (flipY) std::swap(lo.y, hi.y), lo.y = -lo.y, hi.y = -hi.y;
    const Matrix4 m = t.LocalToWorldMatrix();
    auto world = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0, 1)); };
    return {world(lo.x, lo.y), world(hi.x, lo.y), world(hi.x, hi.y), world(lo.x, hi.y)};
}

} // namespace engine
