#include "content/scenes/SceneRegistry.h"

#include "content/scenes/DemoScene.h"
#include "content/scenes/Dugout.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/SampleScene.h"
#include "content/scenes/TitleScene.h"
#include "engine/core/SceneManager.h"
#include "game/shared/Scenes.h"

#include <string>

namespace content {

void RegisterScenes(engine::SceneManager& scenes) {
    // Empty scenes: the one the game is launched into, and the one every scene change passes through.
    scenes.Register(Vorlo::Root::Scenes::GameEntry, [](engine::Scene&) {});
    scenes.Register(Vorlo::Root::Scenes::BOOT, [](engine::Scene&) {});
    scenes.Register(Vorlo::Root::Scenes::MENU, [](engine::Scene& scene) { BuildMenuScene(scene); });
    scenes.Register(Vorlo::Root::Scenes::GAMEPLAY, [](engine::Scene& scene) { BuildSampleScene(scene); });
    scenes.Register(Vorlo::Root::Scenes::TITLE, [](engine::Scene& scene) { BuildTitleScene(scene); });
    // The renderer's showcase (durak --scene Demo), not part of the game's flow.
    scenes.Register(DEMO_SCENE, [](engine::Scene& scene) { BuildDemoScene(scene); });
    scenes.Register(DUGOUT_SCENE, [](engine::Scene& scene) { BuildDugoutScene(scene); }); // the room alone
}

} // namespace content
