#include "game/render/PixelizePass.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdint>
#include <limits>

PixelizePass::PixelizePass(const PixelizeFeature::CustomPassSettings& passSettings)
    : settings(passSettings), pixelBufferID(engine::PropertyToID(PIXEL_BUFFER)),
      material(engine::Material::Create(SHADER)) {
    renderPassEvent = settings.renderPassEvent;
}

int PixelizePass::PixelScreenWidth(int targetWidth, int targetHeight, int rows) {
    if (targetWidth < 1 || targetHeight < 1) targetWidth = targetHeight = 1;
    rows = std::max(rows, 1);
    // floor(w / h * rows + 1/2) = floor((2 * w * rows + h) / (2 * h)): in whole numbers an exact half
    // stays exact whatever the size.
    const std::int64_t w = targetWidth, h = targetHeight;
    const std::int64_t columns = (2 * w * rows + h) / (2 * h);
    return int(std::clamp<std::int64_t>(columns, 1, std::numeric_limits<int>::max()));
}

void PixelizePass::OnCameraSetup(engine::CommandBuffer& cmd, const engine::RenderingData& renderingData) {
    const engine::CameraData& camera = renderingData.cameraData;
    colorBuffer = camera.colorTarget;
    engine::RenderTextureDescriptor descriptor = camera.cameraTargetDescriptor;
    pixelScreenHeight = settings.screenHeight;
    pixelScreenWidth = 0;
    _pixelate = false;
    if (pixelScreenHeight < 1) {
        if (!_warnedScreenHeight) {
            _warnedScreenHeight = true;
            engine::Log::Warning("the pixelation pass needs at least one row, not {}; the camera image is shown as is",
                                 pixelScreenHeight);
        }
        return;
    }
    if (descriptor.width < 1 || descriptor.height < 1) return; // a minimised window: nothing to draw
    pixelScreenWidth = PixelScreenWidth(descriptor.width, descriptor.height, pixelScreenHeight);
    // A camera drawn at the grid's own size is already one pixel a block: both copies would give back
    // the same pixels, and each would cost the driver a flush.
    if (descriptor.width == pixelScreenWidth && descriptor.height == pixelScreenHeight) return;

    const float width = float(pixelScreenWidth), height = float(pixelScreenHeight);
    material->SetVector(BLOCK_COUNT, {width, height, 0.0f, 0.0f});
    material->SetVector(BLOCK_SIZE, {1.0f / width, 1.0f / height, 0.0f, 0.0f});
    material->SetVector(HALF_BLOCK_SIZE, {0.5f / width, 0.5f / height, 0.0f, 0.0f});

    descriptor.width = pixelScreenWidth;
    descriptor.height = pixelScreenHeight;
    cmd.GetTemporaryRT(pixelBufferID, descriptor, engine::FilterMode::Point);
    pixelBuffer = engine::RenderTargetIdentifier::Temporary(pixelBufferID);
    _pixelate = true;
}

void PixelizePass::Execute(engine::RenderContext& context, const engine::RenderingData&) {
    if (!_pixelate) return;
    _commands.Clear();
    _commands.Blit(colorBuffer, pixelBuffer, material, 0); // down to the block grid
    _commands.Blit(pixelBuffer, colorBuffer);              // up again: point filtering keeps the blocks sharp
    context.ExecuteCommandBuffer(_commands);
}

void PixelizePass::OnCameraCleanup(engine::CommandBuffer& cmd) {
    if (_pixelate) cmd.ReleaseTemporaryRT(pixelBufferID);
    _pixelate = false;
}
