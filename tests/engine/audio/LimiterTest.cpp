#include "engine/audio/Limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

constexpr int RATE = 44100;

std::vector<std::int16_t> StereoSine(double hz, double seconds, double amplitude) {
    std::vector<std::int16_t> out(std::size_t(seconds * RATE) * 2);
    for (std::size_t f = 0; f < out.size() / 2; ++f)
        out[2 * f] = out[2 * f + 1] =
            std::int16_t(std::lround(amplitude * 32767 * std::sin(2 * 3.14159265358979 * hz * double(f) / RATE)));
    return out;
}

} // namespace

TEST(Limiter, AMixUnderTheCeilingComesOutAsItWentInOnlyLate) {
    for (const float makeup : {1.0f, 4.0f}) {
        SCOPED_TRACE(makeup);
        Limiter::Settings settings;
        settings.makeup = makeup;
        Limiter limiter(2, RATE, settings);
        const std::vector<std::int16_t> in = StereoSine(997, 0.05, 0.8 / makeup);
        std::vector<std::int16_t> out = in;
        out.resize(in.size() + std::size_t(limiter.Latency()) * 2, 0);
        limiter.Process(out.data(), out.size() / 2);
        const auto late = std::size_t(limiter.Latency()) * 2;
        for (std::size_t i = 0; i < in.size(); ++i)
            ASSERT_NEAR(out[i + late], in[i] * makeup, makeup) << i;
        EXPECT_EQ(limiter.LeastGain(), 1.0f);
    }
}

// Four times over full scale after the makeup: every sample comes out under the ceiling, the peaks reach it
// (limited, not turned down), the gain glides rather than jumps, and it comes back once the burst is over.
TEST(Limiter, ALoudBurstStaysUnderTheCeilingAndTheGainRecovers) {
    Limiter::Settings settings;
    settings.makeup = 4.0f;
    Limiter limiter(2, RATE, settings);
    std::vector<std::int16_t> burst = StereoSine(250, 0.2, 1.0);
    std::vector<std::int16_t> after = StereoSine(997, 0.5, 0.1); // quiet: 0.4 after the makeup
    const int ceiling = int(std::lround(settings.ceiling * 32767));
    int peak = 0;
    float previousGain = 1.0f, largestStep = 0.0f;
    for (std::size_t f = 0; f < burst.size() / 2; ++f) { // frame by frame, to watch the gain
        limiter.Process(&burst[2 * f], 1);
        peak = std::max({peak, std::abs(int(burst[2 * f])), std::abs(int(burst[2 * f + 1]))});
        largestStep = std::max(largestStep, std::abs(limiter.Gain() - previousGain));
        previousGain = limiter.Gain();
    }
    EXPECT_LE(peak, ceiling);
    EXPECT_GE(peak, ceiling - 400);
    EXPECT_NEAR(limiter.LeastGain(), settings.ceiling / 4.0f, 0.01f);
    EXPECT_LE(largestStep, 1.0f / float(settings.lookAhead) + 1e-4f) << "no step of gain (a click)";
    limiter.Process(after.data(), after.size() / 2);
    EXPECT_GT(limiter.Gain(), 0.99f) << "recovered within the half second after";
}
