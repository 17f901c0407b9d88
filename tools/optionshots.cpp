// Shows the player's options at the table: a match dealt with the four-colour deck and the playable-card
// assist on, saved at the player's first turn (the cards that may be laid stand higher), then the same
// moment in the high-contrast style at an interface size of 150 %, and the line that explains a refused card. The
// refusal is the table's own answer for a card of the player's hand that it would refuse now.
//
//   durak_optionshots OUT_DIR [SEED] [DATA_DIR] [WIDTHxHEIGHT] [LANGUAGE]
#include "content/scenes/SceneRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Image.h"
#include "engine/platform/TemporaryDir.h"
#include "game/match/CardDealerManager.h"
#include "game/match/GameTable.h"
#include "game/match/PlayerTurnState.h"
#include "game/settings/UserSettings.h"
#include "game/shared/GameRules.h"
#include "game/shared/MoveRefusal.h"
#include "game/shared/Scenes.h"
#include "game/shell/GameStart.h"
#include "game/shell/GameplayEntryPoint.h"
#include "game/table/CardHandler.h"
#include "tools/support/OffscreenTool.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace {

using Vorlo::CardDealerManager;
using namespace Vorlo::Root::Durak;
using Vorlo::Assets::Game::Scripts::Localization::PlayerOptions;
using Vorlo::Assets::Game::Scripts::Localization::UserSettings;

bool Save(engine::Engine& engine, tools::FixedStepBackend& stepper, engine::SdlBackend& sdl,
          const std::filesystem::path& file) {
    std::optional<engine::Image> frame;
    engine.afterRenderHooks.assign(1, [&] { frame = sdl.ReadFrame(); });
    stepper.drawNext = true;
    engine.Step();
    engine.afterRenderHooks.clear();
    const bool ok = frame && engine::SavePng(*frame, file.string());
    std::printf("%s%s\n", file.filename().string().c_str(), ok ? "" : " (not saved)");
    return ok;
}

// Why the table would refuse some card of the player's hand now (None when it would take every one).
MoveRefusal SomeRefusal(const CardDealerManager& dealer) {
    const GameTable& table = *dealer._gameTable;
    for (CardHandler* card : dealer.PlayerHandle.CardsInHand) {
        if (table.IsPlayableByPlayer(card)) continue;
        if (GameRules::PlayerAttack) return table.PlayerAttackRefusal(card);
        for (CardHandler* attack : table.AttackingCards)
            if (const MoveRefusal r = GameTable::BeatRefusal(attack, card); r != MoveRefusal::None) return r;
    }
    return MoveRefusal::None;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: durak_optionshots OUT_DIR [SEED] [DATA_DIR] [WIDTHxHEIGHT] [LANGUAGE]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    int width = 1280, height = 720;
    if (argc > 4 && std::sscanf(argv[4], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "durak_optionshots: a size is WIDTHxHEIGHT, not '%s'\n", argv[4]);
        return 2;
    }
    std::error_code made;
    std::filesystem::create_directories(out, made);
    const engine::TemporaryDir config("durak-optionshots-");
    if (config.Path().empty()) {
        std::fprintf(stderr, "durak_optionshots: no temporary directory for the settings\n");
        return 1;
    }
    engine::EngineOptions options;
    options.seed = seed;
    options.paths.configDir = config.Path();
    if (argc > 3) options.paths.dataDir = argv[3];
    tools::OffscreenTool run = tools::OpenOffscreen("durak_optionshots", options, false, width, height);
    if (!run.engine) return 1;
    engine::Engine& engine = *run.engine;
    engine::Log::SetQuiet(true);
    UserSettings settings(engine.Settings());
    settings.SetHintOn(false);
    if (argc > 5) settings.SetLanguageKey(std::atoi(argv[5]));
    PlayerOptions chosen;
    chosen.fourColourDeck = true;
    chosen.playableAssist = true;
    chosen.explainRefusals = true;
    settings.SetOptions(chosen);
    content::RegisterScenes(engine.Scenes());
    Vorlo::Root::GameStart::AutostartGame();
    if (!engine.Scenes().LoadSceneNow(Vorlo::Root::Scenes::GAMEPLAY)) return 1;
    engine::Scene& scene = engine.Scenes().ActiveScene();
    scene.FindFirst<Vorlo::Root::EntryPoint::GameplayEntryPoint>()->Run();
    auto* dealer = scene.FindFirst<CardDealerManager>();
    for (int i = 0; i < 20000 && !dealer->MayPlayerAct(); ++i)
        engine.Step();
    if (!dealer->MayPlayerAct()) {
        std::fprintf(stderr, "durak_optionshots: the player never came to act\n");
        return 1;
    }
    // Open the attack with the hand's first card, as a drop on the table would, and wait for the player's
    // next chance to act: now only some cards may be laid.
    if (GameRules::PlayerAttack && !dealer->PlayerHandle.CardsInHand.empty()) {
        CardHandler* first = dealer->PlayerHandle.CardsInHand.front();
        (void)dealer->_gameTable->CheckTable(
            first, true, [dealer](CardHandler* c, bool mine) { dealer->CardAddedToTable(c, mine); });
        engine.StepFrames(5);
        for (int i = 0; i < 20000 && !(dealer->MayPlayerAct() && SomeRefusal(*dealer) != MoveRefusal::None); ++i)
            engine.Step();
    }
    engine.StepFrames(30); // the lift eases in
    int missing = 0;
    missing += !Save(engine, *run.stepper, *run.sdl, out / "1-four-colour-assist.png");

    const MoveRefusal refusal = SomeRefusal(*dealer);
    if (refusal == MoveRefusal::None) {
        std::fprintf(stderr, "durak_optionshots: every card of the hand may be laid; no refusal to show\n");
        ++missing;
    } else {
        MoveRefusalEvents::Refused.Raise(refusal);
        engine.StepFrames(10);
        missing += !Save(engine, *run.stepper, *run.sdl, out / "2-refusal.png");
    }

    chosen.highContrastCards = true;
    chosen.uiScalePercent = 150;
    settings.SetOptions(chosen);
    engine.StepFrames(4);
    missing += !Save(engine, *run.stepper, *run.sdl, out / "3-high-contrast-ui-150.png");
    Vorlo::Root::GameStart::Shutdown();
    return missing == 0 ? 0 : 1;
}
