// The pixelation pass without GL: its block grid, the commands it records at each point of a camera's
// frame, what it does with a bad row count or an empty target, and the component that puts it on the
// engine's pipeline for as long as a scene has it.
#include "game/render/PixelizePass.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/render/PixelizeEffect.h"
#include "game/render/PixelizeFeature.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::CommandBuffer;
using engine::RenderPassEvent;
using engine::RenderTargetIdentifier;

// Checks the pixelation pass through the commands it records, with no graphics device. The first
// test covers the grid arithmetic alone; the next ones add a feature to a pipeline, run camera
// frames through a recording context and look at the command buffers handed over at each point.
// Setup takes a small temporary target, the run point copies down to it and back, and cleanup
// releases it, all under one property id. The last test lets a scene component add and remove the
// feature on the engine's own pipeline.
struct GridCase {
    int width, height, rows;
    int columns;
    const char* why;
};

// The expected count is rows * width / height, rounded to the nearest whole number with halves
// going up, and at least 1. For 289x288 at 144 rows that is 144.5, so 145; for 1x1000 it is 0.144,
// which rounds to 0 and is raised to 1. An image lacking a side counts as square, so columns equal
// rows.
TEST(PixelizeGrid, ColumnsFollowTheCameraAspectRoundedHalfUp) {
    const GridCase cases[] = {
        {1280, 720, 144, 256, "16:9"},
        {1920, 1080, 144, 256, "16:9, another size"},
        {800, 600, 144, 192, "4:3"},
        {1024, 1024, 144, 144, "1:1"},
        {289, 288, 144, 145, "144.5 exactly: rounds up"},
        {287, 288, 144, 144, "143.5 exactly: rounds up"},
        {3, 2, 3, 5, "4.5 exactly: rounds up"},
        {1366, 768, 144, 256, "256.125 rounds down"},
        {2560, 1080, 144, 341, "21:9, 341.33"},
        {333, 199, 144, 241, "odd sizes, 240.96"},
        {641, 479, 144, 193, "odd sizes, 192.70"},
        {1280, 720, 720, 1280, "as many rows as the screen: one block per pixel"},
        {1, 1000, 144, 1, "a sliver: never fewer than one column"},
        {0, 0, 144, 144, "no pixels: counted square"},
        {0, 720, 144, 144, "no width: counted square, no division by zero"},
        {1280, 720, 0, 2, "no rows: counted as one"},
    };
    for (const GridCase& c : cases)
        EXPECT_EQ(PixelizePass::PixelScreenWidth(c.width, c.height, c.rows), c.columns)
            << c.width << "x" << c.height << " at " << c.rows << " rows: " << c.why;
}

// The target is given linear filtering and a true last field, so a test can tell what the pass
// changes in its own target (size and filter) from what it carries over.
engine::RenderingData Camera(int width, int height) {
    engine::RenderingData data;
    data.cameraData.colorTarget = RenderTargetIdentifier::CameraTarget();
    data.cameraData.cameraTargetDescriptor = {width, height, engine::FilterMode::Linear, true};
    return data;
}

// One camera frame through the pipeline, the way the GL renderer drives it; every command buffer the
// pass hands over, in order.
struct FramePoints {
    // Setup holds what BeginCamera produced, the middle two what the post-processing events
    // produced, and cleanup what EndCamera produced. An empty vector means the pass handed over
    // nothing at that point.
    std::vector<CommandBuffer> setup, beforePost, afterPost, cleanup;
};
// Runs the events in their fixed order and empties the context after each point of interest, so a
// buffer is credited to the step that produced it. A pass that records at the wrong time therefore
// lands in the wrong vector or trips the check in the middle.
FramePoints RunCamera(engine::RenderPipeline& pipeline, const engine::RenderingData& data) {
    engine::RecordingRenderContext context;
    FramePoints f;
    auto take = [&context](std::vector<CommandBuffer>& into) {
        into = std::move(context.executed);
        // A vector that has been moved from is only guaranteed to be valid, not empty, so it is
        // cleared before the next step adds to it.
        context.executed.clear();
    };
    pipeline.BeginCamera(context, data);
    take(f.setup);
    // Nothing is taken between these three events. The context was emptied after setup, so the
    // check below covers all three together.
    pipeline.RunEvent(context, data, RenderPassEvent::BeforeRenderingOpaques);
    pipeline.RunEvent(context, data, RenderPassEvent::AfterRenderingOpaques);
    pipeline.RunEvent(context, data, RenderPassEvent::AfterRenderingTransparents);
    EXPECT_TRUE(context.executed.empty()) << "the pass ran before the 3D image was complete";
    pipeline.RunEvent(context, data, RenderPassEvent::BeforeRenderingPostProcessing);
    take(f.beforePost);
    pipeline.RunEvent(context, data, RenderPassEvent::AfterRenderingPostProcessing);
    take(f.afterPost);
    pipeline.EndCamera(context, data);
    take(f.cleanup);
    return f;
}

