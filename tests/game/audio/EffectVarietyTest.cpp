#include "game/audio/EffectVariety.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

engine::AudioClip Takes(const char* name, int count) {
    return engine::AudioClip(
        name, 44100, 1,
        std::vector<engine::AudioClip::Samples16>(std::size_t(count), engine::AudioClip::Samples16(441)));
}

std::vector<engine::PlayVariation> LonePlays(std::uint64_t seed, int count) {
    engine::SetGlobalSeed(seed);
    EffectVariety variety;
    const engine::AudioClip card = Takes("出牌", 4);
    std::vector<engine::PlayVariation> plays;
    for (int i = 0; i < count; ++i)
        plays.push_back(variety.Next(card, double(i))); // a second apart: never crowded
    engine::ClearGlobalSeed();
    return plays;
}

} // namespace

// Played apart, every play differs from the last two in take and from a plain play in pitch and level, by
// no more than the small spread allowed; all takes come up about equally often.
TEST(EffectVariety, LonePlaysCycleTheTakesWithSmallChangesOfPitchAndLevel) {
    const std::vector<engine::PlayVariation> plays = LonePlays(7, 400);
    std::array<int, 4> uses{};
    float lowPitch = 2, highPitch = 0, quietest = 1;
    for (std::size_t i = 0; i < plays.size(); ++i) {
        const engine::PlayVariation& v = plays[i];
        ++uses[std::size_t(v.take)];
        if (i >= 1) {
            ASSERT_NE(v.take, plays[i - 1].take) << i;
        }
        if (i >= 2) {
            ASSERT_NE(v.take, plays[i - 2].take) << i;
        }
        EXPECT_EQ(v.delay, 0.0) << "a lone play starts at once";
        lowPitch = std::min(lowPitch, v.pitch), highPitch = std::max(highPitch, v.pitch);
        quietest = std::min(quietest, v.gain);
        EXPECT_LE(v.gain, 1.0f);
    }
    for (int n : uses)
        EXPECT_GT(n, 70) << "each of four takes about a quarter of the time";
    EXPECT_GE(lowPitch, 1.0f - EffectVariety::PITCH_SPREAD);
    EXPECT_LE(highPitch, 1.0f + EffectVariety::PITCH_SPREAD);
    EXPECT_GT(highPitch - lowPitch, EffectVariety::PITCH_SPREAD) << "the spread is used";
    EXPECT_NEAR(20 * std::log10(quietest), -EffectVariety::LEVEL_SPREAD_DB, 0.2f);

    // With a seed the whole run repeats, sounds included.
    EXPECT_EQ(LonePlays(7, 400), plays);
    EXPECT_NE(LonePlays(8, 400), plays);
}

// Two takes: never the same twice running. One take: always it, still varied in pitch.
TEST(EffectVariety, FewTakesStillNeverRepeatWhereTheyCan) {
    EffectVariety variety;
    const engine::AudioClip two = Takes("pair", 2), one = Takes("刀子", 1);
    int last = -1;
    for (int i = 0; i < 50; ++i) {
        const int take = variety.Next(two, double(i)).take;
        EXPECT_NE(take, last);
        last = take;
        EXPECT_EQ(variety.Next(one, double(i)).take, 0);
    }
}
