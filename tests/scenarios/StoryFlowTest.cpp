// The way from the main menu to the match, as the autoplay bot takes it through the game's own scenes (the
// match rig on stand-ins): the story intro comes between them only with story mode on, and the bot sits
// through it to the match.
#include "content/scenes/SceneRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/autoplay/Autoplay.h"
#include "game/settings/UserSettings.h"
#include "game/shared/PlayerConfig.h"
#include "game/shared/Scenes.h"
#include "game/shell/GameStart.h"
#include "tests/TestEngine.h"
#include "tests/support/MatchStandIns.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Vorlo::Bot::Autoplay;
using Vorlo::Bot::AutoplayOptions;
using Vorlo::Root::GameStart;
using Vorlo::Root::Scenes;

class StoryFlow : public testing_support::EngineTest {
protected:
    StoryFlow() {
        content::RegisterScenes(eng->Scenes());
        content::SampleSceneSettings settings;
        settings.deck = content::MakeDeck(content::SampleSceneSettings::LOWEST_RANK, content::PlainCardFace);
        eng->Scenes().Register(Scenes::GAMEPLAY,
                               [settings](engine::Scene& s) { testing_support::BuildStandInSampleScene(s, settings); });
        eng->Scenes().LoadSceneNow(Scenes::GameEntry);
        GameStart::AutostartGame();
    }
    ~StoryFlow() override {
        GameStart::Shutdown();
        Vorlo::Root::Durak::PlayerConfig::ResetForMatch();
    }

    // Plays one match with the bot; the scenes it passed through on the way to the match, "Boot" left out.
    std::vector<std::string> WayToTheMatch(bool story, const Autoplay*& out) {
        bot = std::make_unique<Autoplay>(*eng, AutoplayOptions{1, false, false, story, 11});
        bot->Install();
        out = bot.get();
        std::vector<std::string> way;
        for (int frame = 0; frame < 60 * 60 * 20 && !bot->Done(); ++frame) {
            eng->Step();
            const std::string& name = eng->Scenes().ActiveScene().Name();
            if (!way.empty() && (way.back() == name || way.back() == Scenes::GAMEPLAY)) continue;
            if (name != Scenes::BOOT && name != Scenes::GameEntry) way.push_back(name);
        }
        return way;
    }

    Vorlo::Assets::Game::Scripts::Localization::UserSettings userSettings{eng->Settings()};
    std::unique_ptr<Autoplay> bot;
};

} // namespace

TEST_F(StoryFlow, WithTheStoryTheMenuLeadsThroughTheIntroWhichTheBotSitsThroughToTheMatch) {
    const Autoplay* run = nullptr;
    const std::vector<std::string> way = WayToTheMatch(true, run);
    ASSERT_TRUE(run->Done());
    EXPECT_EQ(way, (std::vector<std::string>{Scenes::MENU, Scenes::INTRO, Scenes::GAMEPLAY}));
    EXPECT_EQ(run->Report().introsWatched, 1);
    EXPECT_TRUE(run->Report().Passed()) << run->Report().Line() << "\n" << run->Report().problem;
}

TEST_F(StoryFlow, WithoutTheStoryTheMenuLeadsStraightToTheMatch) {
    const Autoplay* run = nullptr;
    const std::vector<std::string> way = WayToTheMatch(false, run);
    ASSERT_TRUE(run->Done());
    EXPECT_EQ(way, (std::vector<std::string>{Scenes::MENU, Scenes::GAMEPLAY}));
    EXPECT_EQ(run->Report().introsWatched, 0);
    EXPECT_TRUE(run->Report().Passed()) << run->Report().Line() << "\n" << run->Report().problem;
}
