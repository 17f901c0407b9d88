// Figures for the engine core: one frame of a busy scene, and many tasks waiting on seconds.
#include "engine/backend/NullBackend.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/tasks/TaskScheduler.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

// Counts heap allocations, so the benchmark can report how many a steady frame makes.
static std::atomic<long long> g_allocations{0};
// This replaces the global operator new for the whole program. The standard library's default
// array and nothrow forms forward to it, so they are counted too; the over-aligned forms are not.
void* operator new(std::size_t size) {
    ++g_allocations;
    // malloc(0) may return null, which would look like exhausted memory here, so a request for 0
    // bytes takes 1.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Writes its transform in every update, so a measured frame includes 2000 moved objects and not
// only the update calls.
class Spinner final : public engine::Component {
protected:
    void OnUpdate() override {
        engine::Transform& t = GetTransform();
        t.SetLocalPosition(t.LocalPosition() + engine::Vector3(0.0f, 0.0001f, 0.0f));
    }
};

// Overrides nothing: it adds the cost of carrying components that have no work of their own.
class Idle final : public engine::Component {};

class Waiter final : public engine::Component {
public:
    // Never finishes: each wake-up goes straight into another wait, so the number of live tasks
    // holds steady however many frames are run.
    engine::Task Wait(double seconds) {
        for (;;)
            co_await engine::Seconds(seconds);
    }
};

std::unique_ptr<engine::Engine> MakeEngine() {
    engine::Log::SetQuiet(true);
    auto e = std::make_unique<engine::Engine>(std::make_unique<engine::NullBackend>());
    e->Scenes().Register("Bench", [](engine::Scene&) {});
    e->Scenes().LoadSceneNow("Bench");
    return e;
}

void BM_FrameWith2000ObjectsOf3Components(benchmark::State& state) {
    auto e = MakeEngine();
    engine::Scene& scene = e->Scenes().ActiveScene();
    for (int i = 0; i < 2000; ++i) {
        engine::SceneObject* o = scene.CreateObject("o");
        o->AddComponent<Spinner>();
        o->AddComponent<Idle>();
        o->AddComponent<Idle>();
    }
    // Steps once before the baseline is read, which keeps building the objects and their first
    // frame out of the count.
    e->Step();
    const long long before = g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        e->Step();
        ++frames;
    }
    // The divisor falls back to 1 if no frame ran. For example, 600 allocations over 300 frames
    // are reported as 2.
    state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(frames ? frames : 1);
}
BENCHMARK(BM_FrameWith2000ObjectsOf3Components)->Unit(benchmark::kMicrosecond);

void BM_FrameWith10000TasksWaitingOnSeconds(benchmark::State& state) {
    auto e = MakeEngine();
    engine::Scene& scene = e->Scenes().ActiveScene();
    Waiter* w = scene.CreateObject("waiter")->AddComponent<Waiter>();
    // The waits run from 1000 to 10999 seconds, all different. At 1/60 s a frame the earliest
    // falls due after about 60,000 frames, so until then a frame pays only for waiting tasks.
    for (int i = 0; i < 10000; ++i)
        w->StartTask(w->Wait(1000.0 + i));
    e->Step();
    const long long before = g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        e->Step();
        ++frames;
    }
    state.counters["tasks"] = double(e->Tasks().LiveCount());
    state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(frames ? frames : 1);
}
BENCHMARK(BM_FrameWith10000TasksWaitingOnSeconds)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
