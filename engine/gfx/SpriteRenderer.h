#pragma once
// Draws a Sprite as a textured quad in its object's XY plane, seen from both sides, and from either side the
// right way round (as if printed on both: a card's face shows by its draw order, whichever side of the
// quad the camera is on, and must not read mirrored). Sprites are drawn
// after the opaque meshes with the depth test on and depth writes off, ordered by sortingOrder and then
// back to front; where two sprites lie in the same plane (a card's face and back) the higher sortingOrder
// is the one seen, exactly, whatever the distance.
#include "engine/core/Component.h"
#include "engine/gfx/ActiveSet.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Sprite.h"

#include <array>
#include <memory>

namespace engine {

class SpriteRenderer final : public Component {
public:
    std::shared_ptr<const Sprite> sprite; // nothing is drawn while null; sprites are shared, never changed
    Color color{Color::White()};          // tint times the sprite's texels; each component drawn clamped to 0..1
    int sortingOrder{0};                  // higher draws later, over lower ones
    bool flipX{false};                    // mirror about the pivot's vertical line
    bool flipY{false};                    // mirror about the pivot's horizontal line
    std::shared_ptr<Material> material;   // optional: another shader; null draws with "Sprite"

    // The quad's corners in world space, in the object's own axes: (-x, -y), (+x, -y), (+x, +y), (-x, +y)
    // of the quad as drawn, flips applied (a flip mirrors the picture about the pivot, so with flipX the
    // first corner shows the picture's bottom-right texel). All at the object's origin without a sprite.
    [[nodiscard]] std::array<Vector3, 4> WorldCorners() const;

    [[nodiscard]] static const std::vector<SpriteRenderer*>& ActiveRenderers() { return Registry().Items(); }

protected:
    void OnActivate() override { Registry().Add(this); }
    void OnDeactivate() override { Registry().Remove(this); }

private:
    static ActiveSet<SpriteRenderer>& Registry();
};

} // namespace engine
