// The durak executable: parses the command line, picks a backend, registers the scenes and runs frames.
#include "app/CommandLine.h"
#include "content/scenes/SceneRegistry.h"
#include "engine/backend/NullBackend.h"
#include "engine/backend/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/shell/GameStart.h"
#include "game/shell/Scenes.h"

#include <cstdio>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    app::Options options;
    const app::ParseOutcome parsed = app::ParseCommandLine(argc, argv, options, DURAK_VERSION);
    if (parsed.exitCode) {
        std::fputs(parsed.message.c_str(), *parsed.exitCode == 0 ? stdout : stderr);
        return *parsed.exitCode;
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

    bool saved = false;
    if (!options.screenshot.empty()) {
        const auto last = std::uint64_t(*options.frames);
        engine.afterRenderHooks.push_back([&engine, sdl, &saved, &options, last] {
            if (engine.GetTime().FrameCount() == last) saved = sdl->SaveFrame(options.screenshot);
        });
    }
    engine.Run(options.frames.value_or(0));
    Vorlo::Root::GameStart::Shutdown();
    if (!options.screenshot.empty() && !saved) {
        std::fprintf(stderr, "durak: the screenshot %s was not written\n", options.screenshot.c_str());
        return 1;
    }
    return 0;
}
