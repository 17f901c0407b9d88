// durak_liveshots: the dugout as the camera, the shelling and the props change it, in the real gameplay scene
// on the offscreen GL backend with a fixed 1/60 s clock, at 1280 x 720. At the player's first turn a script
// gives the input a player would give (Space, the middle button and the pointer to look up, clicks on the
// knife and the lamp) and starts the strikes itself at chosen moments (the scheduler's own are held off), and
// saves each moment as the frame drawn and as the game's 144-row pixelation shows it. For judging the looks
// and the feel; nothing here is part of the game.
//
//   SDL_VIDEODRIVER=offscreen durak_liveshots OUT_DIR [SEED] [DATA_DIR]
//
// Shots: 1-play (the table at the first turn), 2-zoom (Space held), 3-knife-pressed (the left button held on
// the knife), 4-lamp (looking up at the lamp), 5-strike (a close strike lands: the view shakes, earth falls),
// 6-lamp-swing (the lamp a second and a half later), 7-lamp-off (the lamp clicked: it goes dark), 8-lantern
// (back at the table in the lantern's light), 9-direct-hit (the black-out), 10-direct-fade (its fade out).
#include "content/scenes/SampleScene.h"
#include "content/scenes/SceneRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Camera.h"
#include "engine/input/ActionMap.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/TemporaryDir.h"
#include "engine/ui/CanvasGroup.h"
#include "game/autoplay/TablePlayer.h"
#include "game/camera/CameraController.h"
#include "game/events/EventManager.h"
#include "game/match/CardDealerManager.h"
#include "game/match/PlayerTurnState.h"
#include "game/props/Lamp.h"
#include "game/props/LightSwitcher.h"
#include "game/settings/UserSettings.h"
#include "game/shared/GameRules.h"
#include "game/shell/GameplayEntryPoint.h"
#include "tools/support/OffscreenTool.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using engine::Vector2;
using Vorlo::Root::Durak::CameraController;
using Vorlo::Root::Durak::DurakEvents::EventManager;
using Vorlo::Root::Durak::DurakEvents::EventType;

constexpr const char* TOOL = "durak_liveshots";
constexpr int HELD_OFF = 1000000; // seconds: the scheduler's own strikes never come
constexpr float LOOK_UP = -38.0f; // degrees of pitch: the lamp in the upper part of the view

struct Script {
    tools::OffscreenTool& run;
    const std::filesystem::path& out;
    engine::Engine& engine;
    Vorlo::CardDealerManager& dealer;
    CameraController& view;
    EventManager& shelling;
    int failures{0};

