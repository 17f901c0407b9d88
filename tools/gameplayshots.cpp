// durak_gameplayshots: plays one match of the gameplay scene with the autoplay bot on the offscreen GL
// backend and a fixed 1/60 s clock, and saves the frame at the moments a player judges the game by: the
// dealt opening with the deck and its trump, the player's attack on the table, the soldier's cover of it,
// the round going to the beaten pile, the result screen, the knife lit under the pointer that is about to
// click it, and the player's own cover of a soldier's attack. Then it deals the same match again and, at
// the player's first turn, five more cards into the player's hand: the eleven-card fan, the hardest hand to
// read. Only the saved frames are drawn, so a match takes seconds rather than minutes on the software
// driver. For tuning the gameplay scene's looks; nothing here is part of the game.
//
//   SDL_VIDEODRIVER=offscreen durak_gameplayshots OUT_DIR [SEED] [DATA_DIR] [WIDTHxHEIGHT]
//
// Writes OUT_DIR/1-opening.png, 2-attack.png, 3-defence.png, 4-pile.png, 5-result.png, 6-knife.png,
// 7-eleven.png and 8-cover.png, at 1280 x 720 unless a size is given (a moment the match never reaches is
// left out and named on standard error).
#include "content/scenes/SceneRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/gfx/Image.h"
#include "engine/platform/TemporaryDir.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/autoplay/Autoplay.h"
#include "game/match/BeatedState.h"
#include "game/match/CardDealerManager.h"
#include "game/match/GameTable.h"
#include "game/match/PlayerCardGiveState.h"
#include "game/match/PlayerTurnState.h"
#include "game/screens/WinManager.h"
#include "game/settings/UserSettings.h"
#include "game/shared/GameRules.h"
#include "game/shared/Scenes.h"
#include "game/shell/GameStart.h"
#include "game/shell/GameplayEntryPoint.h"
#include "tools/support/OffscreenTool.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace {

using Vorlo::CardDealerManager;
using Vorlo::Root::Durak::GameRules;

struct Moment {
    const char* name;
    std::function<bool(const CardDealerManager&)> reached; // first frame it holds...
    int delay;                                             // ...and this many frames later it is saved
    // For a moment that lasts only a frame: every frame is drawn while this holds, and the first drawn frame
    // in which `reached` holds is saved (delay is not used).
    std::function<bool(const CardDealerManager&)> watch{};
    long long due{-1};
    bool saved{false};
};

bool ResultShown(const CardDealerManager& d) {
    const auto& screen = *d.WinManagerHandler;
    const auto shown = [](const std::vector<engine::ui::Text*>& texts) {
        return !texts.empty() && texts.front()->Object().ActiveInHierarchy() && texts.front()->color.a >= 1.0f;
    };
    return screen._group->alpha >= 1.0f && (shown(screen._winText) || shown(screen._loseText));
}

