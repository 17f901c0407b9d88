// How long the procedural assets take to make: the music loop, each picture, the effects, and a whole
// forced GenerateAll run (which the build step performs on a clean data directory).
#include "content/AssetCatalog.h"
#include "content/sounds/GameSounds.h"
#include "content/textures/TextureLibrary.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void MusicLoop(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(content::MakeMusicLoop());
}
BENCHMARK(MusicLoop)->Unit(benchmark::kMillisecond);

// One iteration makes the whole set, the card takes and then the six other sounds, so the reported
// time is their sum and not the cost of one sound.
void Effects(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(content::MakeCardTakes());
        // The braced list deduces a single function pointer type, so a maker with another
        // signature does not compile here and needs a call of its own, as the card takes have.
        for (auto make : {content::MakeMedicamentsSound, content::MakeKnifeSound, content::MakeLampOnSound,
                          content::MakeLampOffSound, content::MakeExplosionFarSound, content::MakeExplosionNearSound})
            benchmark::DoNotOptimize(make());
    }
}
BENCHMARK(Effects)->Unit(benchmark::kMillisecond);

// BENCHMARK_CAPTURE binds make, and Arg arrives as state.range(0). The second argument stays 1, so
// every iteration repeats the same call.
void Texture(benchmark::State& state, engine::Image (*make)(int, std::uint32_t)) {
    for (auto _ : state)
        benchmark::DoNotOptimize(make(int(state.range(0)), 1));
}
BENCHMARK_CAPTURE(Texture, wood, content::MakeWoodTexture)->Arg(512)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Texture, cloth, content::MakeClothTexture)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Texture, canvas, content::MakeCanvasTexture)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Texture, metal, content::MakeMetalTexture)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Texture, noise, content::MakeNoiseTexture)->Arg(256)->Unit(benchmark::kMillisecond);

void GenerateAllForced(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "durak_bench_assets";
    // The directory outlives the iteration, so from the second one on GenerateAll runs over the
    // output of the one before.
    for (auto _ : state)
        benchmark::DoNotOptimize(content::GenerateAll(dir, true));
    // Outside the loop, so the deletion is not timed.
    std::filesystem::remove_all(dir);
}
BENCHMARK(GenerateAllForced)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
