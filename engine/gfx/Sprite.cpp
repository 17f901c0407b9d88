/*
 * Builds sprites from a texture and a scale, and maps their rectangles to texture coordinates. The
 * two shorthand factories work out a rectangle or a scale and end in the full Create, the one
 * place that fills the fields.
 */
#include "engine/gfx/Sprite.h"

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, SpriteRect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    // Written as a negation so that NaN is refused too.
    if (!(pixelsPerUnit > 0)) {
        Log::Warning("sprite pixels per unit must be above 0 (got {}); using {}", pixelsPerUnit,
                     DEFAULT_PIXELS_PER_UNIT);
        pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;
    }
    if (texture) sprite->name = texture->Name();
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit, Vector2 pivot) {
    // The size is read before the texture is moved from below; without a texture the rectangle is
    // 1 x 1 texel.
    const SpriteRect whole{0, 0, texture ? float(texture->Width()) : 1.0f, texture ? float(texture->Height()) : 1.0f};
    return Create(std::move(texture), whole, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::CreateWithWidth(std::shared_ptr<Texture> texture, float worldWidth, Vector2 pivot) {
    const float width = texture ? float(texture->Width()) : 1.0f;
    if (!(worldWidth > 0)) {
        Log::Warning("sprite width must be above 0 m (got {}); using pixels per unit {}", worldWidth,
                     DEFAULT_PIXELS_PER_UNIT);
        return Create(std::move(texture), DEFAULT_PIXELS_PER_UNIT, pivot);
    }
    // A texture 630 texels wide shown 0.063 m wide gives 10000 pixels per unit.
    return Create(std::move(texture), width / worldWidth, pivot);
}

Vector4 Sprite::Uv() const {
    const Texture& t = GetTexture();
    const float w = t.Width() > 0 ? float(t.Width()) : 1.0f;
    const float h = t.Height() > 0 ? float(t.Height()) : 1.0f;
    if (!texture) return {0, 0, 1, 1};
    // A 64 x 64 rectangle at (64, 0) in a 128 x 64 texture gives (0.5, 0, 1, 1).
    return {rect.x / w, rect.y / h, (rect.x + rect.width) / w, (rect.y + rect.height) / h};
}

} // namespace engine
