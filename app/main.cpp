// The durak executable: parses the command line, picks a backend, registers the scenes and runs frames.
#include "app/CommandLine.h"
#include "content/scenes/SceneRegistry.h"
#include "engine/backend/NullBackend.h"
#include "engine/backend/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/TemporaryDir.h"
#include "game/autoplay/Autoplay.h"
#include "game/shell/GameStart.h"
#include "game/shared/Scenes.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

int main(int argc, char** argv) {
    app::Options options;
    const app::ParseOutcome parsed = app::ParseCommandLine(argc, argv, options, DURAK_VERSION);
    if (parsed.exitCode) {
        std::fputs(parsed.message.c_str(), *parsed.exitCode == 0 ? stdout : stderr);
        return *parsed.exitCode;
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
        std::string error;
        auto opened = engine::SdlBackend::Create(video, error);
        if (!opened) {
            std::fprintf(stderr, "durak: %s\n", error.c_str());
            return 1;
        }
        sdl = opened.get();
        backend = std::move(opened);
    }

    engine::EngineOptions engineOptions;
    engineOptions.seed = options.seed;
    engineOptions.paths.dataDir = options.dataDir;
    engineOptions.paths.configDir = options.configDir;
    engine::Engine engine(std::move(backend), engineOptions);
    if (sdl) sdl->Attach(engine);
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
        play.seed = options.seed ? *options.seed : std::random_device{}();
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
    engine.Run(options.frames.value_or(0));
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
        std::fflush(stdout);
        if (!report.Passed()) code = 1;
    }
    return code;
}
