// Frame time of the gameplay scene against an empty frame (clear and swap), offscreen on the real GL
// driver, at 640 x 360, 1280 x 720, 1920 x 1080 and 2560 x 1440, and the ratio of the two at each size. The
// match is dealt and waits at the player's turn: the dugout, the soldier breathing, both hands, the deck and
// its trump, the lamp's light on the cards, the HUD and the pixelation with its sampled cards. Gameplay
// frames and empty frames alternate in one engine (the empty one draws nothing but the clear), so that both
// see the same load on the machine; the software GL driver shares its cores with everything else. Each
// frame ends with glFinish so that the GPU's work is inside the measured time. The figures are medians of
// single frames, which a busy neighbour disturbs less than a mean; the load average is printed with them.
#include "bench/support/OffscreenFrames.h"
#include "content/scenes/SceneRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/TemporaryDir.h"
#include "game/match/CardDealerManager.h"
#include "game/match/PlayerTurnState.h"
#include "game/settings/UserSettings.h"
#include "game/shared/Scenes.h"
#include "game/shell/GameplayEntryPoint.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <unistd.h>
#include <utility>

namespace {

struct SizeFigures {
    bench::Samples gameplay, empty;
};
std::map<std::pair<int, int>, SizeFigures> g_figures; // by (width, height), over every run of the benchmark
double g_loadBefore = -1, g_loadAfter = -1;

double LoadAverage() {
    double load[1] = {-1};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

void BM_GameplayAgainstEmptyFrame(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    const engine::TemporaryDir config("durak-bench-");
    if (config.Path().empty()) {
        state.SkipWithError("no temporary directory for the settings");
        return;
    }
    bench::OffscreenEngine run = bench::MakeOffscreenEngine(width, height, config.Path(), 1.0 / 60.0);
    if (!run.engine) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    engine::Engine& engine = *run.engine;
    engine::SdlBackend* sdl = run.sdl;
    Vorlo::Assets::Game::Scripts::Localization::UserSettings settings(engine.Settings());
    settings.SetHintOn(false);
    settings.SetStoryOn(false);
    content::RegisterScenes(engine.Scenes());
    if (!engine.Scenes().LoadSceneNow(Vorlo::Root::Scenes::GAMEPLAY)) {
        state.SkipWithError("the gameplay scene did not load");
        return;
    }
    engine::Scene& scene = engine.Scenes().ActiveScene();
    scene.FindFirst<Vorlo::Root::EntryPoint::GameplayEntryPoint>()->Run();
    auto* dealer = scene.FindFirst<Vorlo::CardDealerManager>();
    // The deal, and the soldier's first attack if he has it, until the match waits for the player; the
    // frames on the way are cleared only, which plays them as fast and the same way.
    sdl->SetClearOnly(true);
    for (int i = 0; i < 5000 && !(dealer->IsCurrent<Vorlo::Root::Durak::PlayerTurnState>() && !dealer->IsTranslating());
         ++i)
        engine.Step();
    sdl->SetClearOnly(false);
    engine.StepFrames(30); // the hand laid out, textures uploaded, shaders compiled
    glFinish();
    if (!dealer->IsCurrent<Vorlo::Root::Durak::PlayerTurnState>()) {
        state.SkipWithError("the match never reached the player's turn");
        return;
    }
    SizeFigures& figures = g_figures[{width, height}];
    if (g_loadBefore < 0) g_loadBefore = LoadAverage();
    for (auto _ : state) {
        sdl->SetClearOnly(false);
        const double gameplay = bench::TimedFrame(engine);
        sdl->SetClearOnly(true);
        const double empty = bench::TimedFrame(engine);
        figures.gameplay.Add(gameplay);
        figures.empty.Add(empty);
        state.SetIterationTime(gameplay);
    }
    g_loadAfter = LoadAverage();
    state.counters["gameplay_ms"] = figures.gameplay.Median() * 1e3;
    state.counters["empty_ms"] = figures.empty.Median() * 1e3;
    state.counters["times_empty"] = figures.gameplay.Median() / figures.empty.Median();
}

BENCHMARK(BM_GameplayAgainstEmptyFrame)
    ->Args({640, 360})
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_figures.empty()) return 0;
    std::printf("\n%-11s %12s %10s %12s %8s\n", "size", "gameplay ms", "empty ms", "times empty", "frames");
    for (const auto& [size, f] : g_figures) {
        if (f.gameplay.Count() == 0) continue;
        std::printf("%5dx%-5d %12.3f %10.3f %12.2f %8zu\n", size.first, size.second, f.gameplay.Median() * 1e3,
                    f.empty.Median() * 1e3, f.gameplay.Median() / f.empty.Median(), f.gameplay.Count());
    }
    std::printf("(medians of single frames; load average %.2f before, %.2f after, on %ld cores)\n", g_loadBefore,
                g_loadAfter, sysconf(_SC_NPROCESSORS_ONLN));
    return 0;
}
