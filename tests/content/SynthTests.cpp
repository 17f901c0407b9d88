/*
 * Checks the sound building blocks by measuring what they produce: signals are generated, run
 * through filters, envelopes or mixing, and their pitch, level, mean or single samples compared
 * with values worked out by hand. Pitch comes from one zero-crossing counter, used for tones,
 * sweeps, modes and plucked strings. The expected lengths fix the rate at 44100 samples a second,
 * so 441 samples are 10 ms. Exact equality is used for repeated seeds, lengths and simple mixes,
 * tolerances for most other results. The tests share no data and can run in any order.
 */
#include "content/sounds/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace content {
namespace {

// Frequency estimated from rising zero crossings, skipping the first tenth of the signal.
double MeasuredFrequency(const Signal& s) {
    int crossings = 0;
    std::size_t first = 0, last = 0;
    // Starting one past the tenth keeps s[i - 1] in range even for a very short signal.
    for (std::size_t i = s.size() / 10 + 1; i < s.size(); ++i) {
        // Only one side includes zero, so a wave that touches zero on a sample is counted once.
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    }
    // N crossings span N - 1 periods: 11 crossings from sample 1000 to 2000 give 10 * 44100 / 1000
    // = 441 Hz. With fewer than two there is no period to measure, and 0 is returned instead of
    // dividing by zero.
    return crossings > 1 ? double(crossings - 1) * SAMPLE_RATE / double(last - first) : 0.0;
}

TEST(Synth, TonesHaveTheirPitchLengthAndLevel) {
    for (Waveform w : {Waveform::Sine, Waveform::Triangle, Waveform::Saw, Waveform::Square}) {
        SCOPED_TRACE(int(w));
        const Signal s = Tone(w, 441.0, 0.5, 0.5f);
        EXPECT_EQ(s.size(), 22050u);
        EXPECT_NEAR(MeasuredFrequency(s), 441.0, 1.0);
        EXPECT_LE(Peak(s), 0.5f * 1.1f); // band-limiting may overshoot a little, never much
        EXPECT_GT(Peak(s), 0.45f);
        EXPECT_NEAR(Mean(s), 0.0, 0.01);
    }
    const Signal sweep = Sweep(Waveform::Sine, 200.0, 800.0, 1.0);
    // The first and last 0.1 s. The sweep rises by equal ratios, as 200 * 4^t, so the middles of
    // these windows, at t = 0.05 and 0.95, are near 214 and 746 Hz.
    const Signal head(sweep.begin(), sweep.begin() + 4410), tail(sweep.end() - 4410, sweep.end());
    EXPECT_NEAR(MeasuredFrequency(head), 200.0 * std::pow(4.0, 0.05), 15.0);
    EXPECT_NEAR(MeasuredFrequency(tail), 800.0 * std::pow(4.0, -0.05), 40.0);
}

TEST(Synth, FiltersPassAndStopTheRightBands) {
    struct Case {
        std::string name;
        Biquad::Kind kind;
        double cutoff, probe;
        double minGain, maxGain;
    };
    const Case cases[] = {
        {"low-pass passes lows", Biquad::Kind::LowPass, 1000, 100, 0.95, 1.05},
        {"low-pass stops highs", Biquad::Kind::LowPass, 1000, 8000, 0.0, 0.03},
        {"high-pass stops lows", Biquad::Kind::HighPass, 1000, 100, 0.0, 0.02},
        {"high-pass passes highs", Biquad::Kind::HighPass, 1000, 8000, 0.95, 1.05},
        {"band-pass passes its centre", Biquad::Kind::BandPass, 1000, 1000, 0.95, 1.05},
        {"band-pass stops far below", Biquad::Kind::BandPass, 1000, 60, 0.0, 0.1},
        {"band-pass stops far above", Biquad::Kind::BandPass, 1000, 15000, 0.0, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Signal s = Tone(Waveform::Sine, c.probe, 1.0);
        const double before = Rms(s);
        Biquad filter(c.kind, c.cutoff, c.kind == Biquad::Kind::BandPass ? 2.0 : 0.7071);
        for (float& x : s)
            x = filter.Process(x);
        // Drops the first half second, where the filter is still settling from its empty state, so
        // the gain is that of the steady tone.
        const Signal settled(s.begin() + 22050, s.end());
        const double gain = Rms(settled) / before;
        EXPECT_GE(gain, c.minGain);
        EXPECT_LE(gain, c.maxGain);
    }
    // One-pole filters fall off gently, about in proportion to frequency. 8000 Hz is 16 times the
    // 500 Hz cutoff, giving roughly 1/16 = 0.06, and 50 / 2000 gives 0.025, both under their
    // limits.
    Signal low = Tone(Waveform::Sine, 8000.0, 0.5), high = Tone(Waveform::Sine, 50.0, 0.5);
    OnePoleLowPass(low, 500.0);
    OnePoleHighPass(high, 2000.0);
    EXPECT_LT(Rms(low), 0.1 * Rms(Tone(Waveform::Sine, 8000.0, 0.5)));
    EXPECT_LT(Rms(high), 0.05 * Rms(Tone(Waveform::Sine, 50.0, 0.5)));
}

TEST(Synth, NoiseIsSeededAndColouredAsNamed) {
    EXPECT_EQ(Noise(NoiseColour::Pink, 0.2, 5), Noise(NoiseColour::Pink, 0.2, 5));
    EXPECT_NE(Noise(NoiseColour::Pink, 0.2, 5), Noise(NoiseColour::Pink, 0.2, 6));
    // Share of energy above 2 kHz: white keeps much of it, pink less, brown almost none.
    auto highShare = [](NoiseColour colour) {
        // The share is a ratio of RMS levels. Ideal white noise would keep sqrt(20050 / 22050) =
        // 0.95 of its level above 2 kHz, which leaves room for the filter's slope over the 0.8
        // asked below.
        Signal s = Noise(colour, 1.0, 11);
        const double all = Rms(s);
        HighPass(s, 2000.0);
        return Rms(s) / all;
    };
    const double white = highShare(NoiseColour::White), pink = highShare(NoiseColour::Pink),
                 brown = highShare(NoiseColour::Brown);
    EXPECT_GT(white, 0.8);
    EXPECT_LT(pink, white * 0.7);
    EXPECT_LT(brown, pink * 0.5);
    for (NoiseColour colour : {NoiseColour::White, NoiseColour::Pink, NoiseColour::Brown}) {
        const Signal s = Noise(colour, 0.5, 3, 0.5f);
        EXPECT_NEAR(Peak(s), 0.5f, 1e-5f);
        EXPECT_NEAR(Mean(s), 0.0, 0.02);
    }
}

TEST(Synth, EnvelopesShapeTheLevel) {
    Signal s(SamplesFor(1.0), 1.0f);
    // Attack ends at 0.1 s, decay reaches 0.5 at 0.2 s, and the release takes the last 0.2 s of
    // the signal, from 0.8 s on.
    ApplyAdsr(s, {0.1, 0.1, 0.5f, 0.2});
    EXPECT_FLOAT_EQ(s[0], 0.0f);
    EXPECT_NEAR(s[SamplesFor(0.05)], 0.5f, 0.01f); // half way up the attack
    EXPECT_NEAR(s[SamplesFor(0.1)], 1.0f, 0.01f);  // the top
    EXPECT_NEAR(s[SamplesFor(0.5)], 0.5f, 0.01f);  // sustain
    EXPECT_NEAR(s[SamplesFor(0.9)], 0.25f, 0.01f); // half way down the release
    EXPECT_NEAR(s.back(), 0.0f, 0.001f);
    Signal d(SamplesFor(1.0), 1.0f);
    ApplyExpDecay(d, 0.1);
    EXPECT_NEAR(d[SamplesFor(0.1)], std::exp(-1.0f), 1e-3f);
    EXPECT_NEAR(d[SamplesFor(0.3)], std::exp(-3.0f), 1e-3f);
}

TEST(Synth, ModesAndPluckRingAtTheirPitch) {
    const Signal mode = Modes({{660.0, 0.2, 1.0f}}, 0.5);
    EXPECT_NEAR(MeasuredFrequency(mode), 660.0, 2.0);
    const std::size_t at = SamplesFor(0.2);
    double early = 0, late = 0;
    // Each window of 441 samples holds 6.6 periods of 660 Hz, so its largest sample is close to
    // the envelope's level there.
    for (std::size_t i = 0; i < 441; ++i)
        early = std::max(early, double(std::abs(mode[i]))), late = std::max(late, double(std::abs(mode[at + i])));
    EXPECT_NEAR(late / early, std::exp(-1.0), 0.03); // falls by 1/e over its decay time
    // A plucked string is in tune (the fractional delay matters most at high notes).
    for (double hz : {110.0, 440.0, 1318.5}) {
        SCOPED_TRACE(hz);
        Signal pluck = Pluck(hz, 1.0, 0.3f, 2.0, 1);
        BandPass(pluck, hz, 5.0); // keep the fundamental alone for the zero-crossing count
        BandPass(pluck, hz, 5.0);
        // At 1318.5 Hz a period is 33.45 samples. A delay rounded to 33 would sound at 1336 Hz,
        // 1.4 percent sharp, well outside the 0.5 percent allowed.
        EXPECT_NEAR(MeasuredFrequency(pluck) / hz, 1.0, 0.005);
    }
}

TEST(Synth, MixingMeasuringAndNormalising) {
    Signal into(10, 0.0f);
    MixInto(into, Signal(5, 1.0f), 8, 0.5f);
    ASSERT_EQ(into.size(), 13u); // grows to fit
    EXPECT_FLOAT_EQ(into[7], 0.0f);
    EXPECT_FLOAT_EQ(into[12], 0.5f);
    Signal loop(10, 0.0f);
    // Unlike MixInto, the length stays fixed: the five samples land on 8, 9, 0, 1 and 2, so a
    // sound's tail runs into the loop's start.
    MixWrapped(loop, Signal(5, 1.0f), 8);
    ASSERT_EQ(loop.size(), 10u);
    EXPECT_EQ(loop, Signal({1, 1, 1, 0, 0, 0, 0, 0, 1, 1}));

    Signal s = Tone(Waveform::Sine, 100.0, 0.5, 0.3f);
    for (float& x : s)
        x += 0.2f;
    RemoveDc(s);
    EXPECT_NEAR(Mean(s), 0.0, 1e-6);
    Normalize(s, -3.0f);
    EXPECT_NEAR(GainToDb(Peak(s)), -3.0f, 1e-4f);
    // Silence has no peak to scale to a level; a division by it would leave values that are not
    // numbers, so it must come back unchanged.
    Signal silence(100, 0.0f);
    Normalize(silence);
    EXPECT_EQ(Peak(silence), 0.0f);
}

} // namespace
} // namespace content
