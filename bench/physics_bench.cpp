// Figures for the physics world on a table like the game's: 60 box colliders (the player's fanned hand,
// the opponent's row, the deck, cards on the table, the table top and the three props), most of them
// under rotated parents. What one frame of the match casts, a single cast, and one fixed step with the
// card triggers and the rope-hung lamp.
#include "engine/backend/NullBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/gfx/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

// Counts heap allocations, so the benchmark can report how many a frame of picking makes.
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

using namespace engine;

constexpr int DEFAULT = 0, KNIFE = 8, LAMP = 9, MEDS = 10, CARD = 11, CAN_BEAT = 12, STOPKA = 13;

struct Table {
    std::unique_ptr<Engine> engine;
    Camera* camera{nullptr};
    BoxCollider* tableTop{nullptr};
    Rigidbody* lamp{nullptr};
    int colliders{0};
};

BoxCollider* Card(Scene& scene, Transform* parent, Vector3 local, Vector3 euler, int layer, bool trigger) {
    SceneObject* o = scene.CreateObject("card", parent);
    o->SetLayer(layer);
    o->GetTransform().SetLocalPosition(local);
    o->GetTransform().SetLocalEulerAngles(euler);
    BoxCollider* box = o->AddComponent<BoxCollider>();
    box->size = {0.063f, 0.088f, 0.002f};
    box->isTrigger = trigger;
    return box;
}

Table MakeTable() {
    Log::SetQuiet(true);
    Table t;
    t.engine = std::make_unique<Engine>(std::make_unique<NullBackend>());
    t.engine->Scenes().Register("Bench", [](Scene&) {});
    t.engine->Scenes().LoadSceneNow("Bench");
    Scene& scene = t.engine->Scenes().ActiveScene();

    SceneObject* cam = scene.CreateObject("camera");
    cam->GetTransform().SetPosition({0, 0.45f, -0.45f});
    cam->GetTransform().SetEulerAngles({40, 0, 0});
    t.camera = cam->AddComponent<Camera>();

    // The player's hand: 12 cards fanned under a tilted hand root in front of the camera.
    SceneObject* hand = scene.CreateObject("hand");
    hand->GetTransform().SetPosition({0, 0.25f, -0.25f});
    hand->GetTransform().SetEulerAngles({40, 0, 0});
    for (int i = 0; i < 12; ++i)
        Card(scene, &hand->GetTransform(), {(i - 5.5f) * 0.02f, 0, -0.0005f * i}, {0, 0, (5.5f - i) * 4}, CARD, true);
    // The opponent's row of 12 across the table.
    SceneObject* row = scene.CreateObject("enemy row");
    row->GetTransform().SetPosition({0, 0.2f, 0.4f});
    row->GetTransform().SetEulerAngles({-20, 180, 0});
    for (int i = 0; i < 12; ++i)
        Card(scene, &row->GetTransform(), {(i - 5.5f) * 0.03f, 0, 0}, {}, DEFAULT, true);
    // The deck: 24 cards stacked flat and the trump across them, under one deck object on the layer the cards test
    // against.
    SceneObject* deck = scene.CreateObject("Stopka");
    deck->SetLayer(STOPKA);
    deck->GetTransform().SetPosition({-0.3f, 0.01f, 0.1f});
    deck->GetTransform().SetEulerAngles({0, 80, 0});
    deck->AddComponent<BoxCollider>()->size = {0.07f, 0.02f, 0.095f};
    for (int i = 0; i < 24; ++i)
        Card(scene, &deck->GetTransform(), {0, -0.01f + 0.0008f * i, 0}, {90, 0, 0}, DEFAULT, true);
    Card(scene, &deck->GetTransform(), {0, -0.009f, 0.03f}, {90, 90, 0}, DEFAULT, true); // the trump, across
    // Six cards on the table: three attacks the player may cover, three covers.
    for (int i = 0; i < 6; ++i)
        Card(scene, nullptr, {-0.1f + 0.07f * float(i / 2), 0.002f + 0.002f * float(i % 2), 0.1f},
             {90, float(i % 2) * 15, 0}, i % 2 ? DEFAULT : CAN_BEAT, true);

    SceneObject* table = scene.CreateObject("table");
    table->GetTransform().SetPosition({0, -0.02f, 0.1f});
    t.tableTop = table->AddComponent<BoxCollider>();
    t.tableTop->size = {1.4f, 0.04f, 0.9f};

    auto prop = [&](const char* name, int layer, Vector3 position, Vector3 size) {
        SceneObject* o = scene.CreateObject(name);
        o->SetLayer(layer);
        o->GetTransform().SetPosition(position);
        o->GetTransform().SetEulerAngles({0, 30, 0});
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    };
    prop("knife", KNIFE, {0.3f, 0.01f, 0.05f}, {0.03f, 0.01f, 0.25f});
    prop("meds", MEDS, {-0.45f, 0.05f, 0.3f}, {0.08f, 0.1f, 0.08f});
    SceneObject* hook = scene.CreateObject("hook");
    hook->GetTransform().SetPosition({0.1f, 0.9f, 0.2f});
    SceneObject* lampObject = prop("lamp", LAMP, {0.1f, 0.6f, 0.2f}, {0.1f, 0.15f, 0.1f});
    lampObject->GetTransform().SetParent(&hook->GetTransform());
    t.lamp = lampObject->AddComponent<Rigidbody>();
    t.lamp->rope.enabled = true;
    t.lamp->rope.attachPoint = {0, 0.075f, 0};

    t.colliders = int(t.engine->GetPhysics().Colliders().size());
    return t;
}