TEST(PixelizePass, AtSixteenByNineItCopiesDownToTheBlockGridBeforePostProcessingAndBackUp) {
    engine::RenderPipeline pipeline;
    // Built with default settings, which the numbers below pin down: 144 rows, run before
    // post-processing. The test keeps its own pointer so it can read the pass after the pipeline
    // has the feature.
    auto feature = std::make_shared<PixelizeFeature>();
    pipeline.AddFeature(feature);
    // Adding the feature is what creates its pass; nothing here calls for that separately.
    ASSERT_NE(feature->customPass, nullptr);
    // One id has to tie the target taken in setup to both copies and to the release; each is
    // compared with it below.
    const int id = engine::PropertyToID("_PixelBuffer");

    const FramePoints f = RunCamera(pipeline, Camera(1280, 720));

    ASSERT_EQ(f.setup.size(), 1u);
    ASSERT_EQ(f.setup[0].Commands().size(), 1u);
    const CommandBuffer::Command& get = f.setup[0].Commands()[0];
    EXPECT_EQ(get.op, CommandBuffer::Op::GetTemporary);
    EXPECT_EQ(get.nameId, id);
    EXPECT_EQ(get.descriptor, (engine::RenderTextureDescriptor{256, 144, engine::FilterMode::Point, true}))
        << "the small target keeps the camera target's other properties and filters by point";

    const engine::Material& m = *feature->customPass->material;
    EXPECT_EQ(m.shader, "Hidden/Pixelize");
    // The shader gets the grid in three forms: the count, its reciprocal as the size of a block in
    // texture coordinates, and half of that. All three must come from the same 256 by 144 grid as
    // the target.
    EXPECT_EQ(m.GetVector("_BlockCount"), engine::Vector4(256, 144, 0, 0));
    EXPECT_EQ(m.GetVector("_BlockSize"), engine::Vector4(1.0f / 256, 1.0f / 144, 0, 0));
    EXPECT_EQ(m.GetVector("_HalfBlockSize"), engine::Vector4(0.5f / 256, 0.5f / 144, 0, 0));

    ASSERT_EQ(f.beforePost.size(), 1u);
    EXPECT_EQ(f.beforePost[0].Name(), "Pixelize Pass");
    const auto& blits = f.beforePost[0].Commands();
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[0].op, CommandBuffer::Op::Blit);
    EXPECT_EQ(blits[0].source, RenderTargetIdentifier::CameraTarget());
    EXPECT_EQ(blits[0].destination, RenderTargetIdentifier::Temporary(id));
    // Compared by address, so the copy must use the very material whose vectors were checked
    // above, not an equal one.
    EXPECT_EQ(blits[0].material.get(), &m);
    EXPECT_EQ(blits[0].pass, 0);
    EXPECT_EQ(blits[1].op, CommandBuffer::Op::Blit);
    EXPECT_EQ(blits[1].source, RenderTargetIdentifier::Temporary(id));
    EXPECT_EQ(blits[1].destination, RenderTargetIdentifier::CameraTarget());
    EXPECT_EQ(blits[1].material, nullptr) << "the way up is a plain copy";
    EXPECT_TRUE(f.afterPost.empty());

    // The release comes with the end of the camera's frame, after both copies have used the
    // target, and names the id taken in setup.
    ASSERT_EQ(f.cleanup.size(), 1u);
    ASSERT_EQ(f.cleanup[0].Commands().size(), 1u);
    EXPECT_EQ(f.cleanup[0].Commands()[0].op, CommandBuffer::Op::ReleaseTemporary);
    EXPECT_EQ(f.cleanup[0].Commands()[0].nameId, id);

    // The next camera frame, at another aspect, picks its own grid.
    const FramePoints square = RunCamera(pipeline, Camera(600, 600));
    ASSERT_EQ(square.setup.size(), 1u);
    EXPECT_EQ(square.setup[0].Commands()[0].descriptor.width, 144);
    EXPECT_EQ(feature->customPass->pixelScreenWidth, 144);
    // Read through the reference taken after the first frame, so the same material must have been
    // updated with the new grid: 144 * 600 / 600 = 144 columns.
    EXPECT_EQ(m.GetVector("_BlockCount"), engine::Vector4(144, 144, 0, 0));
}

