/*
 * Sizes the camera image and sprite sampling to the block grid, and queues the pass that Create
 * builds from the settings.
 */
#include "game/render/PixelizeFeature.h"

#include "game/render/PixelizePass.h"

PixelizeFeature::PixelizeFeature() = default;

PixelizeFeature::PixelizeFeature(CustomPassSettings passSettings) : settings(passSettings) {}

// Defined here, where PixelizePass is complete, because unique_ptr must be able to delete it.
PixelizeFeature::~PixelizeFeature() = default;

void PixelizeFeature::Create() {
    customPass = std::make_unique<PixelizePass>(settings);
}

void PixelizeFeature::AddRenderPasses(engine::RenderPassQueue& renderer, const engine::RenderingData&) {
    renderer.EnqueuePass(customPass.get()); // null before Create: the queue ignores it
}

int PixelizeFeature::Rows() const {
    return customPass ? customPass->settings.screenHeight : settings.screenHeight;
}

engine::RenderTextureDescriptor PixelizeFeature::CameraImageSize(const engine::RenderTextureDescriptor& full) const {
    const int rows = Rows();
    if (rows < 1 || rows >= full.height) return full;
    engine::RenderTextureDescriptor grid = full;
    // A 1920 by 1080 camera with 144 rows becomes 256 by 144.
    grid.width = PixelizePass::PixelScreenWidth(full.width, full.height, rows);
    grid.height = rows;
    return grid;
}

int PixelizeFeature::SpriteSamples(const engine::RenderTextureDescriptor& full) const {
    const int rows = Rows();
    // Must use the same test as CameraImageSize, so extra samples go only with a reduced image.
    return rows < 1 || rows >= full.height ? 1 : BLOCK_SAMPLES;
}
