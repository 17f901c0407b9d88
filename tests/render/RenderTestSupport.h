#pragma once
// An engine on the SDL backend with SDL's offscreen video driver: a real GL 3.3 context and no display.
// A test that needs GL skips, saying why, only when no GL context can be had at all.
#include "engine/backend/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Image.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace testing_support {

class RenderTest : public ::testing::Test {
protected:
    // Opens the backend at this size with the build's data (or another data directory).
    bool Open(int width, int height, std::filesystem::path dataDir = DURAK_TEST_DATA_DIR) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::SdlBackendOptions options;
        options.offscreen = true;
        options.width = width;
        options.height = height;
        options.sound = false;
        std::string error;
        auto backend = engine::SdlBackend::Create(options, error);
        if (!backend) {
            skipReason = "no OpenGL 3.3 context on SDL's offscreen driver: " + error;
            return false;
        }
        sdl = backend.get();
        static std::atomic<int> counter{0};
        tempDir = std::filesystem::temp_directory_path() /
                  ("durak-render-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        engine::EngineOptions engineOptions;
        engineOptions.seed = 777;
        engineOptions.paths.configDir = tempDir / "config";
        engineOptions.paths.dataDir = dataDir;
        engineOptions.paths.screenshotDir = tempDir / "screenshots";
        engineOptions.paths.stateDir = tempDir / "state";
        eng = std::make_unique<engine::Engine>(std::move(backend), engineOptions);
        sdl->Attach(*eng);
        return true;
    }
    ~RenderTest() override {
        eng.reset();
        std::error_code ignored;
        if (!tempDir.empty()) std::filesystem::remove_all(tempDir, ignored);
    }

    // Loads a scene built by `builder` as the only scene.
    template <class F> void Load(F builder) {
        eng->Scenes().Register("RenderTest", builder);
        ASSERT_TRUE(eng->Scenes().LoadSceneNow("RenderTest"));
    }
    // Steps frames and returns the last one as drawn (rows top-down).
    engine::Image Frame(int frames = 1) {
        engine::Image image;
        eng->afterRenderHooks.clear();
        eng->afterRenderHooks.push_back([&] { image = sdl->ReadFrame(); });
        eng->StepFrames(frames);
        eng->afterRenderHooks.clear();
        return image;
    }
    // The pixel at screen coordinates (origin bottom left), as the engine counts them.
    static const std::uint8_t* At(const engine::Image& image, int x, int y) {
        return image.Pixel(x, image.height - 1 - y);
    }

    std::string skipReason;
    std::filesystem::path tempDir;
    engine::SdlBackend* sdl{nullptr};
    std::unique_ptr<engine::Engine> eng;
};

#define OPEN_OR_SKIP(width, height, ...)                                                                               \
    do {                                                                                                               \
        if (!Open(width, height __VA_OPT__(, ) __VA_ARGS__)) GTEST_SKIP() << skipReason;                               \
    } while (false)

} // namespace testing_support
