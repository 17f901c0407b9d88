// What the pixelation costs or saves: the Demo scene's frame offscreen at 1280 x 720 on the real GL driver,
// with its PixelizeEffect (the camera drawn at the 256 x 144 block grid, then the pass) and with the effect
// disabled (the camera drawn at 1280 x 720, no pass), and the difference. Each frame ends with glFinish so
// that the GPU's work is inside the measured time; one iteration is a pair of frames, one of each.
#include "bench/support/OffscreenFrames.h"
#include "content/scenes/DemoScene.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/render/PixelizeEffect.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

bench::Measured g_with, g_without; // over every run of the benchmark

// Frames with and without the pass alternate in one engine, so that both see the same load on the
// machine (the software GL driver shares its cores with everything else); turning the effect on or off
// happens between the timed frames.
void BM_DemoWithAndWithoutPixelize1280x720(benchmark::State& state) {
    bench::OffscreenEngine run = bench::MakeOffscreenEngine(1280, 720);
    if (!run.engine) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    engine::Engine& engine = *run.engine;
    engine.Scenes().Register(content::DEMO_SCENE, content::BuildDemoScene);
    engine.Scenes().LoadSceneNow(content::DEMO_SCENE);
    auto* effect = engine.Scenes().ActiveScene().FindFirst<PixelizeEffect>();
    if (!effect) {
        state.SkipWithError("the Demo scene has no PixelizeEffect");
        return;
    }
    engine.StepFrames(30); // textures uploaded, shaders compiled, glyphs packed, targets made
    glFinish();
    bench::Measured with, without;
    for (auto _ : state) {
        effect->SetEnabled(true);
        with.Add(bench::TimedFrame(engine));
        effect->SetEnabled(false);
        without.Add(bench::TimedFrame(engine));
    }
    state.counters["with_ms"] = with.PerFrame() * 1e3;
    state.counters["without_ms"] = without.PerFrame() * 1e3;
    state.counters["difference_ms"] = (with.PerFrame() - without.PerFrame()) * 1e3;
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
        std::printf("demo frame with the pixelation %.3f ms, without %.3f ms: with minus without is %.3f ms a frame\n",
                    g_with.PerFrame() * 1e3, g_without.PerFrame() * 1e3,
                    (g_with.PerFrame() - g_without.PerFrame()) * 1e3);
    return 0;
}
