#include "engine/platform/SettingsStore.h"
#include "game/settings/ConfigUtility.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

using Vorlo::Assets::Game::Scripts::Localization::ConfigUtility;

class ConfigUtilityTest : public testing_support::EngineTest {};

TEST_F(ConfigUtilityTest, DefaultsOnAFirstRunAndAfterClearing) {
    EXPECT_TRUE(ConfigUtility().GetHintData());
    EXPECT_TRUE(ConfigUtility().GetStoryData());
    EXPECT_FLOAT_EQ(ConfigUtility().GetVolumeData(), 1.0f);
    EXPECT_EQ(ConfigUtility().GetLanguageData(), 3);

    ConfigUtility().SetHintData(false);
    ConfigUtility().SetStoryData(false);
    ConfigUtility().SetVolumeData(0.25f);
    ConfigUtility().SetLanguageData(7);
    ConfigUtility().ClearAllData();
    EXPECT_TRUE(ConfigUtility().GetHintData());
    EXPECT_TRUE(ConfigUtility().GetStoryData());
    EXPECT_FLOAT_EQ(ConfigUtility().GetVolumeData(), 1.0f);
    EXPECT_EQ(ConfigUtility().GetLanguageData(), 3);
}

TEST_F(ConfigUtilityTest, WritesAreSeenAtOnceAndSurviveARestart) {
    ConfigUtility().SetHintData(false);
    ConfigUtility().SetVolumeData(0.4f);
    ConfigUtility().SetLanguageData(99); // out of range comes back unchecked
    EXPECT_FALSE(ConfigUtility().GetHintData());

    engine::SettingsStore reopened(configDir); // a new run reads what was saved
    ConfigUtility fresh(reopened);
    EXPECT_FALSE(fresh.GetHintData());
    EXPECT_TRUE(fresh.GetStoryData());
    EXPECT_FLOAT_EQ(fresh.GetVolumeData(), 0.4f);
    EXPECT_EQ(fresh.GetLanguageData(), 99);
}

TEST_F(ConfigUtilityTest, FlagsAreTrueOnlyForOne) {
    for (int stored : { 0, 2, -1, 1 }) {
        eng->Settings().SetInt("HintOn", stored);
        eng->Settings().SetInt("StoryOn", stored);
        EXPECT_EQ(ConfigUtility().GetHintData(), stored == 1) << stored;
        EXPECT_EQ(ConfigUtility().GetStoryData(), stored == 1) << stored;
    }
}
