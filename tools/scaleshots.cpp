// durak_scaleshots: every screen of the game at one interface size, on the offscreen GL backend with a fixed
// 1/60 s clock: the main menu, the settings, the statistics, the review of a match, a tutorial hint over
// the table with its indicator, the pause menu, the settings over it, and the result. For judging how the
// interface size reads at each window size; nothing here is part of the game.
//
//   SDL_VIDEODRIVER=offscreen durak_scaleshots OUT_DIR PERCENT [WIDTHxHEIGHT] [DATA_DIR]
#include "content/scenes/PauseMenu.h"
#include "content/scenes/SceneRegistry.h"
#include "content/scenes/SettingsPanel.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/TemporaryDir.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/match/CardDealerManager.h"
#include "game/opponents/HeadlessMatch.h"
#include "game/opponents/SimpleOpponents.h"
#include "game/opponents/TableRules.h"
#include "game/screens/WinManager.h"
#include "game/settings/UserSettings.h"
#include "game/shared/MatchRecord.h"
#include "game/shared/Scenes.h"
#include "game/shell/GameStart.h"
#include "game/shell/GameplayEntryPoint.h"
#include "game/tutorial/HintManager.h"
#include "tools/support/OffscreenTool.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

constexpr const char* TOOL = "durak_scaleshots";

// Drives the engine from scene to scene and counts what goes wrong instead of stopping, so one
// scene that does not load or one shot that is not saved still leaves the others to be made. main
// turns the count into the exit code. The run is held by reference and must outlive this.
struct Shots {
    tools::OffscreenTool& run;
    std::filesystem::path out;
    int failures{0};

    engine::Engine& Engine() { return *run.engine; }
    void Frames(int n) { Engine().StepFrames(n); }
    void Shot(const char* name) {
        if (!tools::SaveShot(TOOL, run, out, name, 1)) ++failures;
        std::printf("%s\n", name);
    }
    // False tells the caller to skip the scene's shots; the failure is already counted here.
    bool Load(const std::string& name) {
        if (Engine().Scenes().LoadSceneNow(name)) return true;
        std::fprintf(stderr, "%s: no scene %s\n", TOOL, name.c_str());
        ++failures;
        return false;
    }
    // The frame stepped after each feed puts the press and the release in different frames.
    void Key(engine::Key key) {
        Engine().GetInput().FeedKey(key, true);
        Frames(1);
        Engine().GetInput().FeedKey(key, false);
        Frames(1);
    }
    // The pointer moves to the centre of the object's rectangle a frame before the button goes
    // down, so the press meets a pointer already in place. A name not found in the active scene
    // feeds nothing; a found object must have a RectTransform.
    void Click(const char* name) {
        engine::SceneObject* o = Engine().Scenes().ActiveScene().FindObject(name);
        if (!o) return;
        Engine().GetInput().FeedPointer(o->GetComponent<engine::ui::RectTransform>()->WorldRect().Center());
        Frames(1);
        Engine().GetInput().FeedMouseButton(engine::MouseButton::Left, true);
        Frames(1);
        Engine().GetInput().FeedMouseButton(engine::MouseButton::Left, false);
        Frames(1);
    }
};

