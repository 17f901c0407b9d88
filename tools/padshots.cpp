// durak_padshots: the table and the pause menu as a controller plays them, in the real gameplay scene on the
// offscreen GL backend with a fixed 1/60 s clock. A pad is announced to the input as connected (an Xbox pad,
// then a PlayStation one and an unknown one for the last shots), and a script presses its buttons as a
// player would at the first turn. For judging the looks; nothing here is part of the game.
//
//   SDL_VIDEODRIVER=offscreen durak_padshots OUT_DIR [SEED] [DATA_DIR] [WxH]
//
// Shots: 1-focus-card (the focus on a hand card: it rises, A's badge by it), 2-lifted (A lifted it: the
// focus on the table's middle), 3-laid (A laid it: the right shoulder's badge by the knife), 4-focus-pot
// (the pot outlined under the focus), 5-focus-lamp (the right stick turned the view up, the focus on the
// lamp), 6-pause (Start: the pause menu, the focus on Resume), 7-focus-card-ps and 8-focus-card-generic (the
// badges as a PlayStation pad and an unknown pad print them).
#include "content/scenes/SampleScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/TemporaryDir.h"
#include "game/camera/CameraController.h"
#include "game/input/PadMenuFocus.h"
#include "game/input/PadTableFocus.h"
#include "game/match/CardDealerManager.h"
#include "game/match/PlayerTurnState.h"
#include "game/screens/GameMenuManager.h"
#include "game/settings/UserSettings.h"
#include "game/shell/GameplayEntryPoint.h"
#include "tools/support/OffscreenTool.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using engine::GamepadButton;
using Kind = Vorlo::Pad::PadTableFocus::Kind;

constexpr const char* TOOL = "durak_padshots";
constexpr int HELD_OFF = 1000000; // seconds: no strike shakes the shots

struct Script {
    tools::OffscreenTool& run;
    const std::filesystem::path& out;
    engine::Engine& engine;
    Vorlo::Pad::PadTableFocus& focus;
    int failures{0};

