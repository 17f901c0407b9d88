#include "engine/audio/SdlMixer.h"
#include "engine/core/Log.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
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
