#include "engine/audio/SdlMixer.h"
#include "engine/core/Log.h"
#include "tests/engine/platform/TempDir.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

using namespace engine;

namespace {

// A tone, so that the device really has samples to mix.
std::shared_ptr<AudioClip> Tone(const char* name, double seconds) {
    const int rate = 22050; // not the device's rate: the mixer converts
    std::vector<std::int16_t> samples(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(8000 * std::sin(double(i) * 2 * 3.14159265 * 440 / rate));
    return std::make_shared<AudioClip>(name, rate, 1, std::move(samples));
}

void Wait(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// A tone at the device's rate and a level in dBFS, for measuring what comes out.
std::shared_ptr<AudioClip> Level(const char* name, double seconds, float dbfs) {
    const int rate = 44100;
    std::vector<std::int16_t> samples(std::size_t(seconds * rate));
    const double amplitude = 32767.0 * std::pow(10.0, dbfs / 20.0);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(std::lround(amplitude * std::sin(double(i) * 2 * 3.14159265 * 500 / rate)));
    return std::make_shared<AudioClip>(name, rate, 1, std::move(samples));
}

// The left channel of a recorded stream where something sounds, in stretches split at silences of at least
// `gap` frames.
std::vector<std::vector<std::int16_t>> Sounding(const std::vector<std::int16_t>& stereo, std::size_t gap) {
    std::vector<std::vector<std::int16_t>> parts;
    std::size_t lastSound = 0;
    for (std::size_t f = 0; f < stereo.size() / 2; ++f) {
        if (stereo[2 * f] == 0 && stereo[2 * f + 1] == 0) continue;
        if (parts.empty() || f - lastSound > gap) parts.emplace_back();
        lastSound = f;
        parts.back().push_back(stereo[2 * f]);
    }
    return parts;
}

} // namespace

TEST(SdlMixer, TenEffectsAtOnceOnTheDummyDriverEachAtItsOwnVolume) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlMixer mixer;
    ASSERT_TRUE(mixer.HasDevice()) << "the dummy driver opens a device that plays into nothing";
    const auto clip = Tone("出牌", 2.0);
    std::vector<AudioVoice> voices;
    for (int i = 0; i < 10; ++i)
        voices.push_back(mixer.Play(clip, 0.1f * float(i + 1), false));
    EXPECT_EQ(mixer.PlayingCount(), 10);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(voices[std::size_t(i)].IsSet());
        EXPECT_TRUE(mixer.IsPlaying(voices[std::size_t(i)]));
        EXPECT_EQ(mixer.DeviceVolume(voices[std::size_t(i)]), std::lround(0.1f * float(i + 1) * MIX_MAX_VOLUME));
        for (int j = 0; j < i; ++j)
            EXPECT_NE(voices[std::size_t(i)], voices[std::size_t(j)]);
    }
    mixer.SetMasterVolume(0.5f);
    EXPECT_EQ(mixer.DeviceVolume(voices[9]), MIX_MAX_VOLUME / 2);
    mixer.Stop(voices[3]);
    EXPECT_FALSE(mixer.IsPlaying(voices[3]));
    EXPECT_EQ(mixer.PlayingCount(), 9);

    // The stopped voice's channel is reused; the old voice must not reach the new sound.
    const AudioVoice music = mixer.Play(Tone("bgm", 0.05), 1, true);
    mixer.Stop(voices[3]);
    mixer.SetVolume(voices[3], 0);
    EXPECT_TRUE(mixer.IsPlaying(music));
    EXPECT_EQ(mixer.DeviceVolume(music), MIX_MAX_VOLUME / 2);
    const AudioVoice blip = mixer.Play(Tone("blip", 0.05), 1, false);
    Wait(0.5);
    EXPECT_TRUE(mixer.IsPlaying(music)) << "a 0.05 s loop keeps going";
    EXPECT_FALSE(mixer.IsPlaying(blip)) << "a 0.05 s clip has ended";
    mixer.StopAll();
    EXPECT_EQ(mixer.PlayingCount(), 0);
}

// Muted (a minimised window), every voice goes silent on the device and keeps playing, one started meanwhile
// too; unmuted, each has its own level again under the master volume.
TEST(SdlMixer, MutedVoicesPlayOnSilentlyAndComeBackAtTheirLevel) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlMixer mixer;
    ASSERT_TRUE(mixer.HasDevice());
    mixer.SetMasterVolume(0.5f);
    const AudioVoice music = mixer.Play(Tone("bgm", 0.05), 0.8f, true);
    mixer.SetMuted(true);
    EXPECT_TRUE(mixer.Muted());
    const AudioVoice later = mixer.Play(Tone("出牌", 2.0), 1.0f, false);
    for (const AudioVoice voice : {music, later}) {
        EXPECT_TRUE(mixer.IsPlaying(voice));
        EXPECT_EQ(mixer.DeviceVolume(voice), 0);
    }
    mixer.SetMasterVolume(0.25f); // the player's volume changes while muted: still silent
    EXPECT_EQ(mixer.DeviceVolume(music), 0);
    mixer.SetMuted(false);
    EXPECT_EQ(mixer.DeviceVolume(music), std::lround(0.8f * 0.25f * MIX_MAX_VOLUME));
    EXPECT_EQ(mixer.DeviceVolume(later), std::lround(0.25f * MIX_MAX_VOLUME));
    mixer.StopAll();
}

