// How many times faster than real time the game plays on the null backend at 1/60 s (game seconds per
// wall-clock second), two ways:
//   - BM_WholeMatch: one match alone: the gameplay scene loaded, the opening, every round and the result,
//     the player's side played by the test driver through the table input's operations;
//   - BM_WholeLoop: what `durak --headless --autoplay --matches N` runs: the start-up flow from the launch
//     scene through the menu, then match after match with the bot playing through the mouse and keys, the
//     result screen and its replay, every scene reload included.
#include "content/scenes/SampleScene.h"
#include "content/scenes/SampleSceneArt.h"
#include "content/scenes/SceneRegistry.h"
#include "engine/backend/NullBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/autoplay/Autoplay.h"
#include "game/settings/UserSettings.h"
#include "game/shared/Scenes.h"
#include "game/shell/GameStart.h"
#include "game/shell/GameplayEntryPoint.h"
#include "tests/support/MatchDriver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace {

constexpr int FRAME_LIMIT = 60 * 60 * 20;

// One match; returns the frames it took.
int PlayMatch(std::uint64_t seed, const std::filesystem::path& configDir) {
    engine::EngineOptions options;
    options.seed = seed;
    options.paths.configDir = configDir;
    engine::Engine eng(std::make_unique<engine::NullBackend>(), options);
    Vorlo::Assets::Game::Scripts::Localization::UserSettings config(eng.Settings());
    config.SetHintOn(false);
    config.SetStoryOn(false);
    content::SampleSceneSettings settings;
    settings.deck = content::MakeDeck(content::SampleSceneSettings::LOWEST_RANK, content::CardFaceSprite);
    eng.Scenes().Register("Bench", [settings](engine::Scene& s) { content::BuildSampleScene(s, settings); });
    eng.Scenes().LoadSceneNow("Bench");
    eng.Scenes().ActiveScene().FindFirst<Vorlo::Root::EntryPoint::GameplayEntryPoint>()->Run();
    auto* dealer = eng.Scenes().ActiveScene().FindFirst<Vorlo::CardDealerManager>();
    testing_support::MatchDriver driver(*dealer, seed);
    int frames = 0;
    while (frames < FRAME_LIMIT && !dealer->IsGameEnded()) {
        eng.Step();
        driver.Update();
        ++frames;
    }
    return frames;
}

void BM_WholeMatch(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    const auto configDir = std::filesystem::temp_directory_path() / "durak-match-bench";
    std::uint64_t seed = 1;
    double gameSeconds = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int frames = PlayMatch(seed++, configDir);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += frames * engine::NullBackend::DEFAULT_STEP;
    }
    state.counters["game_s_per_match"] = gameSeconds / double(state.iterations());
    state.counters["times_real_time"] = gameSeconds / wallSeconds;
    std::error_code ignored;
    std::filesystem::remove_all(configDir, ignored);
}
BENCHMARK(BM_WholeMatch)->Unit(benchmark::kMillisecond)->Iterations(20);

constexpr int LOOP_MATCHES = 20;

void BM_WholeLoop(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    const auto configDir = std::filesystem::temp_directory_path() / "durak-loop-bench";
    std::uint64_t seed = 1;
    double gameSeconds = 0, wallSeconds = 0;
    int matches = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine::EngineOptions options;
        options.seed = seed;
        options.paths.configDir = configDir;
        engine::Engine eng(std::make_unique<engine::NullBackend>(), options);
        Vorlo::Assets::Game::Scripts::Localization::UserSettings config(eng.Settings());
        content::RegisterScenes(eng.Scenes());
        Vorlo::Bot::AutoplayOptions play;
        play.matches = LOOP_MATCHES;
        play.seed = seed++;
        Vorlo::Bot::Autoplay bot(eng, play);
        bot.Install();
        eng.Scenes().LoadSceneNow(Vorlo::Root::Scenes::GameEntry);
        Vorlo::Root::GameStart::AutostartGame();
        while (!bot.Done() && !eng.QuitRequested())
            eng.Step();
        Vorlo::Root::GameStart::Shutdown();
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += double(eng.GetTime().FrameCount()) * engine::NullBackend::DEFAULT_STEP;
        matches += bot.Report().matches;
        if (!bot.Report().Passed()) state.SkipWithError(bot.Report().problem.c_str());
    }
    state.counters["matches"] = matches;
    state.counters["game_s_per_match"] = matches > 0 ? gameSeconds / matches : 0.0;
    state.counters["times_real_time"] = gameSeconds / wallSeconds;
    std::error_code ignored;
    std::filesystem::remove_all(configDir, ignored);
}
BENCHMARK(BM_WholeLoop)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
