// Frame time of the demo scene against an empty frame (clear and swap), both offscreen at 1280 x 720 on
// the real GL driver, and the ratio of the two. Each frame ends with glFinish so that the GPU's work is
// inside the measured time.
#include "bench/support/OffscreenFrames.h"
#include "content/scenes/DemoScene.h"
#include "engine/core/SceneManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

bench::Measured g_empty, g_demo;

void RunFrames(benchmark::State& state, bool demo, bench::Measured& measured) {
    bench::OffscreenEngine run = bench::MakeOffscreenEngine(1280, 720);
    if (!run.engine) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    engine::Engine& engine = *run.engine;
    run.sdl->SetClearOnly(!demo);
    engine.Scenes().Register("Empty", [](engine::Scene&) {});
    engine.Scenes().Register(content::DEMO_SCENE, content::BuildDemoScene);
    engine.Scenes().LoadSceneNow(demo ? content::DEMO_SCENE : "Empty");
    engine.StepFrames(30); // textures uploaded, shaders compiled, glyphs packed, the flame alight
    glFinish();
    measured = {};
    for (auto _ : state)
        measured.Add(bench::TimedFrame(engine));
    state.counters["fps"] = benchmark::Counter(double(measured.frames), benchmark::Counter::kIsRate);
}

void BM_EmptyFrame1280x720(benchmark::State& state) {
    RunFrames(state, false, g_empty);
}
void BM_DemoFrame1280x720(benchmark::State& state) {
    RunFrames(state, true, g_demo);
}

BENCHMARK(BM_EmptyFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DemoFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_empty.frames > 0 && g_demo.frames > 0)
        std::printf("demo frame %.3f ms, empty frame %.3f ms: the demo costs %.2f times an empty frame\n",
                    g_demo.PerFrame() * 1e3, g_empty.PerFrame() * 1e3, g_demo.PerFrame() / g_empty.PerFrame());
    return 0;
}