TEST(SdlMixer, WithoutSoundEverythingWorksInSilence) {
    SdlMixerOptions options;
    options.enabled = false; // what --no-sound asks for
    SdlMixer mixer(options);
    EXPECT_FALSE(mixer.HasDevice());
    const AudioVoice shortOne = mixer.Play(Tone("blip", 0.05), 0.5f, false);
    const AudioVoice looping = mixer.Play(Tone("bgm", 0.05), 0.5f, true);
    EXPECT_TRUE(mixer.IsPlaying(shortOne));
    EXPECT_EQ(mixer.PlayingCount(), 2);
    Wait(0.2);
    EXPECT_FALSE(mixer.IsPlaying(shortOne)) << "silence lasts as long as the clip";
    EXPECT_TRUE(mixer.IsPlaying(looping));
    mixer.SetMasterVolume(0.2f);
    EXPECT_FLOAT_EQ(mixer.MasterVolume(), 0.2f);
    mixer.Stop(looping);
    EXPECT_EQ(mixer.PlayingCount(), 0);
    EXPECT_EQ(mixer.DeviceVolume(looping), -1);
}

// What a listener gets, recorded through SDL's disk driver: a lone sound comes out at its own level (the
// mixer's headroom and the limiter's makeup cancel), and four loud voices at once, more than three times
// full scale in sum, come out under the ceiling and still shaped like the tone, not flattened by a clip.
TEST(SdlMixer, OnTheDeviceALoneSoundKeepsItsLevelAndACrowdIsLimitedNotClipped) {
    engine::test::TempDir dir;
    const std::filesystem::path file = dir.Path() / "mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    SdlMixerOptions options;
    {
        options.chunkSize = 512;
        SdlMixer mixer(options);
        ASSERT_TRUE(mixer.HasDevice());
        ASSERT_TRUE(mixer.Limiting());
        Wait(0.05);
        mixer.Play(Level("quiet", 0.1, -12), 1, false);
        Wait(0.3);
        const auto loud = Level("loud", 0.1, -1);
        for (int i = 0; i < 4; ++i)
            mixer.Play(loud, 1, false);
        Wait(0.3);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");

    const std::string bytes = engine::test::ReadFile(file);
    std::vector<std::int16_t> stereo(bytes.size() / 2);
    std::memcpy(stereo.data(), bytes.data(), stereo.size() * 2);
    const auto parts = Sounding(stereo, 2205);
    ASSERT_EQ(parts.size(), 2u) << "the lone tone, then the crowd";
    auto peakOf = [](const std::vector<std::int16_t>& part) {
        int peak = 0;
        for (std::int16_t s : part)
            peak = std::max(peak, std::abs(int(s)));
        return peak;
    };
    EXPECT_NEAR(20 * std::log10(peakOf(parts[0]) / 32767.0), -12.0, 0.2);

    const int ceiling = int(std::lround(32767 * std::pow(10.0, options.ceilingDb / 20.0)));
    const int loud = peakOf(parts[1]);
    EXPECT_LE(loud, ceiling);
    EXPECT_GE(loud, int(ceiling * std::pow(10.0, -1.0 / 20.0))) << "limited, not turned down";
    // A sine spends about 9% of its time within 1% of its peak; a clipped one, most of it.
    const auto nearPeak = std::count_if(parts[1].begin(), parts[1].end(),
                                        [&](std::int16_t s) { return std::abs(int(s)) >= loud * 99 / 100; });
    EXPECT_LT(double(nearPeak) / double(parts[1].size()), 0.2);
}

// Volume 0 is silence on the device, not merely quiet: a loud looping tone at 0 and a second one turned down
// to 0 as it starts write nothing but zero samples, through the limiter's makeup gain too.
TEST(SdlMixer, OnTheDeviceVolumeZeroIsSilence) {
    engine::test::TempDir dir;
    const std::filesystem::path file = dir.Path() / "silence.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        SdlMixerOptions options;
        options.chunkSize = 512;
        SdlMixer mixer(options);
        ASSERT_TRUE(mixer.HasDevice());
        const auto loud = Level("loud", 0.5, -1);
        mixer.Play(loud, 0, true);
        const AudioVoice turnedDown = mixer.Play(loud, 1, true);
        mixer.SetVolume(turnedDown, 0);
        Wait(0.3);
        mixer.StopAll();
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");

    const std::string bytes = engine::test::ReadFile(file);
    ASSERT_GT(bytes.size(), 44100u) << "the device ran for a while";
    std::vector<std::int16_t> stereo(bytes.size() / 2);
    std::memcpy(stereo.data(), bytes.data(), stereo.size() * 2);
    EXPECT_TRUE(Sounding(stereo, 1).empty());
}