    engine::Input& In() { return engine.GetInput(); }
    void Frames(int n) { engine.StepFrames(n); }
    void Until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i)
            engine.Step();
    }
    void Shot(const char* name) {
        run.stepper->drawNext = true; // SaveShot draws its last frame
        if (!tools::SaveShot(TOOL, run, out, name, 1)) ++failures;
        run.stepper->drawNext = false;
        std::printf("%s at frame %llu\n", name, static_cast<unsigned long long>(engine.GetTime().FrameCount()));
    }
    // Turns the look-around to a pitch offset as a hand on the mouse would: the pointer to the middle, the
    // middle button down, a drag of a few pixels a frame, the button up; then waits for the view to follow.
    void LookTo(float pitch) {
        const Vector2 centre = engine.ScreenSize() * 0.5f;
        In().FeedPointer(centre);
        Frames(1);
        In().FeedMouseButton(engine::MouseButton::Middle, true);
        Frames(1);
        Vector2 at = centre;
        const float pixels = engine.ScreenSize().y / (1080.0f * engine::InputBinding::MOUSE_MOTION_SCALE);
        for (int i = 0; i < 200 && std::abs(view.LookWanted().y - pitch) > 0.01f; ++i) {
            at.y += std::clamp(view.LookWanted().y - pitch, -2.5f, 2.5f) * pixels;
            In().FeedPointer(at);
            Frames(1);
        }
        In().FeedMouseButton(engine::MouseButton::Middle, false);
        Until([&] { return std::abs(view.LookShown().y - pitch) < 0.3f; }, 900);
    }
    void Click(Vector2 at, bool release = true) {
        In().FeedPointer(at);
        Frames(2);
        In().FeedMouseButton(engine::MouseButton::Left, true);
        Frames(1);
        if (!release) return;
        In().FeedMouseButton(engine::MouseButton::Left, false);
        Frames(1);
    }
    void Strike(EventType type) { shelling.StartTask(shelling.GetEvent(type).Enter()); }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR [SEED] [DATA_DIR]\n", TOOL);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    std::error_code made;
    std::filesystem::create_directories(out, made);
    const engine::TemporaryDir config("durak-liveshots-");
    engine::EngineOptions options;
    options.seed = seed;
    options.paths.configDir = config.Path();
    if (argc > 3) options.paths.dataDir = argv[3];
    tools::OffscreenTool run = tools::OpenOffscreen(TOOL, options, false);
    if (!run.engine) return 1;
    engine::Engine& engine = *run.engine;
    engine::Log::SetQuiet(true);
    Vorlo::Assets::Game::Scripts::Localization::UserSettings settings(engine.Settings());
    settings.SetHintOn(false);
    settings.SetStoryOn(false);
    engine.Scenes().Register("LiveShots", [](engine::Scene& scene) {
        content::SampleSceneSettings held;
        held.minTimeBetweenEvents = held.maxTimeBetweenEvents = HELD_OFF;
        content::BuildSampleScene(scene, held);
    });
    if (!engine.Scenes().LoadSceneNow("LiveShots")) return 1;
    engine::Scene& scene = engine.Scenes().ActiveScene();
    auto* dealer = scene.FindFirst<Vorlo::CardDealerManager>(true);
    auto* view = scene.FindFirst<CameraController>();
    auto* shelling = scene.FindFirst<EventManager>(true);
    if (!dealer || !view || !shelling) return 1;
    scene.FindFirst<Vorlo::Root::EntryPoint::GameplayEntryPoint>()->Run();
    Script s{run, out, engine, *dealer, *view, *shelling};
    const Vorlo::Bot::TablePlayer eye(engine, *dealer, seed); // only its screen queries: where a person points

    s.Until([&] { return dealer->IsCurrent<Vorlo::Root::Durak::PlayerTurnState>() && !dealer->IsTranslating(); }, 6000);
    s.Frames(40);
    std::printf("the player %s\n", Vorlo::Root::Durak::GameRules::PlayerAttack ? "attacks" : "defends");
    s.In().FeedPointer(eye.RestPoint());
    s.Frames(2);
    s.Shot("1-play");

    s.In().FeedKey(engine::Key::Space, true);
    s.Frames(90);
    s.Shot("2-zoom");
    s.In().FeedKey(engine::Key::Space, false);
    s.Frames(90);

    if (const auto knife = eye.KnifePoint()) {
        s.Click(*knife, false);
        s.Shot("3-knife-pressed");
        s.In().FeedMouseButton(engine::MouseButton::Left, false);
        s.Frames(2);
    } else {
        std::fprintf(stderr, "%s: the knife is not in view\n", TOOL), ++s.failures;
    }
    s.In().FeedPointer(eye.RestPoint());
    s.Frames(20);

    s.LookTo(LOOK_UP);
    s.Shot("4-lamp");
    s.Strike(EventType::Close);
    s.Until([&] { return shelling->GetEvent(EventType::Close).Strikes() > 0; }, 600);
    s.Frames(12); // the lamp near the far end of its first swing, the earth starting to fall
    s.Shot("5-strike");
    s.Frames(53); // three quarters of a swing (about 1.45 s for its half-metre rope): the other side
    s.Shot("6-lamp-swing");
    s.Until([&] { return !shelling->IsEventRunning() && !view->IsResetting(); }, 120);
    s.Frames(60);

    auto* lampSwitch = scene.FindFirst<Vorlo::Assets::Game::Scripts::Durak::LightSwitcher>();
    if (const auto lamp = eye.LampPoint()) {
        s.Click(*lamp);
        s.Frames(30);
        s.Shot("7-lamp-off");
    } else {
        std::fprintf(stderr, "%s: the lamp is not in view\n", TOOL), ++s.failures;
    }
    if (!lampSwitch || !lampSwitch->LanternLit())
        std::fprintf(stderr, "%s: the lantern is not lit\n", TOOL), ++s.failures;
    s.LookTo(0.0f);
    s.In().FeedPointer(eye.RestPoint());
    s.Frames(30);
    s.Shot("8-lantern");

    s.Strike(EventType::Direct);
    engine::ui::CanvasGroup* blackout = shelling->directArtilleryCanvasGroup;
    s.Until([&] { return blackout->alpha >= 1.0f; }, 900);
    s.Frames(30);
    s.Shot("9-direct-hit");
    s.Until([&] { return blackout->Object().ActiveSelf() && blackout->alpha > 0.0f && blackout->alpha <= 0.5f; }, 600);
    s.Shot("10-direct-fade");
    return s.failures == 0 ? 0 : 1;
}
