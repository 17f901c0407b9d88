#pragma once
// The renderer feature that shows the camera image pixelated, as on an old low-resolution screen. Every
// camera, every frame, it queues its PixelizePass, which reduces the image to `screenHeight` rows and the
// matching number of columns for the camera's aspect and blows it up again without smoothing, just before
// post-processing; the UI is drawn later and stays sharp. A scene gets it through a PixelizeEffect.
#include "engine/gfx/RenderPipeline.h"

#include <memory>

class PixelizePass;

class PixelizeFeature final : public engine::RendererFeature {
public:
    struct CustomPassSettings {
        // The point of the frame at which the pass runs.
        engine::RenderPassEvent renderPassEvent{engine::RenderPassEvent::BeforeRenderingPostProcessing};
        int screenHeight{144}; // pixel rows of the pixelated image
    };

    PixelizeFeature();
    explicit PixelizeFeature(CustomPassSettings passSettings);
    ~PixelizeFeature() override;

    CustomPassSettings settings;              // copied into the pass by Create: set before the feature is added
    std::unique_ptr<PixelizePass> customPass; // made by Create (again on every call)

    void Create() override;
    void AddRenderPasses(engine::RenderPassQueue& renderer, const engine::RenderingData& renderingData) override;
    // The block grid: every block takes the one pixel under its centre, so the camera needs no more pixels
    // than there are blocks, and drawn at that size its pixel centres are the block centres. A camera with
    // fewer rows than the grid (or a grid below one row) keeps its full size.
    [[nodiscard]] engine::RenderTextureDescriptor
    CameraImageSize(const engine::RenderTextureDescriptor& full) const override;
};
