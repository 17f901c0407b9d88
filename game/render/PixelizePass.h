#pragma once
// The pixelation pass. At a camera's set-up it picks the block grid (`screenHeight` rows; columns by the
// camera's aspect, rounded half up: 256 at 16:9, 192 at 4:3, 144 at 1:1), tells the "Hidden/Pixelize"
// material the grid, and gets a point-filtered temporary target of that size. At execution it copies the
// camera image down through the material (one colour per block: the average of the pixels under it) and
// plainly back up, so that every texel of the small target becomes a sharp block. At clean-up the target
// goes back.
//
// Three cases leave the camera image as drawn instead: a target already at the grid's size (the renderer
// draws the camera there when the feature asks it to, and then every pixel is a block), a target without
// pixels (nothing to pixelate), and a `screenHeight` below 1 (a misuse, reported once), which would make
// the block size a division by zero.
#include "game/render/PixelizeFeature.h"

#include "engine/gfx/Material.h"

#include <memory>

class PixelizePass final : public engine::RenderPass {
public:
    static constexpr const char* SHADER = "Hidden/Pixelize";
    static constexpr const char* PIXEL_BUFFER = "_PixelBuffer"; // names the temporary target
    static constexpr const char* BLOCK_COUNT = "_BlockCount";   // (columns, rows, 0, 0)
    static constexpr const char* BLOCK_SIZE = "_BlockSize";     // (1 / columns, 1 / rows, 0, 0), in texture coordinates
    static constexpr const char* HALF_BLOCK_SIZE = "_HalfBlockSize"; // half of _BlockSize
    static constexpr const char* COMMAND_BUFFER = "Pixelize Pass";

    explicit PixelizePass(const PixelizeFeature::CustomPassSettings& passSettings);

    // Columns of the block grid for `rows` rows over a target of this size: the integer part of
    // (aspect x rows + 0.5), computed exactly, so a product ending in .5 rounds up. At least 1; a target
    // without pixels counts as square, as the camera's own aspect does.
    [[nodiscard]] static int PixelScreenWidth(int targetWidth, int targetHeight, int rows);

    void OnCameraSetup(engine::CommandBuffer& cmd, const engine::RenderingData& renderingData) override;
    void Execute(engine::RenderContext& context, const engine::RenderingData& renderingData) override;
    void OnCameraCleanup(engine::CommandBuffer& cmd) override;

    PixelizeFeature::CustomPassSettings settings;
    engine::RenderTargetIdentifier colorBuffer; // the camera's colour target of the current frame
    engine::RenderTargetIdentifier pixelBuffer; // the low-resolution temporary target
    int pixelBufferID{0};                       // the property id of "_PixelBuffer"
    std::shared_ptr<engine::Material> material; // of the shader "Hidden/Pixelize"
    int pixelScreenHeight{0};                   // the current camera's block grid
    int pixelScreenWidth{0};

private:
    engine::CommandBuffer _commands{COMMAND_BUFFER}; // the two copies, recorded anew every frame into the same buffer
    bool _pixelate{false};           // this camera frame draws the blocks (see above for when it does not)
    bool _warnedScreenHeight{false}; // the misuse is reported once, not every frame
};
