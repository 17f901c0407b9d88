#include "content/sounds/GameSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace content {
namespace {

TEST(GameSounds, EffectsAreCleanAudibleAndShort) {
    const struct {
        std::string name;
        Signal (*make)();
        double minSeconds, maxSeconds;
    } effects[] = {
        {SFX_CARD, MakeCardSound, 0.15, 0.6},
        {SFX_MEDICAMENTS, MakeMedicamentsSound, 0.8, 2.0},
        {SFX_KNIFE, MakeKnifeSound, 0.5, 1.5},
        {SFX_LAMP_ON, MakeLampOnSound, 0.5, 2.0},
        {SFX_LAMP_OFF, MakeLampOffSound, 0.1, 0.8},
        {SFX_EXPLOSION_FAR, MakeExplosionFarSound, 2.0, 8.0},
        {SFX_EXPLOSION_NEAR, MakeExplosionNearSound, 3.0, 8.0},
    };
    for (const auto& e : effects) {
        SCOPED_TRACE(e.name);
        const Signal s = e.make();
        EXPECT_GE(SecondsOf(s), e.minSeconds);
        EXPECT_LE(SecondsOf(s), e.maxSeconds);
        EXPECT_LT(GainToDb(Peak(s)), -0.5f) << "headroom below full scale";
        EXPECT_GT(GainToDb(Peak(s)), -12.0f) << "loud enough to hear";
        EXPECT_LT(std::abs(Mean(s)), 1e-3) << "no DC offset";
        // Starts and ends at rest, so playing it never clicks.
        EXPECT_LT(std::abs(s.front()), 0.01f);
        EXPECT_LT(std::abs(s.back()), 1e-3f);
        EXPECT_EQ(s, e.make()) << "deterministic";
    }
}

TEST(GameSounds, MusicLoopsWithoutASeam) {
    const Signal music = MakeMusicLoop();
    EXPECT_EQ(music.size(), SamplesFor(MUSIC_LOOP_SECONDS));
    EXPECT_GE(SecondsOf(music), 60.0);
    EXPECT_LT(GainToDb(Peak(music)), -3.0f);
    EXPECT_LT(std::abs(Mean(music)), 1e-3);
    EXPECT_GT(GainToDb(float(Rms(music))), -35.0f) << "not silence";

    // Played on a loop the last sample is followed by the first. That step, and the change of slope there,
    // must look like any other step near the seam; a click would stand out far above them.
    const std::size_t n = music.size(), window = SamplesFor(0.1);
    double largestStep = 0, largestBend = 0;
    for (std::size_t i = 1; i < window; ++i) {
        largestStep = std::max({largestStep, double(std::abs(music[i] - music[i - 1])),
                                double(std::abs(music[n - i] - music[n - i - 1]))});
        if (i >= 2) largestBend = std::max(largestBend, double(std::abs(music[i] - 2 * music[i - 1] + music[i - 2])));
    }
    const double seamStep = std::abs(music[0] - music[n - 1]);
    const double seamBend = std::abs(music[0] - 2 * music[n - 1] + music[n - 2]);
    EXPECT_LE(seamStep, largestStep);
    EXPECT_LE(seamBend, largestBend);

    // A quiet spell is not a loop: the music keeps sounding in every second of it.
    for (std::size_t start = 0; start + SAMPLE_RATE <= n; start += SAMPLE_RATE) {
        const Signal second(music.begin() + long(start), music.begin() + long(start + SAMPLE_RATE));
        EXPECT_GT(GainToDb(float(Rms(second))), -45.0f) << "second " << start / SAMPLE_RATE;
    }
}

} // namespace
} // namespace content