    engine::Input& In() { return engine.GetInput(); }
    void Frames(int n) { engine.StepFrames(n); }
    void Until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i)
            engine.Step();
    }
    void Tap(GamepadButton button, int settle = 30) {
        In().FeedGamepadButton(button, true);
        Frames(1);
        In().FeedGamepadButton(button, false);
        Frames(settle);
    }
    bool On(Kind kind) const { return focus.Focused() && focus.Focused()->kind == kind; }
    bool StepTo(Kind kind) {
        for (int i = 0; i < 14 && !On(kind); ++i)
            Tap(GamepadButton::DpadRight, 12);
        if (!On(kind)) std::fprintf(stderr, "%s: the focus does not reach the target\n", TOOL), ++failures;
        return On(kind);
    }
    void Shot(const char* name) {
        run.stepper->drawNext = true; // SaveShot draws its last frame
        if (!tools::SaveShot(TOOL, run, out, name, 1)) ++failures;
        run.stepper->drawNext = false;
        std::printf("%s at frame %llu\n", name, static_cast<unsigned long long>(engine.GetTime().FrameCount()));
    }
    void Pad(engine::GamepadKind kind, const char* name) { In().SetGamepad({kind, name}, false); }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR [SEED] [DATA_DIR] [WxH]\n", TOOL);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    int width = 1280, height = 720;
    if (argc > 4 && std::sscanf(argv[4], "%dx%d", &width, &height) != 2) return 2;
    std::error_code made;
    std::filesystem::create_directories(out, made);
    const engine::TemporaryDir config("durak-padshots-");
    engine::EngineOptions options;
    options.seed = seed;
    options.paths.configDir = config.Path();
    if (argc > 3) options.paths.dataDir = argv[3];
    tools::OffscreenTool run = tools::OpenOffscreen(TOOL, options, false, width, height);
    if (!run.engine) return 1;
    engine::Engine& engine = *run.engine;
    engine::Log::SetQuiet(true);
    Vorlo::Assets::Game::Scripts::Localization::UserSettings settings(engine.Settings());
    settings.SetHintOn(false);
    settings.SetStoryOn(false);
    engine.Scenes().Register("PadShots", [](engine::Scene& scene) {
        content::SampleSceneSettings held;
        held.minTimeBetweenEvents = held.maxTimeBetweenEvents = HELD_OFF;
        content::BuildSampleScene(scene, held);
    });
    if (!engine.Scenes().LoadSceneNow("PadShots")) return 1;
    engine::Scene& scene = engine.Scenes().ActiveScene();
    auto* dealer = scene.FindFirst<Vorlo::CardDealerManager>(true);
    auto* focus = scene.FindFirst<Vorlo::Pad::PadTableFocus>(true);
    auto* view = scene.FindFirst<Vorlo::Root::Durak::CameraController>();
    auto* pause = scene.FindFirst<Vorlo::GameMenuManager>(true);
    if (!dealer || !focus || !view || !pause) return 1;
    scene.FindFirst<Vorlo::Root::EntryPoint::GameplayEntryPoint>()->Run();
    Script s{run, out, engine, *dealer->Object().GetScene().FindFirst<Vorlo::Pad::PadTableFocus>(true)};
    s.Pad(engine::GamepadKind::Xbox, "Xbox One Controller");

    // The first turn the player attacks in (the soldier's attacks answered by taking them).
    const auto playersTurn = [&] {
        return dealer->IsCurrent<Vorlo::Root::Durak::PlayerTurnState>() && !dealer->IsTranslating();
    };
    s.Until(playersTurn, 6000);
    s.Frames(40);

    s.Tap(GamepadButton::DpadRight, 40);
    s.Tap(GamepadButton::DpadRight, 40);
    s.Shot("1-focus-card");
    s.Tap(GamepadButton::South, 40);
    s.Shot("2-lifted");
    s.Tap(GamepadButton::South, 60);
    s.Until(playersTurn, 600);
    s.Frames(20);
    s.Shot("3-laid");

    if (s.StepTo(Kind::Pot)) s.Shot("4-focus-pot");

    s.In().FeedGamepadAxis(engine::GamepadAxis::RightY, 1.0f);
    s.Until([&] { return view->LookWanted().y <= -38.0f; }, 600);
    s.In().FeedGamepadAxis(engine::GamepadAxis::RightY, 0.0f);
    s.Until([&] { return std::abs(view->LookShown().y - view->LookWanted().y) < 0.3f; }, 900);
    if (s.StepTo(Kind::Lamp)) s.Shot("5-focus-lamp");
    s.In().FeedGamepadAxis(engine::GamepadAxis::RightY, -1.0f);
    s.Until([&] { return view->LookWanted().y >= 0.0f; }, 600);
    s.In().FeedGamepadAxis(engine::GamepadAxis::RightY, 0.0f);
    s.Frames(120);

    s.Tap(GamepadButton::Start, 1);
    s.Until([&] { return pause->IsOpen() && !pause->Animating(); }, 300);
    s.Frames(10);
    if (!pause->padFocus || !pause->padFocus->HasPointer() || pause->padFocus->FocusIndex() != 0)
        std::fprintf(stderr, "%s: the pause menu's focus is not on Resume\n", TOOL), ++s.failures;
    std::printf("pointer %.0f %.0f\n", s.In().PointerPosition().x, s.In().PointerPosition().y);
    s.Shot("6-pause");
    s.Tap(GamepadButton::East, 1);
    s.Until([&] { return !pause->IsOpen() && !pause->Animating(); }, 300);
    s.Frames(10);

    s.Tap(GamepadButton::DpadLeft, 12);
    for (int i = 0; i < 14 && !s.On(Kind::HandCard); ++i)
        s.Tap(GamepadButton::DpadLeft, 12);
    s.Frames(30);
    s.Pad(engine::GamepadKind::PlayStation, "PS4 Controller");
    s.Frames(2);
    s.Shot("7-focus-card-ps");
    s.Pad(engine::GamepadKind::Generic, "USB Gamepad");
    s.Frames(2);
    s.Shot("8-focus-card-generic");
    return s.failures == 0 ? 0 : 1;
}
