#include "content/sounds/GameSounds.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/SdlMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace content {
namespace {

// What a laptop's speakers give of a sound: next to nothing under 150 Hz (four poles, 24 dB per octave).
Signal AboveSmallSpeakerCutoff(Signal s) {
    HighPass(s, 150.0);
    HighPass(s, 150.0);
    return s;
}

float Db(double gain) {
    return GainToDb(float(gain));
}

TEST(GameSounds, EffectsAreCleanAudibleAndShort) {
    const struct {
        std::string name;
        std::function<Signal()> make;
        double minSeconds, maxSeconds;
    } effects[] = {
        {"出牌 0", [] { return MakeCardSound(0); }, 0.15, 0.6},
        {"出牌 1", [] { return MakeCardSound(1); }, 0.15, 0.6},
        {"出牌 2", [] { return MakeCardSound(2); }, 0.15, 0.6},
        {"出牌 3", [] { return MakeCardSound(3); }, 0.15, 0.6},
        {SFX_MEDICAMENTS, MakeMedicamentsSound, 0.8, 2.0},
        {SFX_KNIFE, MakeKnifeSound, 0.4, 1.5},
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

// A hundred cards a match must not be one sample: the takes are different recordings, not one shifted or
// scaled, and equally loud, so that which one plays changes the sound but not the balance.
TEST(GameSounds, CardTakesAreDifferentCardsAtOneLevel) {
    const std::vector<Signal> takes = MakeCardTakes();
    ASSERT_EQ(takes.size(), std::size_t(CARD_TAKES));
    ASSERT_GE(CARD_TAKES, 3);
    for (std::size_t a = 0; a < takes.size(); ++a) {
        EXPECT_NEAR(EffectLevelDb(takes[a]), CARD_LEVEL_DB, 0.25f) << "take " << a;
        for (std::size_t b = a + 1; b < takes.size(); ++b) {
            // The largest normalised correlation over shifts of up to 20 ms: 1 for the same sound.
            const Signal &x = takes[a], &y = takes[b];
            const double norm = std::sqrt(Rms(x) * Rms(x) * double(x.size()) * Rms(y) * Rms(y) * double(y.size()));
            double best = 0;
            const long most = long(SamplesFor(0.02));
            for (long shift = -most; shift <= most; ++shift) {
                double sum = 0;
                for (long i = std::max(0l, -shift); i < long(x.size()) && i + shift < long(y.size()); ++i)
                    sum += double(x[std::size_t(i)]) * y[std::size_t(i + shift)];
                best = std::max(best, std::abs(sum) / norm);
            }
            EXPECT_LT(best, 0.6) << "takes " << a << " and " << b;
        }
    }
}

// Card and knock are heard over the music without drowning it: about 5 dB above it, on the mix's own
// measure (an effect's loudest 100 ms against the loop's RMS).
TEST(GameSounds, CardAndKnockSitAboutFiveDecibelsOverTheMusic) {
    const float music = Db(Rms(MakeMusicLoop()));
    EXPECT_NEAR(music, MUSIC_LEVEL_DB, 0.1f);
    std::vector<std::pair<std::string, Signal>> effects;
    for (int take = 0; take < CARD_TAKES; ++take)
        effects.emplace_back("出牌 " + std::to_string(take), MakeCardSound(take));
    effects.emplace_back(SFX_KNIFE, MakeKnifeSound());
    for (const auto& [name, effect] : effects) {
        SCOPED_TRACE(name);
        EXPECT_GE(EffectLevelDb(effect) - music, 4.0f);
        EXPECT_LE(EffectLevelDb(effect) - music, 6.5f);
    }
}

// On speakers that give nothing under 150 Hz the lamp, the pot and the shells are still heard: a fair
// share of each one's energy lies above 150 Hz, and what lies there is louder than the music there.
TEST(GameSounds, LampPotAndShellsAreHeardOnSmallSpeakers) {
    const float musicAbove = Db(Rms(AboveSmallSpeakerCutoff(MakeMusicLoop())));
    const struct {
        std::string name;
        Signal (*make)();
        float leastShare; // of the clip's energy above 150 Hz
    } clips[] = {
        {SFX_LAMP_ON, MakeLampOnSound, 0.3f},
        {SFX_LAMP_OFF, MakeLampOffSound, 0.3f},
        {SFX_MEDICAMENTS, MakeMedicamentsSound, 0.3f},
        {SFX_EXPLOSION_FAR, MakeExplosionFarSound, 0.12f}, // a boom, but not only a boom
        {SFX_EXPLOSION_NEAR, MakeExplosionNearSound, 0.12f},
    };
    for (const auto& c : clips) {
        SCOPED_TRACE(c.name);
        const Signal full = c.make();
        const Signal above = AboveSmallSpeakerCutoff(full);
        const double share = std::pow(Rms(above) / Rms(full), 2.0);
        EXPECT_GE(share, c.leastShare);
        EXPECT_GE(Db(LoudestRms(above, EFFECT_LEVEL_WINDOW)), musicAbove + 4.0f);
    }
}

// What the player sees is the soldier's hand knocking twice on the table: two knocks, 0.2 s apart, the first
// at once, and wood does not ring on the way a blade or glass does.
TEST(GameSounds, TheKnifeIsTwoKnocksOnWoodThatDoNotRing) {
    const Signal knife = MakeKnifeSound();
    Signal high = knife; // where a ring would sound
    HighPass(high, 1500.0);
    HighPass(high, 1500.0);
    auto level = [](const Signal& s, double from, double to) {
        return Db(Rms(Signal(s.begin() + long(SamplesFor(from)), s.begin() + long(SamplesFor(to)))));
    };
    const float first = level(knife, 0.0, 0.05), second = level(knife, 0.2, 0.25);
    EXPECT_GT(first, EffectLevelDb(knife) - 3.0f) << "the first knock lands at the start";
    EXPECT_GT(second, first - 6.0f) << "a second knock, a little softer";
    EXPECT_LT(level(knife, 0.12, 0.19), first - 20.0f) << "silence between the knocks";
    for (double knock : {0.0, 0.2}) {
        SCOPED_TRACE(knock);
        const float strike = level(high, knock, knock + 0.015);
        EXPECT_LT(level(high, knock + 0.08, knock + 0.18), strike - 30.0f) << "no ring after the knock";
    }
}

// The worst moment a match can bring: a near and a far shell, the knock, the pot, the lamp switched on and
// off, their peaks all at one instant, six cards dealt a frame apart, and the music at its loudest. Summed
// under the mixer's headroom this stays below the point where SDL_mixer's 16-bit sum saturates, and the
// limiter keeps every sample under its ceiling.
TEST(GameSounds, TheWorstOverlapNeitherSaturatesTheMixNorClips) {
    const engine::SdlMixerOptions bus;
    const Signal music = MakeMusicLoop();
    const std::size_t at = SamplesFor(2.0); // later than any clip's peak comes after its start
    Signal sum(SamplesFor(9.0), 0.0f);
    auto peakIndex = [](const Signal& s) {
        return std::size_t(
            std::max_element(s.begin(), s.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }) -
            s.begin());
    };
    auto addWithPeakAt = [&](const Signal& clip, std::size_t when) {
        ASSERT_LT(peakIndex(clip), at);
        MixInto(sum, clip, when - peakIndex(clip));
    };
    for (Signal (*make)() : {MakeExplosionNearSound, MakeExplosionFarSound, MakeKnifeSound, MakeMedicamentsSound,
                             MakeLampOnSound, MakeLampOffSound})
        addWithPeakAt(make(), at);
    for (int card = 0; card < 6; ++card)
        addWithPeakAt(MakeCardSound(card % CARD_TAKES), at + SamplesFor(card / 60.0));
    const std::size_t loudest = peakIndex(music);
    for (std::size_t i = 0; i < sum.size(); ++i)
        sum[i] += music[(loudest + music.size() - at + i) % music.size()];
    sum.resize(sum.size() + SamplesFor(0.01), 0.0f); // room for the limiter's look-ahead to let the last out

    const float sumDb = GainToDb(Peak(sum));
    EXPECT_GT(sumDb, 0.0f) << "a case that would clip without the limiter";
    EXPECT_LT(sumDb, bus.headroomDb - 1.0f) << "and stays clear of saturation under the headroom";

    // Through the bus as the mixer runs it: 16 bits at the headroom, then the limiter.
    const float headroom = DbToGain(-bus.headroomDb);
    std::vector<std::int16_t> pcm(sum.size() * 2);
    for (std::size_t i = 0; i < sum.size(); ++i)
        pcm[2 * i] = pcm[2 * i + 1] = std::int16_t(std::lround(sum[i] * headroom * 32767.0f));
    engine::Limiter::Settings settings;
    settings.ceiling = DbToGain(bus.ceilingDb);
    settings.makeup = 1.0f / headroom;
    engine::Limiter limiter(2, SAMPLE_RATE, settings);
    limiter.Process(pcm.data(), sum.size());
    int largest = 0;
    for (std::int16_t s : pcm)
        largest = std::max(largest, std::abs(int(s)));
    EXPECT_LE(largest, std::lround(settings.ceiling * 32767.0f));
    EXPECT_GT(largest, std::lround(DbToGain(bus.ceilingDb - 0.5f) * 32767.0f)) << "limited, not turned down";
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
