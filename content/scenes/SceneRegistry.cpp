#include "content/scenes/SceneRegistry.h"

#include "content/scenes/DemoScene.h"
#include "content/scenes/Dugout.h"
#include "content/scenes/IntroScene.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/ReviewScene.h"
#include "content/scenes/RewardBox.h"
#include "content/scenes/SampleScene.h"
#include "content/scenes/SettingsPanel.h"
#include "content/scenes/StatisticsScene.h"
#include "content/scenes/TitleScene.h"
#include "engine/core/SceneManager.h"
#include "game/shared/Scenes.h"

namespace content {

namespace {

struct SceneEntry {
    std::string name;
    void (*build)(engine::Scene&);
};

// Every scene of the game's flow carries the reward box's manager, so whichever one the game is launched
// into starts its clock; the first one survives every scene change and later copies remove themselves.
template <auto Build> void WithRewardBox(engine::Scene& scene) {
    Build(scene);
    AddRewardBox(scene);
}

const std::vector<SceneEntry>& Entries() {
    static const std::vector<SceneEntry> entries{
        // Empty scenes: the one the game is launched into, and the one every scene change passes through.
        {Vorlo::Root::Scenes::GameEntry, [](engine::Scene&) {}},
        {Vorlo::Root::Scenes::BOOT, [](engine::Scene&) {}},
        {Vorlo::Root::Scenes::MENU, WithRewardBox<BuildMenuScene>},
        {Vorlo::Root::Scenes::GAMEPLAY, WithRewardBox<[](engine::Scene& scene) { BuildSampleScene(scene); }>},
        {Vorlo::Root::Scenes::TITLE, WithRewardBox<BuildTitleScene>},
        {Vorlo::Root::Scenes::INTRO, WithRewardBox<BuildIntroScene>},
        {Vorlo::Root::Scenes::STATISTICS, WithRewardBox<BuildStatisticsScene>},
        {Vorlo::Root::Scenes::REVIEW, WithRewardBox<BuildReviewScene>},
        // The renderer's showcase (durak --scene Demo), not part of the game's flow.
        {DEMO_SCENE, [](engine::Scene& scene) { BuildDemoScene(scene); }},
        {DUGOUT_SCENE, [](engine::Scene& scene) { BuildDugoutScene(scene); }},     // the room alone
        {SETTINGS_SCENE, [](engine::Scene& scene) { BuildSettingsScene(scene); }}, // the settings panel, open
    };
    return entries;
}

} // namespace

void RegisterScenes(engine::SceneManager& scenes) {
    for (const SceneEntry& e : Entries())
        scenes.Register(e.name, e.build);
}

std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (const SceneEntry& e : Entries())
        names.push_back(e.name);
    return names;
}

} // namespace content
