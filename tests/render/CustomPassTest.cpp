// A custom full-screen pass before post-processing, as the pixelation effect uses one: a point-filtered
// temporary target, a copy down through a material's second pass with a vector property, a plain copy up.
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/RenderPipeline.h"
#include "engine/gfx/SpriteRenderer.h"
#include "tests/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using namespace engine;

// The test adds a renderer feature whose pass shrinks the camera image to 8 x 6 pixels through a
// tinting material, then stretches it back over the same target. The fixture first builds a data
// directory holding the tint shader, since the engine is opened on it and the material is created
// by name from it. One frame of a white sprite on yellow is then read back and checked block by
// block.
constexpr int BLOCKS_X = 8, BLOCKS_Y = 6;

// Pass 0 paints red (so that a wrong pass index shows); pass 1 multiplies the source by _Tint.
constexpr const char* TINT_SHADER = R"(
uniform sampler2D _MainTex;
uniform vec4 _Tint;
#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUV;
out vec2 vUV;
void main() { vUV = aUV; gl_Position = vec4(aPosition.xy, 0.0, 1.0); }
#endif
#pragma pass
#ifdef FRAGMENT
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 0.0, 1.0); }
#endif
#pragma pass
#ifdef FRAGMENT
in vec2 vUV;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUV) * _Tint; }
#endif
)";

class BlockPass final : public RenderPass {
public:
    explicit BlockPass(std::shared_ptr<Material> m) : _material(std::move(m)) {}
    // Starts from the camera target's own descriptor and changes only the size, so the other
    // properties stay those of the image being copied.
    void OnCameraSetup(CommandBuffer& cmd, const RenderingData& data) override {
        RenderTextureDescriptor d = data.cameraData.cameraTargetDescriptor;
        d.width = BLOCKS_X;
        d.height = BLOCKS_Y;
        // Point filtering keeps the stretch back up from blending neighbouring texels, which would
        // soften the block edges.
        cmd.GetTemporaryRT(_id, d, FilterMode::Point);
    }
    void Execute(RenderContext& context, const RenderingData& data) override {
        CommandBuffer cmd("Blocks");
        // The last argument picks the shader's tinting pass; with 0 the whole image would come out
        // red, with no green at all.
        cmd.Blit(data.cameraData.colorTarget, RenderTargetIdentifier::Temporary(_id), _material, 1);
        cmd.Blit(RenderTargetIdentifier::Temporary(_id), data.cameraData.colorTarget);
        context.ExecuteCommandBuffer(cmd);
        ++executed;
    }
    void OnCameraCleanup(CommandBuffer& cmd) override { cmd.ReleaseTemporaryRT(_id); }
    // Counts over the pass's whole life, as the same object is queued each time.
    int executed{0};

private:
    std::shared_ptr<Material> _material;
    int _id{PropertyToID("_BlockBuffer")};
};

class BlockFeature final : public RendererFeature {
public:
    explicit BlockFeature(std::shared_ptr<Material> m) : pass(std::move(m)) {}
    void Create() override {}
    // Queues a pointer to the member, so the feature has to outlive the queue's use of it.
    void AddRenderPasses(RenderPassQueue& queue, const RenderingData&) override { queue.EnqueuePass(&pass); }
    BlockPass pass;
};

class CustomPass : public testing_support::RenderTest {
protected:
    // The build's shaders plus the test's own, in a data directory of the test.
    std::filesystem::path DataWithTintShader() {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        const auto dir = std::filesystem::temp_directory_path() / ("durak-pass-data-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Resources");
        std::filesystem::copy(std::filesystem::path(DURAK_TEST_DATA_DIR) / "Resources" / "Shaders",
                              dir / "Resources" / "Shaders", std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(dir / "Resources" / "Shaders" / "Test");
        // The temporary stream closes at the end of this statement, so the shader is fully written
        // before the path is returned.
        std::ofstream(dir / "Resources" / "Shaders" / "Test" / "Tint.glsl") << TINT_SHADER;
        _data = dir;
        return dir;
    }
    ~CustomPass() override {
        // The engine opened on this directory goes before the directory does.
        eng.reset();
        // With an error code the removal reports failure instead of throwing out of a destructor.
        std::error_code ignored;
        if (!_data.empty()) std::filesystem::remove_all(_data, ignored);
    }

private:
    std::filesystem::path _data;
};

TEST_F(CustomPass, BeforePostProcessingPassMakesSharpTintedBlocks) {
    OPEN_OR_SKIP(320, 240, DataWithTintShader());
    auto material = Material::Create("Test/Tint");
    material->SetVector("_Tint", {1.0f, 0.5f, 1.0f, 1.0f});
    auto feature = std::make_shared<BlockFeature>(material);
    eng->Pipeline().AddFeature(feature);
    Load([](Scene& s) {
        s.renderSettings.backgroundColor = Color(1, 1, 0); // yellow
        SceneObject* c = s.CreateObject("Camera");
        c->GetTransform().SetPosition({0, 0, -1});
        c->AddComponent<Camera>();
        Image white(2, 2);
        for (auto& b : white.rgba)
            b = 255;
        auto* sprite = s.CreateObject("White")->AddComponent<SpriteRenderer>();
        sprite->sprite = Sprite::CreateWithWidth(Texture::FromImage(white, FilterMode::Point), 0.5f);
        sprite->GetTransform().SetPosition({-0.3f, 0.1f, 0});
    });
    const Image frame = Frame();
    EXPECT_EQ(feature->pass.executed, 1);
    // At 320 x 240 each block is 40 x 40 pixels.
    const int bw = frame.width / BLOCKS_X, bh = frame.height / BLOCKS_Y;
    int white = 0, yellow = 0;
    for (int by = 0; by < BLOCKS_Y; ++by)
        for (int bx = 0; bx < BLOCKS_X; ++bx) {
            const std::uint8_t* first = frame.Pixel(bx * bw, by * bh);
            // White and yellow both have full green, so every block should show 255 * 0.5, about
            // 128, whichever it covers.
            EXPECT_NEAR(first[1], 128, 2) << "green not halved by _Tint through pass 1";
            // Blue tells the two apart: the tint leaves it at 255 for the sprite and 0 for the
            // background.
            white += first[2] > 200;
            yellow += first[2] < 40;
            for (int y = by * bh; y < (by + 1) * bh; ++y)
                for (int x = bx * bw; x < (bx + 1) * bw; ++x)
                    for (int ch = 0; ch < 3; ++ch)
                        ASSERT_EQ(frame.Pixel(x, y)[ch], first[ch]) << "block " << bx << "," << by << " is not sharp";
        }
    // Both colours must appear, or a frame of one flat colour would pass the sharpness check.
    EXPECT_GT(white, 0);
    EXPECT_GT(yellow, 0);
}

} // namespace