// A fresh deal of the gameplay scene up to the player's first turn, five more cards dealt into the player's
// hand then, and the frame once the fan has settled.
bool SaveElevenCardHand(engine::Engine& engine, tools::FixedStepBackend& stepper, engine::SdlBackend& sdl,
                        const std::filesystem::path& file) {
    using Vorlo::Root::Durak::PlayerTurnState;
    if (!engine.Scenes().LoadSceneNow(Vorlo::Root::Scenes::GAMEPLAY)) return false;
    engine::Scene& scene = engine.Scenes().ActiveScene();
    scene.FindFirst<Vorlo::Root::EntryPoint::GameplayEntryPoint>()->Run();
    auto* dealer = scene.FindFirst<CardDealerManager>();
    const auto waiting = [&] { return dealer->IsCurrent<PlayerTurnState>() && !dealer->IsTranslating(); };
    for (int i = 0; i < 20000 && !waiting(); ++i)
        engine.Step();
    if (!waiting()) return false;
    bool dealt = false;
    auto deal = [](CardDealerManager& d, bool& done) -> engine::Task {
        co_await d.GetState<Vorlo::Root::Durak::PlayerCardGiveState>()->Enter(5.0f);
        done = true;
    };
    dealer->StartTask(deal(*dealer, dealt));
    for (int i = 0; i < 2000 && !dealt; ++i)
        engine.Step();
    engine.StepFrames(60); // the last card settles in the fan
    std::optional<engine::Image> frame;
    engine.afterRenderHooks.assign(1, [&] { frame = sdl.ReadFrame(); });
    stepper.drawNext = true;
    engine.Step();
    engine.afterRenderHooks.clear();
    return dealt && frame && engine::SavePng(*frame, file.string());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: durak_gameplayshots OUT_DIR [SEED] [DATA_DIR] [WIDTHxHEIGHT]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    int width = 1280, height = 720;
    if (argc > 4 && std::sscanf(argv[4], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "durak_gameplayshots: a size is WIDTHxHEIGHT, not '%s'\n", argv[4]);
        return 2;
    }
    std::error_code made;
    std::filesystem::create_directories(out, made);
    const engine::TemporaryDir config("durak-shots-");
    if (config.Path().empty()) {
        std::fprintf(stderr, "durak_gameplayshots: no temporary directory for the settings\n");
        return 1;
    }

    engine::EngineOptions options;
    options.seed = seed;
    options.paths.configDir = config.Path();
    if (argc > 3) options.paths.dataDir = argv[3];
    tools::OffscreenTool run =
        tools::OpenOffscreen("durak_gameplayshots", options, false, width, height); // draws on demand
    if (!run.engine) return 1;
    engine::Engine& engine = *run.engine;
    engine::SdlBackend* raw = run.sdl;
    tools::FixedStepBackend* stepper = run.stepper;
    engine::Log::SetQuiet(true);
    const Vorlo::Assets::Game::Scripts::Localization::UserSettings settings(engine.Settings());
    content::RegisterScenes(engine.Scenes());
    if (!engine.Scenes().LoadSceneNow(Vorlo::Root::Scenes::GAMEPLAY)) return 1;
    Vorlo::Root::GameStart::AutostartGame();
    Vorlo::Bot::AutoplayOptions play;
    play.matches = 1;
    play.seed = seed;
    auto bot = std::make_unique<Vorlo::Bot::Autoplay>(engine, play);
    bot->Install();

    const auto table = [](const CardDealerManager& d) -> const Vorlo::Root::Durak::GameTable& { return *d._gameTable; };
    std::array<Moment, 7> moments = {{
        {"1-opening",
         [](const CardDealerManager& d) {
             return d.StartScreen->alpha <= 0.0f && d.PlayerHandle.CardsInHand.size() == 6 &&
                    d.EnemyHandle.CardsInHand.size() == 6;
         },
         20},
        {"2-attack",
         [&](const CardDealerManager& d) {
             return GameRules::PlayerAttack && !table(d).AttackingCards.empty() && table(d).DefendingCards.empty();
         },
         20},
        {"3-defence", // the soldier's card flies for a second
         [&](const CardDealerManager& d) { return GameRules::PlayerAttack && !table(d).DefendingCards.empty(); }, 75},
        // The soldier answers the knife, waves the round off, and the cards land on the pile 3 s in.
        {"4-pile", [](const CardDealerManager& d) { return d.IsCurrent<Vorlo::Root::Durak::BeatedState>(); }, 200},
        {"5-result", ResultShown, 5},
        // The bot's pointer lights the knife for a single frame before its click: the rim at once, the glow
        // starting to fade in.
        {"6-knife", [](const CardDealerManager& d) { return d.KnifeLit(); }, 0,
         [](const CardDealerManager& d) { return d.KnifeEndsTurn(); }},
        {"8-cover", // the player's cover of the soldier's attack, settled
         [&](const CardDealerManager& d) { return !GameRules::PlayerAttack && !table(d).DefendingCards.empty(); }, 30},
    }};
    engine.afterRenderHooks.push_back([&] {
        const long long frame = (long long)engine.GetTime().FrameCount();
        const auto* dealer = engine.Scenes().ActiveScene().FindFirst<CardDealerManager>();
        if (stepper->drawNext) {
            stepper->drawNext = false;
            for (Moment& m : moments) {
                const bool due = m.watch ? dealer && m.reached(*dealer) : m.due >= 0 && frame >= m.due;
                if (!m.saved && due) {
                    m.saved = engine::SavePng(raw->ReadFrame(), (out / (std::string(m.name) + ".png")).string());
                    std::printf("%s at frame %lld\n", m.name, frame);
                }
            }
        }
        if (!dealer) return;
        for (Moment& m : moments) {
            if (m.saved) continue;
            if (m.watch) {
                if (m.watch(*dealer)) stepper->drawNext = true;
                continue;
            }
            if (m.due < 0 && m.reached(*dealer)) m.due = frame + m.delay;
            if (m.due >= 0 && frame + 1 >= m.due) stepper->drawNext = true;
        }
    });
    const auto allSaved = [&] {
        for (const Moment& m : moments)
            if (!m.saved) return false;
        return true;
    };
    for (long long i = 0; i < 200000 && !allSaved() && !bot->Done(); ++i)
        engine.Step();
    engine.afterRenderHooks.clear(); // the bot's among them
    bot.reset();
    int missing = 0;
    for (const Moment& m : moments)
        if (!m.saved) std::fprintf(stderr, "durak_gameplayshots: the match never showed %s\n", m.name), ++missing;
    if (SaveElevenCardHand(engine, *stepper, *raw, out / "7-eleven.png"))
        std::printf("7-eleven\n");
    else
        std::fprintf(stderr, "durak_gameplayshots: the match never showed 7-eleven\n"), ++missing;
    Vorlo::Root::GameStart::Shutdown();
    return missing == 0 ? 0 : 1;
}
