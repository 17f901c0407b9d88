// Figures for the sound path: what a varied play of the card costs the main thread (the take rendered at
// its pitch, level and delay), and what the limiter costs the audio thread per second of stereo mix.
#include "content/sounds/GameSounds.h"
#include "content/sounds/Wav.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Limiter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

std::shared_ptr<engine::AudioClip> CardClip() {
    std::vector<engine::AudioClip::Samples16> takes;
    for (const content::Signal& take : content::MakeCardTakes())
        takes.push_back(content::ToWav(take).samples);
    return std::make_shared<engine::AudioClip>("出牌", content::SAMPLE_RATE, 1, std::move(takes));
}

void RenderCardVariation(benchmark::State& state) {
    const auto clip = CardClip();
    engine::PlayVariation v;
    v.take = 2;
    v.pitch = 1.021f;
    v.gain = 0.9f;
    v.delay = 0.012;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::RenderVariation(*clip, v));
}
BENCHMARK(RenderCardVariation)->Unit(benchmark::kMicrosecond);

// One second of a loud stereo mix at 44.1 kHz, in the device's 1024-frame buffers.
void LimitOneSecond(benchmark::State& state) {
    engine::Limiter::Settings settings;
    settings.makeup = 4.0f;
    engine::Limiter limiter(2, 44100, settings);
    std::vector<std::int16_t> buffer(1024 * 2);
    for (std::size_t f = 0; f < 1024; ++f)
        buffer[2 * f] = buffer[2 * f + 1] = std::int16_t(20000 * std::sin(double(f) * 0.07));
    std::vector<std::int16_t> work(buffer.size());
    for (auto _ : state) {
        for (int b = 0; b < 44100 / 1024 + 1; ++b) {
            work = buffer;
            limiter.Process(work.data(), 1024);
        }
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(LimitOneSecond)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
