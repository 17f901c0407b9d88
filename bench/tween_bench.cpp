// Figures for the tween library: one frame's step of 500 tweens and 50 sequences (the capacity the game
// reserves), and the cost of starting and finishing a frame's worth of card moves.
#include "engine/backend/NullBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

// Counts heap allocations, so the benchmark can report how many a steady frame makes.
static std::atomic<long long> g_allocations{0};
void* operator new(std::size_t size) {
    ++g_allocations;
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

constexpr float FRAME = 1.0f / 60.0f;

std::unique_ptr<engine::Engine> MakeEngine() {
    engine::Log::SetQuiet(true);
    engine::EngineOptions options;
    options.seed = 7;
    auto e = std::make_unique<engine::Engine>(std::make_unique<engine::NullBackend>(), options);
    e->Scenes().Register("Bench", [](engine::Scene&) {});
    e->Scenes().LoadSceneNow("Bench");
    engine::SetTweenCapacity(500, 50);
    return e;
}

// 500 looping tweens of every kind the game uses (world and local moves under a parent, shortest-way
// turns, scales, floats, colours, shakes) and 50 looping card sequences (turn joined with a move, then a
// second move, eased as a whole). Everything loops, so the load stays the same however long it runs.
struct Load {
    std::vector<engine::SceneObject*> objects;
    std::vector<float> floats = std::vector<float>(100, 0.0f);
    std::vector<engine::Color> colours = std::vector<engine::Color>(50);

    explicit Load(engine::Engine& e) {
        engine::Scene& scene = e.Scenes().ActiveScene();
        engine::SceneObject* hand = scene.CreateObject("hand");
        hand->GetTransform().SetLocalEulerAngles({0, 30, 0});
        for (int i = 0; i < 400; ++i)
            objects.push_back(scene.CreateObject("card", &hand->GetTransform()));
        for (int i = 0; i < 500; ++i) {
            engine::Transform& t = objects[std::size_t(i % 350)]->GetTransform();
            const float f = float(i) * 0.01f;
            engine::TweenHandle h;
            switch (i % 10) {
            case 0:
            case 1:
                h = engine::DOMove(t, {f, 1, 0}, 0.8f + f);
                break;
            case 2:
            case 3:
                h = engine::DOLocalMove(t, {0, f, 1}, 0.5f + f);
                break;
            case 4:
                h = engine::DORotate(t, {0, 0, 350 - f}, 0.7f).SetEase(engine::Ease::InOutQuint);
                break;
            case 5:
                h = engine::DOLocalRotate(t, {10, f, 0}, 0.9f).SetEase(engine::Ease::OutQuint);
                break;
            case 6:
                h = engine::DOScale(t, {1.1f, 1.1f, 1.1f}, 0.6f).SetEase(engine::Ease::InQuart);
                break;
            case 7: {
                float* v = &floats[std::size_t(i / 10)];
                h = engine::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.5f, v, nullptr);
                break;
            }
            case 8: {
                engine::Color* c = &colours[std::size_t(i / 10)];
                h = engine::To([c] { return *c; }, [c](const engine::Color& x) { *c = x; },
                               engine::Color(1, 0, 0, 0.5f), 0.5f, c, nullptr)
                        .SetUnscaled();
                break;
            }
            default:
                h = engine::DOShakePosition(t, 1.0f, 0.05f, 15, 50);
                break;
            }
            h.SetLoops(-1);
        }
        for (int i = 0; i < 50; ++i) {
            engine::Transform& t = objects[std::size_t(350 + i)]->GetTransform();
            engine::Sequence s;
            s.Append(engine::DOLocalRotate(t, {0, 0, 20}, 0.1f))
                .Join(engine::DOMove(t, {0.1f * float(i), 0.2f, 0}, 0.1f))
                .Append(engine::DOLocalMove(t, {0, 0, 0}, 0.2f))
                .AppendCallback([] {});
            s.Handle().SetEase(engine::Ease::InQuad).SetLoops(-1);
        }
    }
};

void BM_Advance500TweensAnd50Sequences(benchmark::State& state) {
    auto e = MakeEngine();
    Load load(*e);
    engine::TweenManager& tweens = e->Tweens();
    for (int i = 0; i < 120; ++i)
        tweens.Advance(FRAME, FRAME); // past every first step and a few loops
    const long long before = g_allocations.load();
    for (auto _ : state)
        tweens.Advance(FRAME, FRAME);
    state.counters["allocs/frame"] =
        benchmark::Counter(double(g_allocations.load() - before) / double(state.iterations()));
    state.counters["running"] = double(tweens.RunningCount());
}
BENCHMARK(BM_Advance500TweensAnd50Sequences);

// A frame that starts 100 card moves and advances; every move ends within a few frames, so records are
// recycled continuously. Counts the allocations of starting tweens (the callbacks' captures).
void BM_StartAndFinishCardMoves(benchmark::State& state) {
    auto e = MakeEngine();
    engine::Scene& scene = e->Scenes().ActiveScene();
    std::vector<engine::Transform*> cards;
    for (int i = 0; i < 100; ++i)
        cards.push_back(&scene.CreateObject("card")->GetTransform());
    engine::TweenManager& tweens = e->Tweens();
    int done = 0;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        for (engine::Transform* t : cards) {
            engine::DOMove(*t, {1, 0, 0}, 0.05f).SetEase(engine::Ease::InOutQuint).OnComplete([&done] { ++done; });
        }
        tweens.Advance(FRAME, FRAME);
    }
    benchmark::DoNotOptimize(done);
    state.counters["allocs/frame"] =
        benchmark::Counter(double(g_allocations.load() - before) / double(state.iterations()));
    state.counters["pool"] = double(tweens.PoolSize());
}
BENCHMARK(BM_StartAndFinishCardMoves);

} // namespace

BENCHMARK_MAIN();