TEST(PixelizePass, SettingsOnThePipelineChooseTheRowsAndTheRunPoint) {
    engine::RenderPipeline pipeline;
    PixelizeFeature::CustomPassSettings settings;
    // Half the default rows. At 800x600 this gives 72 * 800 / 600 = 96 columns.
    settings.screenHeight = 72;
    // Moving the run point must move both copies with it: the buffer appears after post-processing
    // and nothing is left at the default point.
    settings.renderPassEvent = RenderPassEvent::AfterRenderingPostProcessing;
    pipeline.AddFeature(std::make_shared<PixelizeFeature>(settings));

    const FramePoints f = RunCamera(pipeline, Camera(800, 600));
    ASSERT_EQ(f.setup.size(), 1u);
    EXPECT_EQ(f.setup[0].Commands()[0].descriptor.width, 96);
    EXPECT_EQ(f.setup[0].Commands()[0].descriptor.height, 72);
    EXPECT_TRUE(f.beforePost.empty());
    ASSERT_EQ(f.afterPost.size(), 1u);
    EXPECT_EQ(f.afterPost[0].Commands().size(), 2u);
}

// The camera is drawn straight at the block grid's size, its sprites with four samples a block: the pass
// finds its grid on the smaller image and leaves it as drawn, taking no target and copying nothing (every
// pixel already is a block). A camera already short of the grid's rows, or a grid without rows, is drawn
// at its own size with one sample.
TEST(PixelizePass, TheCameraIsDrawnAtTheBlockGridsSize) {
    // Width and height are the camera's full size; the drawn size and samples are what the
    // pipeline should answer for it.
    struct Case {
        int rows, width, height, drawnWidth, drawnHeight, samples;
    };
    // The 300x144 camera is the boundary: it has exactly as many rows as the grid, and is still
    // drawn at its own size with one sample. The 1000x1000 camera at 72 rows shrinks to 72 by 72.
    for (const Case c :
         {Case{144, 1280, 720, 256, 144, 4}, Case{144, 800, 600, 192, 144, 4}, Case{144, 1366, 768, 256, 144, 4},
          Case{72, 1000, 1000, 72, 72, 4}, Case{144, 320, 100, 320, 100, 1}, Case{144, 300, 144, 300, 144, 1},
          Case{0, 1280, 720, 1280, 720, 1}}) {
        engine::RenderPipeline pipeline;
        PixelizeFeature::CustomPassSettings settings;
        settings.screenHeight = c.rows;
        auto feature = std::make_shared<PixelizeFeature>(settings);
        pipeline.AddFeature(feature);
        const engine::RenderTextureDescriptor drawn =
            pipeline.CameraImageSize({c.width, c.height, engine::FilterMode::Linear, true});
        EXPECT_EQ(drawn.width, c.drawnWidth) << c.rows << " rows at " << c.width << "x" << c.height;
        EXPECT_EQ(drawn.height, c.drawnHeight) << c.rows << " rows at " << c.width << "x" << c.height;
        EXPECT_EQ(pipeline.SpriteSamples({c.width, c.height, engine::FilterMode::Linear, true}), c.samples)
            << c.rows << " rows at " << c.width << "x" << c.height;
        // Only a camera that was really shrunk goes on. At their own size the others do not match
        // the grid, so the checks for an idle pass do not apply to them.
        if (c.rows < 1 || c.drawnHeight == c.height) continue;
        // The frame runs at the drawn size, as the pass would meet it. For 1280x720 that is
        // 256x144, whose own grid is again 256 by 144.
        const FramePoints f = RunCamera(pipeline, Camera(drawn.width, drawn.height));
        EXPECT_TRUE(f.setup.empty()) << c.rows << " rows at " << c.width << "x" << c.height;
        EXPECT_TRUE(f.beforePost.empty()) << "a copy down to the same grid and back up changes no pixel";
        // The grid is worked out even when nothing is recorded, so an idle pass still reports its
        // current width.
        EXPECT_EQ(feature->customPass->pixelScreenWidth, c.drawnWidth) << "the pass's grid on the drawn image";
    }
}

