// The order in which the pipeline runs custom passes, checked without GL through a recording context.
#include "engine/gfx/RenderPipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <string>
#include <vector>

namespace {

using namespace engine;

// The passes and the test body write into the same list, which puts their steps in one order. The
// passes use it without a null check, so it must be set before a pipeline calls them.
std::vector<std::string>* g_log = nullptr;

// Each callback writes its name to the log and records one command, so a test can check both the
// order of the calls and the buffers that reach the context.
class LoggingPass final : public RenderPass {
public:
    // renderPassEvent belongs to the base class, so it is assigned in the body and not in the
    // initialiser list.
    LoggingPass(std::string name, RenderPassEvent event) : _name(std::move(name)) { renderPassEvent = event; }
    void OnCameraSetup(CommandBuffer& cmd, const RenderingData& data) override {
        g_log->push_back("setup " + _name);
        // A quarter of 1280 is 320 columns. The height of 0 is on purpose, to see it raised to 1.
        // The same "_Temp" name is turned into an id in all three callbacks, which is how they
        // refer to one texture.
        cmd.GetTemporaryRT(PropertyToID("_Temp" + _name), {data.cameraData.cameraTargetDescriptor.width / 4, 0},
                           FilterMode::Point);
    }
    void Execute(RenderContext& context, const RenderingData&) override {
        g_log->push_back("run " + _name);
        CommandBuffer cmd(_name);
        cmd.Blit(RenderTargetIdentifier::CameraTarget(),
                 RenderTargetIdentifier::Temporary(PropertyToID("_Temp" + _name)));
        context.ExecuteCommandBuffer(cmd);
    }
    void OnCameraCleanup(CommandBuffer& cmd) override {
        g_log->push_back("cleanup " + _name);
        cmd.ReleaseTemporaryRT(PropertyToID("_Temp" + _name));
    }

private:
    std::string _name;
};

// Queues the later pass first and a null last, so the run order can come only from the events and
// the null has to be skipped.
class TwoPassFeature final : public RendererFeature {
public:
    void Create() override { ++created; }
    void AddRenderPasses(RenderPassQueue& queue, const RenderingData&) override {
        queue.EnqueuePass(&late);
        queue.EnqueuePass(&early);
        queue.EnqueuePass(nullptr);
    }
    int created{0};
    // The queue receives plain pointers to these members, so the feature has to live as long as
    // the passes stay queued.
    LoggingPass late{"late", RenderPassEvent::BeforeRenderingPostProcessing};
    // One past a named event: a value between two injection points, which no RunEvent call in the
    // test names exactly.
    LoggingPass early{"early", RenderPassEvent(int(RenderPassEvent::AfterRenderingOpaques) + 1)};
};

TEST(RenderPipeline, PassesRunAtTheirInjectionPointInEventOrderAndAreCleanedUp) {
    std::vector<std::string> log;
    g_log = &log;
    RenderPipeline pipeline;
    auto feature = std::make_shared<TwoPassFeature>();
    pipeline.AddFeature(feature);
    pipeline.AddFeature(feature); // the same feature twice is one feature
    EXPECT_EQ(feature->created, 1);
    ASSERT_EQ(pipeline.Features().size(), 1u);

    RecordingRenderContext context;
    RenderingData data;
    data.cameraData.cameraTargetDescriptor = {1280, 720};
    // Collects the passes from the features and runs their setup. The expected log has setup and
    // cleanup in the order of queueing (late, early), while the runs follow the events.
    pipeline.BeginCamera(context, data);
    ASSERT_EQ(pipeline.QueuedPasses().size(), 2u);
    // Nothing runs here, as the event of "early" is greater by one. It is picked up by the next
    // call, after "sprites", so a RunEvent also runs passes waiting from between the previous
    // point and its own.
    pipeline.RunEvent(context, data, RenderPassEvent::AfterRenderingOpaques); // "early" is just past this point
    log.push_back("sprites");
    pipeline.RunEvent(context, data, RenderPassEvent::AfterRenderingTransparents);
    pipeline.RunEvent(context, data, RenderPassEvent::BeforeRenderingPostProcessing);
    pipeline.RunEvent(context, data, RenderPassEvent::AfterRenderingPostProcessing);
    pipeline.EndCamera(context, data);

    const std::vector<std::string> expected = {"setup late", "setup early",  "sprites",      "run early",
                                               "run late",   "cleanup late", "cleanup early"};
    EXPECT_EQ(log, expected);
    // Setup buffers, two passes, cleanup buffers; a temporary's size below 1 is raised to 1.
    ASSERT_EQ(context.executed.size(), 6u);
    // Buffers 0 and 1 are the setups, 2 and 3 the runs of early and late, 4 and 5 the cleanups; so
    // 0 is the setup of late and 5 the cleanup of early.
    const CommandBuffer::Command& get = context.executed[0].Commands().at(0);
    EXPECT_EQ(get.op, CommandBuffer::Op::GetTemporary);
    EXPECT_EQ(get.descriptor.width, 320);
    EXPECT_EQ(get.descriptor.height, 1);
    EXPECT_EQ(get.descriptor.filter, FilterMode::Point);
    EXPECT_EQ(context.executed[2].Name(), "early");
    EXPECT_EQ(context.executed[5].Commands().at(0).op, CommandBuffer::Op::ReleaseTemporary);

    pipeline.RemoveFeature(feature.get());
    // The queue is built anew for each camera, so a removed feature's passes are gone from the
    // next one.
    pipeline.BeginCamera(context, data);
    EXPECT_TRUE(pipeline.QueuedPasses().empty());
    // The log is a local of this test, so the global must not keep pointing to it.
    g_log = nullptr;
}

// A feature that makes use of a camera image of at most `rows` rows (its columns by the aspect).
class ReducingFeature final : public RendererFeature {
public:
    explicit ReducingFeature(int r) : rows(r) {}
    void Create() override {}
    void AddRenderPasses(RenderPassQueue&, const RenderingData&) override {}
    [[nodiscard]] RenderTextureDescriptor CameraImageSize(const RenderTextureDescriptor& full) const override {
        // Multiplying before dividing keeps the integer result exact: 1280 x 144 / 720 = 256. The
        // divisor is at least 1, so a height of 0 cannot divide by zero. Point filtering and no
        // depth differ from what the test passes in, which shows whose settings survive.
        return {full.width * rows / std::max(1, full.height), rows, FilterMode::Point, false};
    }
    int rows;
};

TEST(RenderPipeline, TheCameraIsDrawnAtTheSmallestImageAnyFeatureUses) {
    struct Case {
        std::vector<int> rows; // one reducing feature each
        int width, height;
        const char* why;
    };
    // For 2000 rows the feature answers 3555 x 2000, which is cut to the full size; for 0 rows it
    // answers 0 x 0, which is raised to 1 x 1.
    const Case cases[] = {
        {{}, 1280, 720, "no feature: the full size"},       {{360}, 640, 360, "one feature halves it"},
        {{360, 144, 720}, 256, 144, "the fewest rows win"}, {{2000}, 1280, 720, "never more than the full size"},
        {{0}, 1, 1, "never less than one pixel"},
    };
    for (const Case& c : cases) {
        RenderPipeline pipeline;
        // This feature does not override CameraImageSize, so the default must not stand in the way
        // of a smaller request.
        pipeline.AddFeature(std::make_shared<TwoPassFeature>()); // keeps every pixel
        for (int rows : c.rows)
            pipeline.AddFeature(std::make_shared<ReducingFeature>(rows));
        const RenderTextureDescriptor drawn = pipeline.CameraImageSize({1280, 720, FilterMode::Linear, true});
        EXPECT_EQ(drawn.width, c.width) << c.why;
        EXPECT_EQ(drawn.height, c.height) << c.why;
        EXPECT_EQ(drawn.filter, FilterMode::Linear) << "the camera target keeps its own filtering: " << c.why;
        EXPECT_TRUE(drawn.depth) << "and its depth buffer: " << c.why;
    }
}

// A feature that asks for this many samples per pixel for the sprites.
class SampledFeature final : public RendererFeature {
public:
    explicit SampledFeature(int s) : samples(s) {}
    void Create() override {}
    void AddRenderPasses(RenderPassQueue&, const RenderingData&) override {}
    [[nodiscard]] int SpriteSamples(const RenderTextureDescriptor&) const override { return samples; }
    int samples;
};

TEST(RenderPipeline, SpritesGetTheMostSamplesAnyFeatureAsksForAndAtLeastOne) {
    struct Case {
        std::vector<int> asked;
        int samples;
    };
    // The answer is the largest request with a floor of 1, so no feature, 0 and -3 all give 1, and
    // {2, 4, 1} gives 4 wherever the 4 stands.
    for (const Case& c : {Case{{}, 1}, Case{{0}, 1}, Case{{2, 4, 1}, 4}, Case{{-3}, 1}}) {
        RenderPipeline pipeline;
        for (int s : c.asked)
            pipeline.AddFeature(std::make_shared<SampledFeature>(s));
        EXPECT_EQ(pipeline.SpriteSamples({1280, 720, FilterMode::Linear, true}), c.samples) << c.asked.size();
    }
}

TEST(RenderPipeline, PropertyIdsAreStablePerName) {
    const int a = PropertyToID("_PixelBuffer");
    EXPECT_EQ(a, PropertyToID("_PixelBuffer"));
    EXPECT_NE(a, PropertyToID("_BlockCount"));
    EXPECT_EQ(PropertyName(a), "_PixelBuffer");
    // An id that was never handed out gives an empty name instead of an error.
    EXPECT_EQ(PropertyName(-5), "");
}

} // namespace
