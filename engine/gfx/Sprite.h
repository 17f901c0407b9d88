#pragma once
// A rectangle of a texture shown as a quad in the world: pixels per unit give its size in metres (a card
// face of 630 x 880 texels at 10000 pixels per unit is 0.063 x 0.088 m), the pivot is the point of the
// rectangle that sits on its object's origin.
#include "engine/core/Math.h"
#include "engine/gfx/Texture.h"

#include <memory>
#include <string>

namespace engine {

// Texels of a texture, measured from the picture's top-left corner (Image rows run top down).
struct SpriteRect {
    float x{0};
    float y{0};
    float width{0};
    float height{0};
};

class Sprite final {
public:
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 100.0f;

    // A null texture draws the rectangle in plain white (tinted by its renderer). A pixels-per-unit at or
    // below zero is refused (logged) and the default used.
    [[nodiscard]] static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, SpriteRect rect,
                                                        Vector2 pivot = {0.5f, 0.5f},
                                                        float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT);
    // The whole texture.
    [[nodiscard]] static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture,
                                                        float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT,
                                                        Vector2 pivot = {0.5f, 0.5f});
    // The whole texture, pixels per unit chosen so that the sprite is worldWidth metres wide.
    [[nodiscard]] static std::shared_ptr<Sprite> CreateWithWidth(std::shared_ptr<Texture> texture, float worldWidth,
                                                                 Vector2 pivot = {0.5f, 0.5f});

    std::shared_ptr<Texture> texture; // null: plain white
    SpriteRect rect;                  // texels of the texture
    Vector2 pivot{0.5f, 0.5f};        // 0..1 across the rectangle, from its bottom-left corner
    float pixelsPerUnit{DEFAULT_PIXELS_PER_UNIT};
    std::string name;

    [[nodiscard]] Vector2 Size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; } // metres
    // Local-space corners of the quad in its object's XY plane, bottom-left first, counter-clockwise.
    [[nodiscard]] Vector2 MinCorner() const { return -pivot * Size(); }
    [[nodiscard]] Vector2 MaxCorner() const { return (Vector2(1.0f) - pivot) * Size(); }
    // Texture coordinates (u0, v0) of the top-left texel corner and (u1, v1) of the bottom-right one,
    // v = 0 at the picture's top row.
    [[nodiscard]] Vector4 Uv() const;
    [[nodiscard]] const Texture& GetTexture() const { return texture ? *texture : *Texture::White(); }
};

} // namespace engine
