/*
 * Checks how a play's variation of take, pitch, gain and delay changes what is heard and for how
 * long. The rendering test feeds in sine waves and measures the result by its length, zero
 * crossings and peak, so it does not depend on exact sample values. The null mixer test needs no
 * sound at all: it moves the clock by hand and looks at when the voice ends.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

constexpr int RATE = 44100;

AudioClip::Samples16 Sine(double hz, double seconds, double amplitude) {
    AudioClip::Samples16 out(std::size_t(seconds * RATE));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = std::int16_t(std::lround(amplitude * std::sin(2 * 3.14159265358979 * hz * double(i) / RATE)));
    return out;
}

// Upward zero crossings per second over the samples from `first` on.
double Frequency(const AudioClip::Samples16& s, std::size_t first) {
    int crossings = 0;
    std::size_t firstCrossing = 0, lastCrossing = 0;
    for (std::size_t i = first + 1; i < s.size(); ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            if (crossings++ == 0) firstCrossing = i;
            lastCrossing = i;
        }
    }
    // Counts the periods between the first and last crossing, one fewer than the crossings, so the
    // partial periods at either end do not distort the result. Fewer than two crossings give 0.
    return crossings > 1 ? double(crossings - 1) * RATE / double(lastCrossing - firstCrossing) : 0.0;
}

} // namespace

// A varied play is the asked-for take, faster and higher by the pitch, after the delay, softer by the gain.
TEST(AudioMixer, ARenderedVariationIsTheTakeAtItsPitchAfterItsDelay) {
    const AudioClip clip("出牌", RATE, 1,
                         std::vector<AudioClip::Samples16>{Sine(200, 0.1, 8000), Sine(441, 0.2, 16000)});
    PlayVariation v;
    v.take = 1;
    v.pitch = 1.02f;
    v.gain = 0.5f;
    v.delay = 0.01;
    const auto rendered = RenderVariation(clip, v);
    ASSERT_EQ(rendered->TakeCount(), 1);
    EXPECT_EQ(rendered->Name(), "出牌");
    const AudioClip::Samples16& s = rendered->Samples();
    // The delay is 0.01 * 44100 = 441 frames. The take's 8820 frames at pitch 1.02 come to
    // 8647.06, rounded up to 8648, for 9089 in all.
    EXPECT_EQ(s.size(), 441 + std::size_t(std::ceil(8820 / 1.02f)));
    for (std::size_t i = 0; i < 441; ++i)
        ASSERT_EQ(s[i], 0) << "the delay is silence, to the sample";
    // The sine starts at zero in s[441], so the next sample is the first that can be told from
    // silence.
    EXPECT_NE(s[442], 0);
    EXPECT_NEAR(Frequency(s, 441), 441 * 1.02, 0.5);
    int peak = 0;
    for (std::int16_t x : s)
        peak = std::max(peak, std::abs(int(x)));
    EXPECT_NEAR(peak, 8000, 40);
    EXPECT_NEAR(PlayedLength(clip, v), 0.01 + 0.2 / 1.02, 1e-6);

    // Plain, it is the take itself; out of range, clamped.
    PlayVariation plain;
    plain.take = 1;
    EXPECT_EQ(RenderVariation(clip, plain)->Samples(), clip.Samples(1));
    PlayVariation wild;
    wild.take = 9;
    wild.pitch = 10;
    wild.delay = 5;
    wild.gain = -1;
    // The fields are take, pitch, gain and delay: take 9 falls to the last index 1, pitch 10 to 2,
    // gain -1 rises to 0 and delay 5 drops to 1 s.
    EXPECT_EQ(Clamped(clip, wild, false), (PlayVariation{1, 2.0f, 0.0f, 1.0}));
    EXPECT_EQ(Clamped(clip, wild, true).delay, 0.0) << "a loop starts at once";
}

TEST(NullMixer, RecordsEachPlaysVariationAndSoundsForItsPlayedLength) {
    NullMixer mixer;
    mixer.SetRecording(true);
    const auto clip = std::make_shared<AudioClip>(
        "出牌", RATE, 1, std::vector<AudioClip::Samples16>{AudioClip::Samples16(4410), AudioClip::Samples16(8820)});
    PlayVariation v;
    v.take = 1;
    v.pitch = 0.5f;
    v.delay = 0.05;
    const AudioVoice voice = mixer.Play(clip, 0.7f, false, v);
    ASSERT_EQ(mixer.Played().size(), 1u);
    EXPECT_EQ(mixer.Played()[0].variation, v);
    EXPECT_EQ(mixer.CountPlayed("出牌"), 1) << "a delayed play is a play";
    // At half speed the 0.2 s take lasts 0.4 s, which with the delay makes 0.45 s. The two steps
    // stop at 0.449 s and 0.451 s, one on each side of the end.
    mixer.Advance(0.05 + 0.4 - 0.001);
    EXPECT_TRUE(mixer.IsPlaying(voice)) << "through its delay and its take at half speed";
    mixer.Advance(0.002);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}
