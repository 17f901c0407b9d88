#include "engine/gfx/GfxTweens.h"

#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/SpriteRenderer.h"

namespace engine {

// Capturing by reference is safe: the tween checks its owner before every write and ends once the
// component is destroyed.

TweenHandle DOColor(SpriteRenderer& sprite, const Color& color, float duration) {
    return To([&sprite] { return sprite.color; }, [&sprite](const Color& c) { sprite.color = c; }, color, duration,
              &sprite, &sprite);
}

TweenHandle DOFade(SpriteRenderer& sprite, float alpha, float duration) {
    return To([&sprite] { return sprite.color.a; }, [&sprite](float a) { sprite.color.a = a; }, alpha, duration,
              &sprite, &sprite);
}

TweenHandle DOColor(MeshRenderer& mesh, const Color& color, float duration, const std::string& property) {
    Material& material = mesh.MaterialInstance();
    // The material copy lives as long as the renderer holds it, which the owner check guarantees.
    return To([&material, property] { return material.GetColor(property); },
              [&material, property](const Color& c) { material.SetColor(property, c); }, color, duration, &mesh, &mesh);
}

} // namespace engine
