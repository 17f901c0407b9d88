// What the pixelation pass costs: the Demo scene's frame offscreen at 1280 x 720 on the real GL driver,
// with the pass (as the scene is built) and with its PixelizeEffect disabled, and the difference. Each
// frame ends with glFinish so that the GPU's work is inside the measured time; one iteration is a pair
// of frames, one of each.
#include "content/scenes/DemoScene.h"
#include "engine/backend/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/render/PixelizeEffect.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct Measured {
    double seconds{0};
    long long frames{0};
    [[nodiscard]] double PerFrame() const { return frames > 0 ? seconds / double(frames) : 0.0; }
};
Measured g_with, g_without; // over every run of the benchmark

// Times one frame: the engine's step and the GPU's work.
double TimedFrame(engine::Engine& engine) {
    const auto start = std::chrono::steady_clock::now();
    engine.Step();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Frames with and without the pass alternate in one engine, so that both see the same load on the
// machine (the software GL driver shares its cores with everything else); turning the effect on or off
// happens between the timed frames.
void BM_DemoWithAndWithoutPixelize1280x720(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::SdlBackendOptions options;
    options.offscreen = true;
    options.width = 1280;
    options.height = 720;
    options.sound = false;
    std::string error;
    auto backend = engine::SdlBackend::Create(options, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::SdlBackend* sdl = backend.get();
    engine::EngineOptions engineOptions;
    engineOptions.seed = 1;
    engine::Engine engine(std::move(backend), engineOptions);
    sdl->Attach(engine);
    engine.Scenes().Register(content::DEMO_SCENE, content::BuildDemoScene);
    engine.Scenes().LoadSceneNow(content::DEMO_SCENE);
    auto* effect = engine.Scenes().ActiveScene().FindFirst<PixelizeEffect>();
    if (!effect) {
        state.SkipWithError("the Demo scene has no PixelizeEffect");
        return;
    }
    engine.StepFrames(30); // textures uploaded, shaders compiled, glyphs packed, targets made
    glFinish();
    Measured with, without;
    for (auto _ : state) {
        effect->SetEnabled(true);
        with.seconds += TimedFrame(engine);
        ++with.frames;
        effect->SetEnabled(false);
        without.seconds += TimedFrame(engine);
        ++without.frames;
    }
    state.counters["with_ms"] = with.PerFrame() * 1e3;
    state.counters["without_ms"] = without.PerFrame() * 1e3;
    state.counters["pass_ms"] = (with.PerFrame() - without.PerFrame()) * 1e3;
    g_with.seconds += with.seconds;
    g_with.frames += with.frames;
    g_without.seconds += without.seconds;
    g_without.frames += without.frames;
}

BENCHMARK(BM_DemoWithAndWithoutPixelize1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_with.frames > 0 && g_without.frames > 0)
        std::printf("demo frame with the pixelation pass %.3f ms, without %.3f ms: the pass costs %.3f ms a frame\n",
                    g_with.PerFrame() * 1e3, g_without.PerFrame() * 1e3,
                    (g_with.PerFrame() - g_without.PerFrame()) * 1e3);
    return 0;
}
