#pragma once
// Same-sized pictures the renderer may hold as the layers of one array texture, so that sprites showing
// different ones still go out in one draw (a deck of card faces: one draw instead of one per card). Unlike
// an atlas, a layer's mipmap levels never blend with a neighbour's, so every layer samples exactly as its
// texture alone would. A texture joins one array at most and keeps working as itself: a draw that samples
// finer levels than the array holds (a card brought close) draws from the texture's own GL texture.
#include "engine/gfx/GpuSlot.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture;

class TextureArray final : public std::enable_shared_from_this<TextureArray> {
public:
    // Layers held by one GL array texture; more layers go to further ones. Just above the 38 pictures of
    // a match's deck and backs, so that those go into one: the driver holds memory for every layer of a
    // block from the start (with 64, some 0.8 MB more for the cards' 26 unused ones).
    static constexpr int LAYERS_PER_BLOCK = 40;

    [[nodiscard]] static std::shared_ptr<TextureArray> Create(int width, int height);

    // Makes the texture the next layer. False, changing nothing, for a texture of another size, one
    // filtered without mipmaps, the missing-texture checker, or one in an array already.
    bool Add(const std::shared_ptr<Texture>& texture);

    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }
    [[nodiscard]] int LayerCount() const { return int(_layers.size()); }
    [[nodiscard]] std::shared_ptr<const Texture> Layer(int layer) const; // null once that texture died
    // The mip level the GL array textures begin at: the coarsest whose sides are the picture's halved
    // exactly, which is what the renderer holds of a texture whose levels come on demand, drawn small.
    [[nodiscard]] int FirstLevel() const { return _firstLevel; }

    // The renderer's: per block of LAYERS_PER_BLOCK layers, the GL texture and each layer's uploaded
    // Texture::Version (0: not uploaded).
    struct Block {
        GpuSlot gpu;
        std::vector<std::uint64_t> uploaded;
    };
    [[nodiscard]] Block& GpuBlock(int layer) const;

    TextureArray(int width, int height); // use Create
    TextureArray(const TextureArray&) = delete;
    TextureArray& operator=(const TextureArray&) = delete;

private:
    int _width;
    int _height;
    int _firstLevel;
    std::vector<std::weak_ptr<const Texture>> _layers;
    mutable std::vector<std::unique_ptr<Block>> _blocks;
};

} // namespace engine
