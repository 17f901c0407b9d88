#include "game/audio/AudioManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace engine;

namespace {

class AudioManagerTest : public testing_support::EngineTest {
protected:
    AudioManager* MakeManager() { return Make("AudioManager")->AddComponent<AudioManager>(); }
    NullMixer& Mixer() { return nullBackend->Recorder(); }
};

} // namespace

TEST_F(AudioManagerTest, MusicLoopsFromCreationAndEffectsComeAndGo) {
    AudioManager* audio = MakeManager();
    ASSERT_EQ(AudioManager::Instance(), audio);
    ASSERT_EQ(Mixer().CountPlayed("bgm"), 1);
    EXPECT_TRUE(Mixer().Played().front().loop);

    for (int i = 0; i < 10; ++i)
        audio->PlaySFX(SoundEffects::CARD);
    EXPECT_EQ(audio->sfxSources.size(), 10u);
    EXPECT_EQ(Mixer().CountPlayed("出牌"), 10);
    // Each source goes once its play has had time to end (they are spread out, so some start later).
    double longest = 0;
    for (AudioSource* s : audio->sfxSources)
        longest = std::max(longest, PlayedLength(*s->clip, s->variation));
    eng->StepSeconds(longest + 0.1);
    EXPECT_TRUE(audio->sfxSources.empty());
    std::vector<AudioSource*> sources;
    audio->Object().GetComponentsInChildren(sources);
    EXPECT_EQ(sources.size(), 1u); // only the music player is left
}

// The deal: a card a frame for six frames, then three at once. Every one is played and sounds; each comes as
// another take than the one before it, and no two start together: the crowded ones wait a few
// milliseconds each, so the deal sounds like cards dealt, not one sample buzzing at 60 Hz.
TEST_F(AudioManagerTest, CardsPlayedFramesApartOrAtOnceAreSpreadOverDifferentTakes) {
    AudioManager* audio = MakeManager();
    Mixer().ClearRecords();
    for (int frame = 0; frame < 7; ++frame) {
        const int plays = frame < 6 ? 1 : 3;
        for (int i = 0; i < plays; ++i) {
            audio->PlaySFX(SoundEffects::CARD);
            EXPECT_TRUE(Mixer().IsPlaying(Mixer().Played().back().voice)) << "sounding from the call on";
        }
        Frames(1);
    }
    const std::vector<NullMixer::Record>& played = Mixer().Played();
    ASSERT_EQ(played.size(), 9u);
    EXPECT_EQ(Mixer().CountPlayed("出牌"), 9);
    EXPECT_EQ(audio->sfxSources.size(), 9u);
    std::vector<double> starts;
    for (std::size_t i = 0; i < played.size(); ++i) {
        const PlayVariation& v = played[i].variation;
        starts.push_back(played[i].startedAt + v.delay);
        if (i == 0) {
            EXPECT_EQ(v.delay, 0.0) << "a lone card sounds at once";
            continue;
        }
        EXPECT_NE(v.take, played[i - 1].variation.take) << i;
        EXPECT_GT(v.delay, 0.0) << i;
        EXPECT_LE(v.delay, EffectVariety::MOST_DELAY_SECONDS) << i;
        EXPECT_GE(starts[i] - starts[i - 1], EffectVariety::LEAST_GAP_SECONDS - 1e-9) << i;
    }
    // A frame apart, the cards do not keep the frame's beat.
    std::vector<double> intervals;
    for (std::size_t i = 1; i < 6; ++i)
        intervals.push_back(starts[i] - starts[i - 1]);
    EXPECT_GT(*std::max_element(intervals.begin(), intervals.end()) -
                  *std::min_element(intervals.begin(), intervals.end()),
              0.004);
}

TEST_F(AudioManagerTest, MissingClipWarnsOnceAndAddsNoSource) {
    AudioManager* audio = MakeManager();
    LogCapture log;
    for (int i = 0; i < 3; ++i)
        audio->PlaySFX("no such sound");
    EXPECT_TRUE(audio->sfxSources.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "a clip that failed is not looked for again on every play";
    EXPECT_TRUE(log.Contains("AudioClip 加载失败：Audio/SFX/no such sound"));
}

TEST_F(AudioManagerTest, VolumesAreClampedAndReachSoundingEffects) {
    AudioManager* audio = MakeManager();
    audio->PlaySFX(SoundEffects::KNIFE);
    audio->SetSFXVolume(2.0f);
    audio->SetBGMVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio->sfxVolume, 1.0f);
    EXPECT_FLOAT_EQ(audio->bgmVolume, 0.0f);
    audio->SetSFXVolume(0.3f);
    EXPECT_FLOAT_EQ(audio->sfxSources.front()->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(audio->bgmSource->Volume(), 0.0f);
}

TEST_F(AudioManagerTest, SecondManagerDestroysItselfAndMusicDoesNotRestart) {
    AudioManager* first = MakeManager();
    eng->Scenes().Register("Next", [](Scene& s) { s.CreateObject("AudioManager")->AddComponent<AudioManager>(); });
    eng->Scenes().LoadScene("Next");
    Frames(3);
    EXPECT_EQ(AudioManager::Instance(), first);
    EXPECT_EQ(Mixer().CountPlayed("bgm"), 1);
    EXPECT_EQ(eng->Scenes().ActiveScene().FindObject("AudioManager"), nullptr);
}

TEST_F(AudioManagerTest, KnifeSoundPlaysOneSecondLater) {
    MakeManager();
    auto* knife = Make("soldier")->AddComponent<Vorlo::SoundEvent::KnifeSound>();
    knife->PlayKnifeSound();
    Frames(59);
    EXPECT_EQ(Mixer().CountPlayed("刀子"), 0);
    Frames(1);
    EXPECT_EQ(Mixer().CountPlayed("刀子"), 1);
}
