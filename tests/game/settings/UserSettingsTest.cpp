// The user's settings as the game holds them: loaded once from the store, changed through one place that
// stores the change at once and makes it take effect (the volume in the audio manager, a new language
// announced).
#include "game/settings/UserSettings.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "game/audio/AudioManager.h"
#include "game/settings/ConfigUtility.h"
#include "game/shared/MainEventBus.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Vorlo::Assets::Game::Scripts::Localization::ConfigUtility;
using Vorlo::Assets::Game::Scripts::Localization::UserSettings;

class UserSettingsTest : public testing_support::EngineTest {
protected:
    AudioManager* MakeManager() { return Make("AudioManager")->AddComponent<AudioManager>(); }
    // The volume the mixer plays a clip's voice at now (-1 when it is not sounding).
    float MixerVolume(const char* clip) {
        const engine::NullMixer& mixer = nullBackend->Recorder();
        for (const auto& r : mixer.Played())
            if (r.clip == clip) return mixer.VolumeOf(r.voice);
        return -1.0f;
    }
};

TEST_F(UserSettingsTest, LoadsTheStoredValuesOnceAndStoresEveryChangeAtOnce) {
    ConfigUtility stored(eng->Settings());
    stored.SetHintData(false);
    stored.SetLanguageData(7);
    UserSettings settings(eng->Settings());
    EXPECT_EQ(&UserSettings::Current(), &settings);
    EXPECT_FALSE(settings.HintOn());
    EXPECT_TRUE(settings.StoryOn()); // absent: on
    EXPECT_FLOAT_EQ(settings.SoundVolume(), 1.0f);
    EXPECT_EQ(settings.LanguageKey(), 7);

    stored.SetStoryData(false); // behind the record's back: the game goes on with what it loaded
    EXPECT_TRUE(settings.StoryOn());

    settings.SetHintOn(true);
    settings.SetStoryOn(false);
    settings.SetSoundVolume(0.35f);
    engine::SettingsStore reopened(configDir); // the next run finds every change on disk
    const UserSettings next(reopened);
    EXPECT_TRUE(next.HintOn());
    EXPECT_FALSE(next.StoryOn());
    EXPECT_FLOAT_EQ(next.SoundVolume(), 0.35f);
    EXPECT_EQ(next.LanguageKey(), 7);
}

TEST_F(UserSettingsTest, WithNoneLoadedReadsGiveTheFirstRunDefaultsAndWritesAreRefused) {
    {
        UserSettings loaded(eng->Settings());
        loaded.SetHintOn(false);
    } // ended: no longer current
    UserSettings& none = UserSettings::Current();
    engine::LogCapture log;
    none.SetHintOn(false);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(none.HintOn());
    EXPECT_TRUE(none.StoryOn());
    EXPECT_FLOAT_EQ(none.SoundVolume(), 1.0f);
    EXPECT_EQ(none.LanguageKey(), 3);
}

TEST_F(UserSettingsTest, TheVolumeReachesTheAudioManagerOnLoadAndOnEveryChange) {
    ConfigUtility(eng->Settings()).SetVolumeData(0.3f);
    std::optional<UserSettings> settings;
    struct Order {
        const char* what;
        bool managerFirst;
    };
    for (const Order order : {Order{"settings loaded, then the manager made", false},
                              Order{"the manager playing, then the settings loaded", true}}) {
        SCOPED_TRACE(order.what);
        settings.reset();
        for (auto& o : eng->Scenes().PersistentScene().Objects())
            engine::Destroy(o.get()); // the manager survives scene changes; a fresh one for each order
        Frames(1);
        nullBackend->Recorder().ClearRecords();
        AudioManager* audio = nullptr;
        if (order.managerFirst) audio = MakeManager();
        settings.emplace(eng->Settings());
        if (!order.managerFirst) audio = MakeManager();
        EXPECT_FLOAT_EQ(MixerVolume("bgm"), 0.3f);
        audio->PlaySFX(SoundEffects::CARD);
        EXPECT_FLOAT_EQ(MixerVolume(SoundEffects::CARD), 0.3f);
    }

    AudioManager* audio = AudioManager::Instance();
    settings->SetSoundVolume(0.6f);
    EXPECT_FLOAT_EQ(MixerVolume("bgm"), 0.6f);
    EXPECT_FLOAT_EQ(MixerVolume(SoundEffects::CARD), 0.6f); // the effect sounding now follows
    EXPECT_FLOAT_EQ(audio->sfxVolume, 0.6f);                // and the next one starts at it
    EXPECT_FLOAT_EQ(ConfigUtility(eng->Settings()).GetVolumeData(), 0.6f);
}

TEST_F(UserSettingsTest, ALanguageChangeIsStoredAndAnnouncedOnce) {
    UserSettings settings(eng->Settings());
    int announced = 0;
    auto listening = Vorlo::Root::MainEventBus::LanguageChanged.Subscribe([&] { ++announced; });
    settings.SetLanguageKey(5);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(settings.LanguageKey(), 5);
    EXPECT_EQ(ConfigUtility(eng->Settings()).GetLanguageData(), 5);
    settings.SetLanguageKey(5); // the same language again: nothing changed, nothing to announce
    EXPECT_EQ(announced, 1);
}

} // namespace
