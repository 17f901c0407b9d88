/*
 * Checks that the hint, story, volume and language settings read as their defaults while absent,
 * show to the next reader at once and reach disk. Config() builds a new ConfigUtility over the
 * engine's store on each call, so a value written through one and read through the next has passed
 * through the store, not through a shared object.
 */
#include "game/settings/ConfigUtility.h"
#include "engine/platform/SettingsStore.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

using Vorlo::Assets::Game::Scripts::Localization::ConfigUtility;

class ConfigUtilityTest : public testing_support::EngineTest {
protected:
    ConfigUtility Config() { return ConfigUtility(eng->Settings()); } // a fresh instance for each use
};

TEST_F(ConfigUtilityTest, DefaultsOnAFirstRunAndAfterClearing) {
    EXPECT_TRUE(Config().GetHintData());
    EXPECT_TRUE(Config().GetStoryData());
    EXPECT_FLOAT_EQ(Config().GetVolumeData(), 1.0f);
    EXPECT_EQ(Config().GetLanguageData(), 3);

    // All four values differ from their defaults, so the reads after ClearAllData can pass only if
    // every one of them was removed.
    Config().SetHintData(false);
    Config().SetStoryData(false);
    Config().SetVolumeData(0.25f);
    Config().SetLanguageData(7);
    Config().ClearAllData();
    EXPECT_TRUE(Config().GetHintData());
    EXPECT_TRUE(Config().GetStoryData());
    EXPECT_FLOAT_EQ(Config().GetVolumeData(), 1.0f);
    EXPECT_EQ(Config().GetLanguageData(), 3);
}

TEST_F(ConfigUtilityTest, WritesAreSeenAtOnceAndSurviveARestart) {
    Config().SetHintData(false);
    Config().SetVolumeData(0.4f);
    Config().SetLanguageData(99); // out of range comes back unchecked
    EXPECT_FALSE(Config().GetHintData());

    engine::SettingsStore reopened(configDir); // a new run reads what was saved
    ConfigUtility fresh(reopened);
    EXPECT_FALSE(fresh.GetHintData());
    EXPECT_TRUE(fresh.GetStoryData());
    EXPECT_FLOAT_EQ(fresh.GetVolumeData(), 0.4f);
    EXPECT_EQ(fresh.GetLanguageData(), 99);
}

TEST_F(ConfigUtilityTest, FlagsAreTrueOnlyForOne) {
    // The raw integers go in past ConfigUtility: 2 and -1 must read as false, so a flag is
    // compared with 1 and not tested for being non-zero.
    for (int stored : {0, 2, -1, 1}) {
        eng->Settings().SetInt("HintOn", stored);
        eng->Settings().SetInt("StoryOn", stored);
        EXPECT_EQ(Config().GetHintData(), stored == 1) << stored;
        EXPECT_EQ(Config().GetStoryData(), stored == 1) << stored;
    }
}
