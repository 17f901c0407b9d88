// The durak executable: parses the command line, picks a backend, registers the scenes and runs frames.
#include "app/CommandLine.h"
#include "content/AssetCatalog.h"
#include "content/scenes/SceneRegistry.h"
#include "engine/backend/NullBackend.h"
#include "engine/backend/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/CrashReport.h"
#include "engine/platform/Paths.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/TemporaryDir.h"
#include "game/autoplay/Autoplay.h"
#include "game/settings/UserSettings.h"
#include "game/shell/GameStart.h"
#include "game/shared/Scenes.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>

namespace {

// Flushes standard output and says so on standard error when what was printed did not arrive (a full disk,
// a closed pipe): a summary that was never written must not pass for one that was.
bool FlushStandardOutput() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    std::fprintf(stderr, "durak: could not write to standard output: %s\n", std::strerror(errno));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    app::Options options;
    app::ParseOutcome parsed = app::ParseCommandLine(argc, argv, options, DURAK_VERSION);
    if (!parsed.exitCode) parsed = app::CheckScene(options, content::SceneNames());
    if (parsed.exitCode) {
        std::fputs(parsed.message.c_str(), *parsed.exitCode == 0 ? stdout : stderr);
        if (*parsed.exitCode == 0 && !FlushStandardOutput()) return 1;
        return *parsed.exitCode;
    }
    // Every run has a seed, drawn when none was given, so that a crash report can name it. A run fixed by
    // --seed or --frames also takes the fixed frame step, so that the same arguments give the same frames.
    const std::uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    const bool fixedStep = options.seed || options.frames;
    engine::PathOptions pathOptions;
    pathOptions.dataDir = options.dataDir;
    {
        const engine::Paths paths(pathOptions);
        engine::CrashContext crash;
        crash.version = DURAK_VERSION;
        crash.arguments.assign(argv, argv + argc);
        crash.seed = seed;
        crash.stateDir = paths.StateDir();
        engine::CrashReport::Install(crash);

        // Without its data the game would start with magenta stand-ins and no sound: refuse at once instead.
        const std::string problem = content::DataDirProblem(paths.DataDir());
        if (!problem.empty()) {
            if (paths.DataDir().empty())
                std::fputs("durak: no game data was found next to the program (looked for data/ and "
                           "../share/durak/); name the data directory with --data-dir DIR\n",
                           stderr);
            else
                std::fprintf(stderr,
                             "durak: the game's data directory %s %s; build the game (scripts/build) or name a "
                             "complete data directory with --data-dir DIR\n",
                             paths.DataDir().c_str(), problem.c_str());
            return 1;
        }
    }
    // The bot's run keeps the player's own settings out of it: a private directory, removed at the end.
    std::unique_ptr<engine::TemporaryDir> botConfig;
    if (options.autoplay && options.configDir.empty()) {
        botConfig = std::make_unique<engine::TemporaryDir>("durak-autoplay-");
        if (botConfig->Path().empty()) {
            std::fputs("durak: no temporary directory for the autoplay settings; give one with --config-dir\n", stderr);
            return 1;
        }
        options.configDir = botConfig->Path();
    }

    std::unique_ptr<engine::Backend> backend;
    engine::SdlBackend* sdl = nullptr;
    if (options.headless) {
        backend = std::make_unique<engine::NullBackend>();
    } else {
        engine::SdlBackendOptions video;
        video.offscreen = options.offscreen;
        video.width = options.width;
        video.height = options.height;
        video.fullscreen = options.fullscreen.value_or(false);
        video.sound = options.sound;
        if (fixedStep) video.frameStep = engine::NullBackend::DEFAULT_STEP;
        std::string error;
        auto opened = engine::SdlBackend::Create(video, error);
        if (!opened) {
            std::fprintf(stderr, "durak: %s\n", error.c_str());
            return 1;
        }
        sdl = opened.get();
        backend = std::move(opened);
    }

    // SDL has installed its own handlers by now (a window or offscreen); these take their place, so that an
    // interrupted run ends the same way in every mode.
    engine::QuitSignals::Install();

    engine::EngineOptions engineOptions;
    engineOptions.seed = seed;
    engineOptions.paths = pathOptions;
    engineOptions.paths.configDir = options.configDir;
    engine::Engine engine(std::move(backend), engineOptions);
    engine.afterInputHooks.push_back([&engine] {
        engine::CrashReport::SetFrame(engine.GetTime().FrameCount());
        if (engine::QuitSignals::Received()) engine.RequestQuit();
    });
    if (sdl) sdl->Attach(engine);
    // The user's settings, before any scene reads them; they end before the engine and its store.
    Vorlo::Assets::Game::Scripts::Localization::UserSettings settings(engine.Settings());
    content::RegisterScenes(engine.Scenes());
    // The game starts in the launch scene, as if it had been opened there, and the start-up flow takes it
    // from there: the menu for "GameEntry", a fresh match for "SampleScene", nothing for other scenes.
    const std::string scene = options.scene.empty() ? Vorlo::Root::Scenes::GameEntry : options.scene;
    if (!engine.Scenes().LoadSceneNow(scene)) return 1;
    Vorlo::Root::GameStart::AutostartGame();

    std::unique_ptr<Vorlo::Bot::Autoplay> bot;
    if (options.autoplay) {
        Vorlo::Bot::AutoplayOptions play;
        play.matches = options.matches.value_or(1);
        play.random = options.autoplayRandom;
        play.hints = options.autoplayHints;
        play.story = options.autoplayStory;
        play.seed = seed;
        bot = std::make_unique<Vorlo::Bot::Autoplay>(engine, play);
        bot->Install();
    }
    bool saved = false;
    if (!options.screenshot.empty()) {
        // The last frame: frame N, or the one in which the bot finished its matches before that.
        const auto last = std::uint64_t(*options.frames);
        engine.afterRenderHooks.push_back([&engine, sdl, &saved, &options, &bot, last] {
            const bool botDone = bot && bot->Done();
            if (!saved && (engine.GetTime().FrameCount() == last || botDone))
                saved = sdl->SaveFrame(options.screenshot);
        });
    }
    engine.Run(options.frames.value_or(-1));
    Vorlo::Root::GameStart::Shutdown();
    int code = 0;
    if (!options.screenshot.empty() && !saved) {
        std::fprintf(stderr, "durak: the screenshot %s was not written\n", options.screenshot.c_str());
        code = 1;
    }
    if (bot) {
        const Vorlo::Bot::AutoplayReport& report = bot->Report();
        if (!report.problem.empty()) std::fprintf(stderr, "durak: autoplay: %s\n", report.problem.c_str());
        if (!bot->Done())
            std::fprintf(stderr, "durak: autoplay stopped after %llu frames with %d of %d matches ended\n",
                         static_cast<unsigned long long>(engine.GetTime().FrameCount()), report.matches,
                         report.requested);
        std::fflush(stderr);
        std::printf("%s\n", report.Line().c_str());
        if (!FlushStandardOutput() || !report.Passed()) code = 1;
    }
    if (engine::QuitSignals::Received()) {
        std::fprintf(stderr, "durak: stopped by a signal (%s) after %llu frames\n",
                     strsignal(engine::QuitSignals::Received()),
                     static_cast<unsigned long long>(engine.GetTime().FrameCount()));
        code = engine::QuitSignals::ExitCode();
    }
    return code;
}