// A match between two simple players, for the review to show.
Vorlo::Root::MatchRecord PlayedMatch() {
    using namespace Vorlo::Opponents;
    std::vector<CardFace> deck = FullDeck(CardTypes::SIX);
    // The fixed seed gives the same deal on every run of one build; how std::shuffle uses the
    // generator is left to the standard library, so another library may deal differently.
    std::mt19937_64 random(4);
    std::shuffle(deck.begin(), deck.end(), random);
    Vorlo::Root::MatchRecord record;
    // The match writes through this pointer, so the record is declared first and outlives it.
    HeadlessMatch match(deck, 0, 6, &record);
    GreedyOpponent a, b;
    std::string error;
    (void)match.Play(a, b, 2000, error);
    return record;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT_DIR PERCENT [WIDTHxHEIGHT] [DATA_DIR]\n", TOOL);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const int percent = std::atoi(argv[2]);
    int width = 1280, height = 720;
    // Both numbers must be read: "1920x1080" gives 2 and passes, "1920" gives 1 and exits with the
    // code for bad usage.
    if (argc > 3 && std::sscanf(argv[3], "%dx%d", &width, &height) != 2) return 2;
    std::error_code made;
    std::filesystem::create_directories(out, made);
    // Declared before the engine's run, so it is destroyed after it and the directory object is
    // there for as long as the engine is.
    const engine::TemporaryDir config("durak-scaleshots-");
    engine::EngineOptions options;
    options.seed = 5;
    options.paths.configDir = config.Path();
    if (argc > 4) options.paths.dataDir = argv[4];
    tools::OffscreenTool run = tools::OpenOffscreen(TOOL, options, true, width, height);
    if (!run.engine) return 1;
    engine::Engine& engine = *run.engine;
    Shots s{run, out};
    engine::Log::SetQuiet(true);
    Vorlo::Assets::Game::Scripts::Localization::UserSettings settings(engine.Settings());
    settings.SetLanguageKey(2);
    settings.SetHintOn(true);
    settings.SetStoryOn(false);
    // Only the interface size is changed; every other option keeps the default of PlayerOptions.
    Vorlo::Assets::Game::Scripts::Localization::PlayerOptions chosen;
    chosen.uiScalePercent = percent;
    settings.SetOptions(chosen);
    content::RegisterScenes(engine.Scenes());
    Vorlo::Root::GameStart::AutostartGame();

    if (s.Load(Vorlo::Root::Scenes::MENU)) {
        // 400 frames are about 6.7 s at the fixed clock.
        s.Frames(400);
        s.Shot("1-menu");
    }
    if (s.Load(content::SETTINGS_SCENE)) {
        s.Frames(20);
        s.Shot("2-settings");
    }
    if (s.Load(Vorlo::Root::Scenes::STATISTICS)) {
        s.Frames(20);
        s.Shot("3-statistics");
    }
    // Set before the load, so that the review scene finds a finished match to show.
    Vorlo::Root::LastMatch::Record = PlayedMatch();
    if (s.Load(Vorlo::Root::Scenes::REVIEW)) {
        s.Frames(20);
        s.Shot("4-review");
    }

    if (s.Load(Vorlo::Root::Scenes::GAMEPLAY)) {
        engine::Scene& scene = engine.Scenes().ActiveScene();
        scene.FindFirst<Vorlo::Root::EntryPoint::GameplayEntryPoint>()->Run();
        auto* hints = scene.FindFirst<Vorlo::HintManager>();
        // Waits at most 3000 frames, 50 s of game time; with no hint manager it runs the full
        // count, and the shot is taken either way.
        for (int i = 0; i < 3000 && !(hints && hints->TextComplete()); ++i)
            engine.Step();
        s.Frames(60);
        s.Shot("5-hint");
        s.Key(engine::Key::Escape);
        s.Frames(60);
        s.Shot("6-pause");
        s.Click(content::PauseMenuLayout::SETTINGS_BUTTON);
        s.Frames(40);
        s.Shot("7-pause-settings");
        // The first Escape leaves the settings and the second the pause menu, so the hints below
        // are read with the game running again.
        s.Key(engine::Key::Escape);
        s.Frames(40);
        s.Key(engine::Key::Escape);
        s.Frames(60);
        // The hints read on, as a player would, so that the result shows alone.
        for (int i = 0; i < 3000 && hints && hints->CurrentHint(); ++i) {
            // Key steps two frames itself, so a pass that presses Enter takes three frames and the
            // 3000 passes can reach 9000.
            if (hints->MayMoveOn()) s.Key(engine::Key::Enter);
            engine.Step();
        }
        if (auto* dealer = scene.FindFirst<Vorlo::CardDealerManager>(true); dealer && dealer->WinManagerHandler) {
            // Calls for the loss directly, without playing the match out; the 3.5 s after it are
            // 210 frames for the result to appear.
            dealer->WinManagerHandler->Lose();
            engine.StepSeconds(3.5);
            s.Shot("8-result");
        }
    }
    // Reached even after failed loads, since they only skip their own blocks, so AutostartGame is
    // always paired with a shutdown before the engine goes.
    Vorlo::Root::GameStart::Shutdown();
    return s.failures == 0 ? 0 : 1;
}
