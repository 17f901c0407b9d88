/*
 * Gathers same-sized textures as numbered layers and creates their GPU bookkeeping on demand.
 * Textures hold the array strongly while it holds them weakly, so there is no ownership cycle.
 */
#include "engine/gfx/TextureArray.h"

#include "engine/gfx/MipChain.h"
#include "engine/gfx/Texture.h"

namespace engine {

std::shared_ptr<TextureArray> TextureArray::Create(int width, int height) {
    return std::make_shared<TextureArray>(width, height);
}

TextureArray::TextureArray(int width, int height)
    : _width(width), _height(height), _firstLevel(ExactHalvings(width, height)) {}

bool TextureArray::Add(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->IsFallback() || texture->Filter() != FilterMode::Linear || texture->Array() ||
        texture->Width() != _width || texture->Height() != _height || _width <= 0 || _height <= 0)
        return false;
    // The index is taken before the push, so it matches the new entry; dead textures keep their
    // entries, so indices never shift.
    texture->JoinArray(shared_from_this(), int(_layers.size()));
    _layers.push_back(texture);
    return true;
}

std::shared_ptr<const Texture> TextureArray::Layer(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return nullptr;
    return _layers[std::size_t(layer)].lock();
}

TextureArray::Block& TextureArray::GpuBlock(int layer) const {
    const auto block = std::size_t(layer / LAYERS_PER_BLOCK);
    // Layer 85 falls in block 2, so blocks 0 to 2 come to exist. Returned references survive later
    // growth because each block is allocated separately.
    while (_blocks.size() <= block)
        _blocks.push_back(std::make_unique<Block>());
    return *_blocks[block];
}

} // namespace engine
