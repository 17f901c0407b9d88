/*
 * Holds a render target's description to a size of at least 1 x 1 and counts its changes; the
 * constructor goes through the same setter.
 */
#include "engine/gfx/RenderTexture.h"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(RenderTextureDescriptor descriptor) {
    SetDescriptor(descriptor);
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, FilterMode filter, bool depth) {
    return std::make_shared<RenderTexture>(RenderTextureDescriptor{width, height, filter, depth});
}

void RenderTexture::SetDescriptor(RenderTextureDescriptor descriptor) {
    descriptor.width = std::max(1, descriptor.width);
    descriptor.height = std::max(1, descriptor.height);
    // Compared after clamping, so asking a 1 x 1 target for 0 x 0 leaves the version alone.
    if (descriptor == _descriptor) return;
    _descriptor = descriptor;
    ++_version;
}

} // namespace engine