// A pointer sweeping across the hand and the table, as a player's would.
Vector2 Pointer(long long frame) {
    const float u = float(frame % 240) / 240.0f;
    return {960 + (u - 0.5f) * 1400, 300 + u * 300};
}

// One frame of the match's picking: every hit on the hand, the knife, the lamp, the medicaments, the
// attack card to cover and the drag over the table top.
void BM_PickingFramesOver60Colliders(benchmark::State& state) {
    Table t = MakeTable();
    Physics& physics = t.engine->GetPhysics();
    std::vector<RaycastHit> hits;
    long long frame = 0, hitCount = 0;
    physics.RaycastAll(t.camera->ScreenPointToRay(Pointer(0)), 50, Layers::MaskOf(CARD), hits);
    const long long before = g_allocations.load();
    for (auto _ : state) {
        const Ray ray = t.camera->ScreenPointToRay(Pointer(frame++));
        const Ray fromCamera{t.camera->GetTransform().Position(), ray.direction};
        physics.RaycastAll(fromCamera, 50, Layers::MaskOf(CARD), hits);
        hitCount += static_cast<long long>(hits.size());
        hitCount += physics.Raycast(fromCamera, RAY_UNLIMITED, Layers::MaskOf(KNIFE)).has_value();
        hitCount += physics.Raycast(fromCamera, RAY_UNLIMITED, Layers::MaskOf(LAMP)).has_value();
        hitCount += physics.Raycast(fromCamera, RAY_UNLIMITED, Layers::MaskOf(MEDS)).has_value();
        hitCount += physics.Raycast(fromCamera, RAY_UNLIMITED, Layers::MaskOf(CAN_BEAT)).has_value();
        hitCount += t.tableTop->Raycast(fromCamera, 5).has_value();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["colliders"] = t.colliders;
    state.counters["casts_per_frame"] = 6;
    state.counters["hits_per_frame"] = double(hitCount) / double(frame ? frame : 1);
    state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(frame ? frame : 1);
}
BENCHMARK(BM_PickingFramesOver60Colliders)->Unit(benchmark::kMicrosecond);

// One nearest-hit cast against all 60.
void BM_RaycastNearestOf60(benchmark::State& state) {
    Table t = MakeTable();
    Physics& physics = t.engine->GetPhysics();
    long long frame = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(physics.Raycast(t.camera->ScreenPointToRay(Pointer(frame++))));
    state.counters["colliders"] = t.colliders;
}
BENCHMARK(BM_RaycastNearestOf60)->Unit(benchmark::kNanosecond);

// One fixed physics step: the rope-hung lamp, then every pair with a trigger among the 60 (55 triggers).
void BM_PhysicsStepWith60Colliders(benchmark::State& state) {
    Table t = MakeTable();
    Physics& physics = t.engine->GetPhysics();
    for (auto _ : state)
        physics.Step(Time::FIXED_DELTA_TIME);
    state.counters["colliders"] = t.colliders;
}
BENCHMARK(BM_PhysicsStepWith60Colliders)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
