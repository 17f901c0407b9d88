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
    // Coverage samples of every block for the cards (and the other sprites), when the grid is coarser than
    // the camera: four (a rotated grid, as drivers place them) catch any edge or stroke a quarter of a
    // block wide wherever it falls, so a card's edge, where a cover lies over its attack or one card of
    // the hand over the next, shows as its share of the block instead of jumping a whole block as the
    // card moves over the grid. The card pictures need none of this (they are filtered at the mip level
    // of a block's size), nor do the room's meshes, which would double the frame's cost with samples.
    static constexpr int BLOCK_SAMPLES = 4;

    // The block grid: every block is the average of what lies under it, so the camera is drawn at the
    // grid's size (a finer image would only be averaged away). A camera with fewer rows than the grid (or
    // a grid below one row) keeps its full size and one sample.
    [[nodiscard]] engine::RenderTextureDescriptor
    CameraImageSize(const engine::RenderTextureDescriptor& full) const override;
    [[nodiscard]] int SpriteSamples(const engine::RenderTextureDescriptor& full) const override;

private:
    [[nodiscard]] int Rows() const; // the pass's grid once made, else the settings'
};
