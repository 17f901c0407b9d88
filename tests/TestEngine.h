#pragma once
// A fresh engine on the null backend (1/60 s frames) with an empty loaded scene, for every test that
// needs scene objects, tasks or frames. Settings live in a private temporary directory that is removed
// afterwards; resources come from the build's data directory.
#include "engine/backend/NullBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        auto backend = std::make_unique<engine::NullBackend>();
        nullBackend = backend.get();
        nullBackend->Recorder().SetRecording(true); // tests read what was played
        static std::atomic<int> counter{0};
        configDir = std::filesystem::temp_directory_path() /
                    ("durak-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        engine::EngineOptions options;
        options.seed = 12345;
        options.paths.configDir = configDir;
        options.paths.dataDir = DURAK_TEST_DATA_DIR;
        options.paths.screenshotDir = configDir / "screenshots";
        options.paths.stateDir = configDir / "state";
        eng = std::make_unique<engine::Engine>(std::move(backend), options);
        eng->Scenes().Register("Test", [](engine::Scene&) {});
        eng->Scenes().LoadSceneNow("Test");
    }
    ~EngineTest() override {
        eng.reset();
        engine::ClearGlobalSeed();
        std::error_code ignored;
        std::filesystem::remove_all(configDir, ignored);
    }

    engine::Scene& scene() { return eng->Scenes().ActiveScene(); }
    engine::SceneObject* Make(const char* name, engine::Transform* parent = nullptr) {
        return scene().CreateObject(name, parent);
    }
    void Frames(int n) { eng->StepFrames(n); }

    std::filesystem::path configDir;
    engine::NullBackend* nullBackend{nullptr};
    std::unique_ptr<engine::Engine> eng;
};

} // namespace testing_support
