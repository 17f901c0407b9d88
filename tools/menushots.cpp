// durak_menushots: the main menu and the pause menu as a player sees them, on the offscreen GL backend with
// a fixed 1/60 s clock. The menu: mid-fade from black, with its trails filled, with the pointer on Start
// (the scroll pointer turned towards it), and mid-slide after Start. The pause menu: over the first turn of
// a match, and with the pointer on Resume. For judging the looks; nothing here is part of the game.
//
//   SDL_VIDEODRIVER=offscreen durak_menushots OUT_DIR [WIDTHxHEIGHT] [LANGUAGE] [DATA_DIR]
#include "content/scenes/MenuScene.h"
#include "content/scenes/PauseMenu.h"
#include "content/scenes/SceneRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/TemporaryDir.h"
#include "engine/ui/RectTransform.h"
#include "game/match/CardDealerManager.h"
#include "game/match/PlayerTurnState.h"
#include "game/screens/GameMenuManager.h"
#include "game/settings/UserSettings.h"
#include "game/shared/Scenes.h"
#include "game/shell/GameplayEntryPoint.h"
#include "tools/support/OffscreenTool.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

constexpr const char* TOOL = "durak_menushots";

// Steps the engine and saves pictures for main. It holds the tool by reference, so the tool must
// outlive it. A failed picture is counted rather than ending the run, so the later ones are still
// tried.
struct Shots {
    tools::OffscreenTool& run;
    std::filesystem::path out;
    int failures{0};

    engine::Engine& Engine() { return *run.engine; }
    void Frames(int n) { Engine().StepFrames(n); }
    void Shot(const char* name) {
        // Frames are drawn on demand, so the request has to come before SaveShot steps the engine;
        // clearing it afterwards keeps the waiting frames undrawn.
        run.stepper->drawNext = true;
        if (!tools::SaveShot(TOOL, run, out, name, 1)) ++failures;
        run.stepper->drawNext = false;
        std::printf("%s at frame %llu\n", name, static_cast<unsigned long long>(Engine().GetTime().FrameCount()));
    }
    // Where to put the pointer for a named object of the active scene, so the right scene must be
    // loaded and laid out first. An unknown name gives (0, 0); a found object must have a
    // RectTransform.
    engine::Vector2 CentreOf(const char* name) {
        engine::SceneObject* o = Engine().Scenes().ActiveScene().FindObject(name);
        return o ? o->GetComponent<engine::ui::RectTransform>()->WorldRect().Center() : engine::Vector2(0, 0);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR [WIDTHxHEIGHT] [LANGUAGE] [DATA_DIR]\n", TOOL);
        return 2;
    }
    int width = 1280, height = 720;
    // Both numbers must be read: "1920x1080" fills two and passes, "1920" fills one and exits with
    // 2.
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) return 2;
    const int language = argc > 3 ? std::atoi(argv[3]) : 2;
    const std::filesystem::path out = argv[1];
    std::error_code made;
    std::filesystem::create_directories(out, made);
    // Declared before the tool and so destroyed after it: the engine keeps its settings here for
    // its whole life, apart from the player's own configuration.
    const engine::TemporaryDir config("durak-menushots-");
    engine::EngineOptions options;
    options.seed = 5;
    options.paths.configDir = config.Path();
    if (argc > 4) options.paths.dataDir = argv[4];
    tools::OffscreenTool run = tools::OpenOffscreen(TOOL, options, false, width, height);
    if (!run.engine) return 1;
    engine::Engine& engine = *run.engine;
    Shots s{run, out};
    engine::Log::SetQuiet(true);
    Vorlo::Assets::Game::Scripts::Localization::UserSettings settings(engine.Settings());
    // Set before any scene is loaded, so the menu starts with these choices.
    settings.SetLanguageKey(language);
    settings.SetHintOn(true);
    settings.SetStoryOn(false);
    content::RegisterScenes(engine.Scenes());

    using Layout = content::MenuSceneLayout;
    if (!engine.Scenes().LoadSceneNow(Vorlo::Root::Scenes::MENU)) return 1;
    // At 1/60 s a frame, 90 frames are 1.5 s, while the fade from black is still running; the 600
    // that follow give the trails 10 s to fill.
    s.Frames(90);
    s.Shot("menu-1-fading");
    s.Frames(600);
    s.Shot("menu-2-trails");
    engine.GetInput().FeedPointer(s.CentreOf(Layout::START_BUTTON));
    s.Frames(20);
    s.Shot("menu-3-hover-start");
    engine.GetInput().FeedMouseButton(engine::MouseButton::Left, true);
    // Press and release fall in separate frames, so the input sees the button go down and then up.
    s.Frames(1);
    engine.GetInput().FeedMouseButton(engine::MouseButton::Left, false);
    // Three quarters of a second after the release, which catches the slide partway.
    s.Frames(45);
    s.Shot("menu-4-leaving");

    settings.SetHintOn(false);
    // Loads the match directly instead of waiting for the menu's own transition. The active scene
    // is fetched only after this, since the load changes it.
    if (!engine.Scenes().LoadSceneNow(Vorlo::Root::Scenes::GAMEPLAY)) return 1;
    engine::Scene& scene = engine.Scenes().ActiveScene();
    scene.FindFirst<Vorlo::Root::EntryPoint::GameplayEntryPoint>()->Run();
    auto* dealer = scene.FindFirst<Vorlo::CardDealerManager>(true);
    // Waits for the player's turn with no state change still under way, for at most 6000 frames,
    // or 100 s of game time.
    for (int i = 0; i < 6000 && !(dealer->IsCurrent<Vorlo::Root::Durak::PlayerTurnState>() && !dealer->IsTranslating());
         ++i)
        engine.Step();
    s.Frames(30);
    engine.GetInput().FeedKey(engine::Key::Escape, true);
    s.Frames(1);
    engine.GetInput().FeedKey(engine::Key::Escape, false);
    // One second for the pause menu to open before it is saved.
    s.Frames(60);
    s.Shot("pause-1-open");
    engine.GetInput().FeedPointer(s.CentreOf(content::PauseMenuLayout::RESUME_BUTTON));
    s.Frames(20);
    s.Shot("pause-2-hover-resume");
    return s.failures == 0 ? 0 : 1;
}
