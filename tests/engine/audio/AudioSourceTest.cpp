/*
 * Plays silent clips and checks, against simulated time, what the mixer was asked for and what is
 * still sounding. The fixture's tests go through an AudioSource: Play or activation reaches the
 * mixer, StepSeconds moves the clock, and the source's state is compared with the mixer's. The
 * NullMixer tests drive a mixer of their own and move it by hand with Advance. No test waits in
 * real time, so the lengths and steps below decide exactly which sounds have ended.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class AudioSourceTest : public testing_support::EngineTest {
protected:
    // Played() is a log in the order of the calls, and a stopped sound stays in it, so an index
    // keeps naming the same play. PlayingCount() and VolumeOf() tell the present state instead.
    NullMixer& mixer() { return nullBackend->Recorder(); }
    std::shared_ptr<AudioClip> half = AudioClip::Silence("出牌", 0.5);
    std::shared_ptr<AudioClip> tune = AudioClip::Silence("bgm", 0.4);
};

} // namespace

TEST_F(AudioSourceTest, PlayedClipIsRecordedAndSoundsForItsLength) {
    AudioSource* source = Make("sfx")->AddComponent<AudioSource>();
    source->clip = half;
    source->SetVolume(0.8f);
    source->Play();
    ASSERT_EQ(mixer().Played().size(), 1u);
    EXPECT_EQ(mixer().Played()[0].clip, "出牌");
    EXPECT_FLOAT_EQ(mixer().Played()[0].volume, 0.8f);
    EXPECT_FALSE(mixer().Played()[0].loop);
    EXPECT_TRUE(source->IsPlaying());
    eng->StepSeconds(0.25);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.25f, 1e-4f);
    // 0.51 s in all, a little past the 0.5 s clip, so the end does not hang on rounding.
    eng->StepSeconds(0.26);
    EXPECT_FALSE(source->IsPlaying()) << "ended after its length";
    EXPECT_EQ(source->Time(), 0);
    EXPECT_EQ(mixer().PlayingCount(), 0);
}

// A varied play: silent through its delay, then through its take at its own pace.
TEST_F(AudioSourceTest, AVariedPlayIsSilentThroughItsDelayThenRunsAtItsPitch) {
    AudioSource* source = Make("sfx")->AddComponent<AudioSource>();
    source->clip = half;
    source->variation.pitch = 2.0f;
    source->variation.delay = 0.1;
    source->Play();
    ASSERT_EQ(mixer().Played().size(), 1u);
    EXPECT_EQ(mixer().Played()[0].variation, source->variation);
    eng->StepSeconds(0.05);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0) << "still waiting";
    // Now at 0.2 s: 0.1 s went to the delay, and the other 0.1 s at pitch 2 covers 0.2 s of the
    // clip. Time() counts clip seconds, not elapsed ones.
    eng->StepSeconds(0.15);
    EXPECT_NEAR(source->Time(), 0.2f, 0.02f) << "0.1 s of sound at twice the speed";
    // 0.36 s in all, just past the end at 0.1 + 0.5 / 2 = 0.35 s.
    eng->StepSeconds(0.16);
    EXPECT_FALSE(source->IsPlaying()) << "0.1 s of delay and 0.25 s of sound";
}

TEST_F(AudioSourceTest, LoopingSourcePlaysUntilStoppedAndFollowsItsVolume) {
    AudioSource* music = Make("music")->AddComponent<AudioSource>();
    music->clip = tune;
    music->loop = true;
    music->Play();
    eng->StepSeconds(1.0);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_NEAR(music->Time(), 0.2f, 1e-3f) << "1 s into a 0.4 s loop";
    music->SetVolume(2); // clamped
    EXPECT_EQ(music->Volume(), 1);
    // Taken by value now, because the Play at the end adds a second record and back() would then
    // name another voice.
    const AudioVoice voice = mixer().Played().back().voice;
    EXPECT_EQ(mixer().VolumeOf(voice), 1);
    music->SetVolume(0.3f);
    EXPECT_FLOAT_EQ(mixer().VolumeOf(voice), 0.3f) << "applied to the sounding clip at once";
    music->Stop();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FALSE(mixer().IsPlaying(voice));
    music->Play();
    EXPECT_EQ(mixer().Played().size(), 2u) << "played again from the start";
}

TEST_F(AudioSourceTest, PlayOnAwakeFollowsActivationAndOneShotsLayerOverTheClip) {
    SceneObject* o = Make("manager");
    // Inactive before the component is added, so that the clip and the loop flag are in place when
    // activation starts the play.
    o->SetActive(false);
    AudioSource* source = o->AddComponent<AudioSource>();
    source->clip = tune;
    source->loop = true;
    EXPECT_TRUE(mixer().Played().empty());
    o->SetActive(true);
    ASSERT_EQ(mixer().Played().size(), 1u) << "plays when activated";
    EXPECT_TRUE(mixer().Played()[0].loop);

    source->SetVolume(0.5f);
    // A one-shot's scale multiplies the source's volume: 0.5 * 0.5 = 0.25 here, and 0.5 for the
    // next, which gives no scale. No time passes in between, so the loop and both one-shots sound
    // together.
    source->PlayOneShot(half, 0.5f);
    source->PlayOneShot(half);
    ASSERT_EQ(mixer().Played().size(), 3u);
    EXPECT_FLOAT_EQ(mixer().Played()[1].volume, 0.25f);
    EXPECT_FLOAT_EQ(mixer().Played()[2].volume, 0.5f);
    EXPECT_EQ(mixer().PlayingCount(), 3);

    o->SetActive(false);
    EXPECT_EQ(mixer().PlayingCount(), 0) << "deactivating silences the clip and the one-shots";
    {
        // Captures the log around this one call: Play on an inactive object warns once and starts
        // nothing.
        LogCapture log;
        source->Play();
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
    EXPECT_EQ(mixer().PlayingCount(), 0);
}

TEST(NullMixer, FullMixerDropsTheNextSoundAndStaleVoicesAreHarmless) {
    NullMixer mixer(2);
    const auto clip = AudioClip::Silence("click", 0.1);
    const AudioVoice a = mixer.Play(clip, 1, false);
    const AudioVoice b = mixer.Play(clip, 1, false);
    {
        LogCapture log;
        EXPECT_FALSE(mixer.Play(clip, 1, false).IsSet());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
    // Exactly the clip's length, which already counts as ended, so both channels come free.
    mixer.Advance(0.1);
    EXPECT_FALSE(mixer.IsPlaying(a));
    const AudioVoice c = mixer.Play(clip, 1, false);
    EXPECT_TRUE(c.IsSet()) << "ended sounds free their channels";
    // The new sound may have taken either channel, so both old voices are tried against it, one
    // with Stop and one with SetVolume.
    mixer.Stop(b);
    mixer.SetVolume(a, 0.1f);
    EXPECT_TRUE(mixer.IsPlaying(c)) << "stopping or turning down a finished voice touches no other";
    EXPECT_EQ(mixer.VolumeOf(c), 1);
    // One of the two channels is free here, so it is the clip that is refused, null or of zero
    // length, and not a full mixer.
    EXPECT_FALSE(mixer.Play(nullptr, 1, false).IsSet());
    EXPECT_FALSE(mixer.Play(AudioClip::Silence("empty", 0), 1, false).IsSet());
}

TEST(NullMixer, KeepsARecordOnlyWhileAsked) {
    NullMixer mixer;
    const auto clip = AudioClip::Silence("click", 0.01);
    for (int i = 0; i < 100; ++i) {
        mixer.Play(clip, 1, false);
        // Lets each click end before the next one starts, so the hundred plays never fill the
        // mixer.
        mixer.Advance(0.01);
    }
    EXPECT_TRUE(mixer.Played().empty()) << "a run without sound does not grow with every sound it plays";
    mixer.SetRecording(true);
    mixer.Play(clip, 0.5f, true);
    // One record, not 101: plays made before recording was switched on are not added afterwards.
    ASSERT_EQ(mixer.Played().size(), 1u);
    EXPECT_EQ(mixer.CountPlayed("click"), 1);
    EXPECT_TRUE(mixer.Played()[0].loop);
}
