#pragma once
// An off-screen colour target (with an optional depth buffer) of a given size: what a camera can draw
// into and a material can sample. Only its description lives here; the renderer makes the GL
// framebuffer in its slot on first use and remakes it when the description changes.
#include "engine/gfx/GpuSlot.h"
#include "engine/gfx/Texture.h"

#include <cstdint>
#include <memory>

namespace engine {

struct RenderTextureDescriptor {
    int width{0};
    int height{0};
    FilterMode filter{FilterMode::Linear};
    bool depth{true}; // has a depth buffer
    friend bool operator==(const RenderTextureDescriptor&, const RenderTextureDescriptor&) = default;
};

class RenderTexture final {
public:
    explicit RenderTexture(RenderTextureDescriptor descriptor);
    [[nodiscard]] static std::shared_ptr<RenderTexture>
    Create(int width, int height, FilterMode filter = FilterMode::Linear, bool depth = true);

    [[nodiscard]] const RenderTextureDescriptor& Descriptor() const { return _descriptor; }
    void SetDescriptor(RenderTextureDescriptor descriptor); // sizes below 1 become 1
    [[nodiscard]] int Width() const { return _descriptor.width; }
    [[nodiscard]] int Height() const { return _descriptor.height; }

    [[nodiscard]] std::uint64_t Version() const { return _version; }
    [[nodiscard]] GpuSlot& Gpu() const { return _gpu; } // framebuffer, colour texture, depth buffer

private:
    RenderTextureDescriptor _descriptor;
    std::uint64_t _version{1};
    mutable GpuSlot _gpu;
};

} // namespace engine