// No rows would make the block size a division by zero, and a target without pixels has nothing to
// pixelate: in both the camera image stays as drawn, no target is taken, and only the misuse is reported,
// once however many frames it lasts.
TEST(PixelizePass, NoRowsOrNoPixelsLeaveTheImageAsDrawn) {
    struct Case {
        int rows, width, height, warnings;
    };
    // Zero and negative rows are misuse and warn; a target with no pixels at all, or with a width
    // but no height, is skipped silently.
    for (const Case c : {Case{0, 1280, 720, 1}, Case{-3, 1280, 720, 1}, Case{144, 0, 0, 0}, Case{144, 1280, 0, 0}}) {
        // Each case has its own capture, pipeline and feature, so a warning already given in one
        // case cannot hide or add to those of the next.
        engine::LogCapture log;
        engine::RenderPipeline pipeline;
        PixelizeFeature::CustomPassSettings settings;
        settings.screenHeight = c.rows;
        pipeline.AddFeature(std::make_shared<PixelizeFeature>(settings));
        // Three frames tell one report from one per frame, which would count 3.
        for (int frame = 0; frame < 3; ++frame) {
            const FramePoints f = RunCamera(pipeline, Camera(c.width, c.height));
            EXPECT_TRUE(f.setup.empty()) << c.rows << " rows, " << c.width << "x" << c.height;
            EXPECT_TRUE(f.beforePost.empty()) << c.rows << " rows, " << c.width << "x" << c.height;
        }
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings) << c.rows << " rows";
    }
}

class PixelizeEffectTest : public testing_support::EngineTest {};

TEST_F(PixelizeEffectTest, TheSceneHasThePassWhileTheEffectIsActiveAndLosesItWithTheScene) {
    // The rows are set after AddTo() has returned. 100 differs from the default of 144, so finding
    // it in the pass below shows that the late setting was picked up.
    eng->Scenes().Register("Pixelated",
                           [](engine::Scene& s) { PixelizeEffect::AddTo(s)->settings.screenHeight = 100; });
    ASSERT_TRUE(eng->Scenes().LoadSceneNow("Pixelated"));
    auto* effect = scene().FindFirst<PixelizeEffect>();
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(eng->Pipeline().Features().size(), 1u);
    auto* feature = dynamic_cast<PixelizeFeature*>(eng->Pipeline().Features()[0].get());
    ASSERT_NE(feature, nullptr);
    // The component must hand out the same feature the pipeline holds, not a second one of its
    // own.
    EXPECT_EQ(feature, effect->Feature());
    ASSERT_NE(feature->customPass, nullptr) << "added without Create";
    EXPECT_EQ(feature->customPass->settings.screenHeight, 100) << "the builder's settings did not reach the pass";

    // Both switches take effect at once, with no frame in between, and switching on again leaves
    // one feature, not two.
    effect->SetEnabled(false);
    EXPECT_TRUE(eng->Pipeline().Features().empty());
    effect->SetEnabled(true);
    EXPECT_EQ(eng->Pipeline().Features().size(), 1u);

    // This scene is not given the effect here, so an empty list shows that the old scene took its
    // feature away as it was replaced.
    ASSERT_TRUE(eng->Scenes().LoadSceneNow("Test"));
    EXPECT_TRUE(eng->Pipeline().Features().empty()) << "the next scene is still pixelated";
}

} // namespace
