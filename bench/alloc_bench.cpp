// Heap allocations per frame of the gameplay scene in steady state: the match dealt and waiting at the
// player's turn, a few hundred frames, every C++ allocation (operator new: our code, the standard library
// and anything else written in C++; the GL driver's own C allocations are not counted) between the first
// and the last. Measured twice: on the null backend (the game's update alone: scene, tasks, tweens, UI,
// physics) and offscreen on the real GL driver (the renderer too). The figure to aim for is 0.
#include "bench/support/OffscreenFrames.h"
#include "content/scenes/SceneRegistry.h"
#include "engine/backend/NullBackend.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/TemporaryDir.h"
#include "game/match/CardDealerManager.h"
#include "game/match/PlayerTurnState.h"
#include "game/settings/UserSettings.h"
#include "game/shared/Scenes.h"
#include "game/shell/GameplayEntryPoint.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> g_allocations{0};
} // namespace

// Every form of operator new comes through these two; the matching deletes free what they took.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = std::size_t(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

constexpr int FRAMES = 300;

// Loads the gameplay scene, starts the match and steps until it waits for the player; false if it never
// does.
bool ReachPlayerTurn(engine::Engine& engine) {
    Vorlo::Assets::Game::Scripts::Localization::UserSettings settings(engine.Settings());
    settings.SetHintOn(false);
    settings.SetStoryOn(false);
    content::RegisterScenes(engine.Scenes());
    if (!engine.Scenes().LoadSceneNow(Vorlo::Root::Scenes::GAMEPLAY)) return false;
    engine::Scene& scene = engine.Scenes().ActiveScene();
    scene.FindFirst<Vorlo::Root::EntryPoint::GameplayEntryPoint>()->Run();
    auto* dealer = scene.FindFirst<Vorlo::CardDealerManager>();
    for (int i = 0; i < 5000 && !(dealer->IsCurrent<Vorlo::Root::Durak::PlayerTurnState>() && !dealer->IsTranslating());
         ++i)
        engine.Step();
    engine.StepFrames(60); // the hand laid out, textures uploaded, glyphs packed, buffers grown
    return dealer->IsCurrent<Vorlo::Root::Durak::PlayerTurnState>();
}

void Report(benchmark::State& state, const char* what, long long allocations, long long frames) {
    state.counters["allocations_per_frame"] = double(allocations) / double(frames);
    std::printf("%s: %lld allocations in %lld frames, %.2f per frame\n", what, allocations, frames,
                double(allocations) / double(frames));
}

void BM_AllocationsPerFrameHeadless(benchmark::State& state) {
    const engine::TemporaryDir config("durak-bench-");
    engine::Log::SetQuiet(true);
    engine::EngineOptions options;
    options.seed = 1;
    options.paths.configDir = config.Path();
    engine::Engine engine(std::make_unique<engine::NullBackend>(), options);
    if (!ReachPlayerTurn(engine)) {
        state.SkipWithError("the match never reached the player's turn");
        return;
    }
    long long allocations = 0, frames = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load();
        engine.StepFrames(FRAMES);
        allocations += g_allocations.load() - before;
        frames += FRAMES;
    }
    Report(state, "headless", allocations, frames);
}

void BM_AllocationsPerFrameOffscreen(benchmark::State& state) {
    const engine::TemporaryDir config("durak-bench-");
    bench::OffscreenEngine run = bench::MakeOffscreenEngine(1280, 720, config.Path(), 1.0 / 60.0);
    if (!run.engine) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    if (!ReachPlayerTurn(*run.engine)) {
        state.SkipWithError("the match never reached the player's turn");
        return;
    }
    long long allocations = 0, frames = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load();
        run.engine->StepFrames(FRAMES);
        glFinish();
        allocations += g_allocations.load() - before;
        frames += FRAMES;
    }
    Report(state, "offscreen", allocations, frames);
}

BENCHMARK(BM_AllocationsPerFrameHeadless)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AllocationsPerFrameOffscreen)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
