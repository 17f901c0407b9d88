#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/audio/AudioManager.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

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

    for (int i = 0; i < 10; ++i) audio->PlaySFX(SoundEffects::CARD);
    EXPECT_EQ(audio->sfxSources.size(), 10u);
    EXPECT_EQ(Mixer().CountPlayed("出牌"), 10);
    // Each source goes once its clip has had time to end.
    const double length = audio->sfxSources.front()->clip->Length();
    eng->StepSeconds(length + 0.1);
    EXPECT_TRUE(audio->sfxSources.empty());
    std::vector<AudioSource*> sources;
    audio->Object().GetComponentsInChildren(sources);
    EXPECT_EQ(sources.size(), 1u); // only the music player is left
}

TEST_F(AudioManagerTest, MissingClipWarnsOnceAndAddsNoSource) {
    AudioManager* audio = MakeManager();
    LogCapture log;
    for (int i = 0; i < 3; ++i) audio->PlaySFX("no such sound");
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
