#pragma once
// A fresh engine on the null backend (1/60 s frames) with an empty loaded scene, for every test that
// needs scene objects, tasks or frames.
#include "engine/backend/NullBackend.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        auto backend = std::make_unique<engine::NullBackend>();
        nullBackend = backend.get();
        engine::EngineOptions options;
        options.seed = 12345;
        eng = std::make_unique<engine::Engine>(std::move(backend), options);
        eng->Scenes().Register("Test", [](engine::Scene&) {});
        eng->Scenes().LoadSceneNow("Test");
    }
    ~EngineTest() override {
        eng.reset();
        engine::ClearGlobalSeed();
    }

    engine::Scene& scene() { return eng->Scenes().ActiveScene(); }
    engine::SceneObject* Make(const char* name, engine::Transform* parent = nullptr) {
        return scene().CreateObject(name, parent);
    }
    void Frames(int n) { eng->StepFrames(n); }

    engine::NullBackend* nullBackend { nullptr };
    std::unique_ptr<engine::Engine> eng;
};

} // namespace testing_support
