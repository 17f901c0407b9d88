// Frame time of the gameplay scene against an empty frame (clear and swap), offscreen at 1280 x 720 on the
// real GL driver, and the ratio of the two. The match is dealt and waits at the player's turn: the dugout,
// the soldier breathing, both hands, the deck and its trump, the lamp's light on the cards and the pixelation
// pass. Gameplay frames and empty frames alternate in one engine (the empty one draws nothing but the clear),
// so that both see the same load on the machine; the software GL driver shares its cores with everything
// else. Each frame ends with glFinish so that the GPU's work is inside the measured time. The load average
// is printed with the result.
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
#include <unistd.h>

namespace {

bench::Measured g_gameplay, g_empty; // over every run of the benchmark
double g_loadBefore = -1, g_loadAfter = -1;

double LoadAverage() {
    double load[1] = {-1};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

void BM_GameplayAgainstEmptyFrame1280x720(benchmark::State& state) {
    const engine::TemporaryDir config("durak-bench-");
    if (config.Path().empty()) {
        state.SkipWithError("no temporary directory for the settings");
        return;
    }
    bench::OffscreenEngine run = bench::MakeOffscreenEngine(1280, 720, config.Path());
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
    // The deal, and the soldier's first attack if he has it, until the match waits for the player.
    for (int i = 0; i < 5000 && !(dealer->IsCurrent<Vorlo::Root::Durak::PlayerTurnState>() && !dealer->IsTranslating());
         ++i)
        engine.Step();
    engine.StepFrames(30); // the hand laid out, textures uploaded, shaders compiled
    glFinish();
    if (!dealer->IsCurrent<Vorlo::Root::Durak::PlayerTurnState>()) {
        state.SkipWithError("the match never reached the player's turn");
        return;
    }
    g_loadBefore = LoadAverage();
    for (auto _ : state) {
        sdl->SetClearOnly(false);
        g_gameplay.Add(bench::TimedFrame(engine));
        sdl->SetClearOnly(true);
        g_empty.Add(bench::TimedFrame(engine));
    }
    g_loadAfter = LoadAverage();
    state.counters["gameplay_ms"] = g_gameplay.PerFrame() * 1e3;
    state.counters["empty_ms"] = g_empty.PerFrame() * 1e3;
}

BENCHMARK(BM_GameplayAgainstEmptyFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_gameplay.frames > 0 && g_empty.frames > 0)
        std::printf("gameplay frame %.3f ms, empty frame %.3f ms: the gameplay scene costs %.2f times an empty frame "
                    "(%lld frames of each; load average %.2f before, %.2f after, on %ld cores)\n",
                    g_gameplay.PerFrame() * 1e3, g_empty.PerFrame() * 1e3, g_gameplay.PerFrame() / g_empty.PerFrame(),
                    g_gameplay.frames, g_loadBefore, g_loadAfter, sysconf(_SC_NPROCESSORS_ONLN));
    return 0;
}
