/*
 * Builds the services, drives them through a frame in Step, and carries out the creation and
 * destruction that callbacks ask for. Components sit in three call lists that are walked while
 * callbacks may change them, so additions go to the end, removals leave a null, and Step closes
 * the gaps once the walks are over. Destroy requests wait as handles in two queues that are
 * emptied late in the frame. Objects noted during a batch are likewise held as handles until the
 * outermost EndBatch activates their components.
 */
#include "engine/core/Engine.h"

#include "engine/audio/AudioMixer.h"
#include "engine/backend/Backend.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StructureVersion.h"
#include "engine/core/Time.h"
#include "engine/gfx/RenderPipeline.h"
#include "engine/input/ActionMap.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SettingsStore.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cassert>

namespace engine {

Engine* Engine::s_current = nullptr;

// Members initialise in the order the class declares them, so _paths must stay declared before
// _settings and _resources, which read their directories from it.
Engine::Engine(std::unique_ptr<Backend> backend, EngineOptions options)
    : _backend(std::move(backend)), _options(options), _paths(std::make_unique<Paths>(options.paths)),
      _application(std::make_unique<Application>()), _settings(std::make_unique<SettingsStore>(_paths->ConfigDir())),
      _resources(std::make_unique<Resources>(_paths->DataDir())), _time(std::make_unique<Time>()),
      _input(std::make_unique<Input>()), _components{&Component::_updateIndex}, _updaters{&Component::_updaterIndex},
      _steppers{&Component::_stepperIndex} {
    assert(_backend);
    if (s_current) Log::Warning("a second engine was created; the newest one is current");
    // Set before the services below are built, so Current() already answers while they are
    // constructed, but a service further down is still null at that point.
    s_current = this;
    if (_options.seed) SetGlobalSeed(*_options.seed);
    _tasks = std::make_unique<TaskScheduler>(*_time);
    _tweens = std::make_unique<TweenManager>();
    _physics = std::make_unique<Physics>();
    _scenes = std::make_unique<SceneManager>(*this);
    _actions = std::make_unique<ActionMap>();
    _actions->AddDefaultActions();
    _ui = std::make_unique<ui::UiSystem>();
    _pipeline = std::make_unique<RenderPipeline>();
}

Engine::~Engine() {
    _scenes.reset(); // every object's OnDestroy while the services still exist
    _pipeline.reset();
    _tweens.reset();
    _physics.reset();
    _tasks.reset();
    // An older engine that dies after a newer one was created must not clear the newer one's
    // registration. When the current engine dies, no earlier one is restored.
    if (s_current == this) s_current = nullptr;
}

Engine& Engine::Current() {
    assert(s_current && "no engine exists");
    return *s_current;
}

Time& Engine::GetTime() {
    return *_time;
}
Input& Engine::GetInput() {
    return *_input;
}
ActionMap& Engine::Actions() {
    return *_actions;
}
ui::UiSystem& Engine::Ui() {
    return *_ui;
}
TaskScheduler& Engine::Tasks() {
    return *_tasks;
}
SceneManager& Engine::Scenes() {
    return *_scenes;
}
TweenManager& Engine::Tweens() {
    return *_tweens;
}
const Paths& Engine::GetPaths() const {
    return *_paths;
}
Physics& Engine::GetPhysics() {
    return *_physics;
}
Backend& Engine::GetBackend() {
    return *_backend;
}
bool Engine::HasGraphics() const {
    return _backend->HasGraphics();
}
SettingsStore& Engine::Settings() {
    return *_settings;
}
const Resources& Engine::GetResources() const {
    return *_resources;
}
Application& Engine::GetApplication() {
    return *_application;
}
AudioMixer& Engine::Mixer() {
    return _backend->Mixer();
}
RenderPipeline& Engine::Pipeline() {
    return *_pipeline;
}
void Engine::RequestQuit() {
    _application->RequestQuit();
}
bool Engine::QuitRequested() const {
    return _application->QuitRequested();
}

Vector2 Engine::ScreenSize() const {
    return _backend->ScreenSize();
}

void Engine::Step() {
    _time->BeginFrame(_backend->FrameSeconds());

    // The platform's events join whatever a test fed since the last frame, and all of them take effect
    // in this frame: polling after BeginFrame would hold every key and click back by one frame.
    if (!_backend->PollEvents(*_input)) RequestQuit();
    // Hooks run straight from the vector, so a hook must not add to or remove from the list it is
    // called from.
    for (auto& hook : beforeInputHooks)
        hook();
    _input->BeginFrame();
    _actions->Update(*_input, ScreenSize().y);
    for (auto& hook : afterInputHooks)
        hook();

    PhysicsSteps();
    _ui->Update(*_input);
    UpdateComponents();
    _tasks->RunFrame();
    _tweens->Advance(_time->DeltaTime(), _time->UnscaledDeltaTime());
    _backend->Render(*this);
    for (auto& hook : afterRenderHooks)
        hook();
    _tasks->RunEndOfFrame();
    // Runs after the end-of-frame tasks, so what they destroy still goes in this frame, and before
    // the scene load, so queued objects are gone when that begins.
    ProcessDestroyQueue();
    _scenes->ProcessPendingLoad();
    CompactComponents();
    _backend->EndFrame();
}

void Engine::StepFrames(int frames) {
    for (int i = 0; i < frames && !QuitRequested(); ++i)
        Step();
}

void Engine::StepSeconds(double seconds) {
    double covered = 0;
    // A frame's length is known only after Step, hence the clock readings around it. The tolerance
    // absorbs rounding: for 0.1 s, a sum of 0.0999999999 counts as covered and no extra frame
    // runs.
    while (covered + 1e-9 < seconds && !QuitRequested()) {
        const double before = _time->UnscaledTime();
        Step();
        covered += _time->UnscaledTime() - before;
    }
}

void Engine::Run(std::int64_t maxFrames) {
    for (std::int64_t i = 0; !QuitRequested() && (maxFrames < 0 || i < maxFrames); ++i)
        Step();
}

// Turns scaled frame time into fixed steps and carries the remainder over. With 0.02 s steps, a
// 0.05 s frame runs two and keeps 0.01; another 0.05 s frame then makes 0.06 and runs three.
void Engine::PhysicsSteps() {
    _physicsAccumulator += _time->DeltaTime();
    int steps = 0;
    // A small tolerance: 0.02 s accumulated from float frame times must still count as one step.
    while (_physicsAccumulator + 1e-6 >= Time::FIXED_DELTA_TIME && steps < _options.maxPhysicsStepsPerFrame) {
        _physicsAccumulator -= Time::FIXED_DELTA_TIME;
        ++steps;
        _time->SetInPhysicsStep(true);
        _physics->Step(Time::FIXED_DELTA_TIME);
        // The count is fixed before the walk, so a component registered by a callback waits for
        // the next step. Access is by index because such a registration can reallocate the vector.
        const std::size_t count = _steppers.items.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = _steppers.items[i];
            if (!c || !c->_activated) continue;
            c->OnPhysicsStep();
            // The flag is known only after the first call, when the base version has set it.
            // Remove just nulls the entry, so the walk's positions stay valid.
            if (c->_noPhysicsStep) Remove(_steppers, c);
        }
        _tasks->RunPhysicsStep();
        _time->SetInPhysicsStep(false);
    }
    // With the default limit of 8, a 0.5 s frame simulates 0.16 s and the other 0.34 s is
    // discarded, so slow frames cannot build up an ever longer backlog.
    if (steps == _options.maxPhysicsStepsPerFrame) _physicsAccumulator = 0; // drop what a stall piled up
}

void Engine::UpdateComponents() {
    // Only a component that became active since the last walk can be waiting for its OnStart; one that
    // becomes active during this walk sets the flag again.
    if (_startsPending) {
        // Cleared before the walk, not after, or a request made by an OnStart below would be lost
        // and that component might never start.
        _startsPending = false;
        const std::size_t count = _components.items.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = _components.items[i];
            if (c && c->_activated && !c->_started) {
                c->_started = true;
                c->OnStart();
            }
        }
    }
    const std::size_t count = _updaters.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _updaters.items[i];
        // A component activated during this frame's OnStart/OnUpdate calls first updates next frame.
        if (!c || !c->_activated || !c->_started) continue;
        c->OnUpdate();
        if (c->_noUpdate) Remove(_updaters, c);
    }
}

// The member pointer in the list selects which index field of the component to write, so the same
// code serves the three lists.
void Engine::Add(CallList& list, Component* c) {
    c->*list.index = list.items.size();
    list.items.push_back(c);
}

void Engine::Remove(CallList& list, Component* c) {
    const std::size_t at = c->*list.index;
    // The stored index may be stale. A component dropped from _updaters at place 3 keeps that 3,
    // and after Compact another component may sit there; without the comparison, unregistering the
    // first would silently remove the second. It also makes a repeated removal harmless.
    if (at < list.items.size() && list.items[at] == c) {
        list.items[at] = nullptr;
        list.dirty = true;
    }
}

void Engine::Compact(CallList& list) {
    if (!list.dirty) return;
    // Erasing keeps the remaining order, which is creation order, but shifts places: [A, null, C]
    // becomes [A, C], so C's index must go from 2 to 1. Never call this during a walk of the list.
    std::erase(list.items, nullptr);
    for (std::size_t i = 0; i < list.items.size(); ++i)
        list.items[i]->*list.index = i;
    list.dirty = false;
}

void Engine::RegisterComponent(Component* c) {
    Add(_components, c);
    Add(_updaters, c);
    Add(_steppers, c);
}

void Engine::UnregisterComponent(Component* c) {
    Remove(_components, c);
    Remove(_updaters, c);
    Remove(_steppers, c);
}

void Engine::CompactComponents() {
    Compact(_components);
    Compact(_updaters);
    Compact(_steppers);
}

void Engine::QueueDestroy(SceneObject* o) {
    if (!o || o->_pendingDestroy) return;
    o->_pendingDestroy = true;
    // A handle rather than a pointer, because the object may be freed before its turn, for
    // instance along with a parent queued earlier; the handle then yields null and the entry is
    // skipped.
    _destroyObjects.emplace_back(o);
}

void Engine::QueueDestroy(Component* c) {
    if (!c || c->_pendingDestroy || c->_destroyed) return;
    c->_pendingDestroy = true; // lookups stop finding it at once
    StructureVersion::Bump();
    _destroyComponents.emplace_back(c);
}

void Engine::ProcessDestroyQueue() {
    // Destruction callbacks may destroy more; keep going until the queues are empty.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        // The queue is moved to a local because callbacks below may append to the member, which
        // would invalidate this loop. Their additions are picked up by the next round of the outer
        // loop.
        std::vector<Handle<Component>> comps = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (auto& h : comps) {
            Component* c = h.Get();
            if (!c) continue;
            c->_pendingDestroy = false;
            c->RunDestroy();
            SceneObject& o = c->Object();
            // Unregister while c is still valid: the call lists hold raw pointers, and erasing the
            // object's entry next may free the component.
            UnregisterComponent(c);
            std::erase_if(o._components, [c](const auto& p) { return p.get() == c; });
        }
        std::vector<Handle<SceneObject>> objs = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (auto& h : objs)
            if (SceneObject* o = h.Get()) DestroyNow(o);
    }
}

// Works in separate passes over the whole subtree, so an OnDeactivate or OnDestroy can still reach
// relatives that have not been freed. The root must not be null.
void Engine::DestroyNow(SceneObject* root) {
    // Collect the subtree, parent first.
    std::vector<SceneObject*> subtree;
    std::vector<Transform*> stack{&root->GetTransform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        subtree.push_back(&t->Object());
        // Children are pushed last to first so that the first is popped first. A root with
        // children A and B, where A has child C, gives root, A, C, B, and the freeing loop runs B,
        // C, A, root.
        for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it)
            stack.push_back(*it);
    }
    // Marking descendants too makes QueueDestroy ignore them if a callback asks to destroy one
    // that is already going.
    for (SceneObject* o : subtree)
        o->_pendingDestroy = true;
    for (SceneObject* o : subtree)
        for (std::size_t i = 0; i < o->_components.size(); ++i)
            o->_components[i]->RunDeactivate(true);
    for (SceneObject* o : subtree)
        for (std::size_t i = 0; i < o->_components.size(); ++i)
            o->_components[i]->RunDestroy();
    // Only the root can have a parent that survives; unlinking it keeps that parent from holding a
    // pointer to a freed child.
    if (Transform* parent = root->GetTransform().Parent()) {
        parent->DetachChild(&root->GetTransform());
        root->GetTransform().AttachTo(nullptr);
    }
    // Free children before parents so no destructor reaches a freed parent.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        SceneObject* o = *it;
        Scene& scene = o->GetScene();
        std::unique_ptr<SceneObject> owned = scene.Release(o);
        owned.reset();
    }
}

void Engine::BeginBatch() {
    ++_batchDepth;
}

void Engine::NoteCreated(SceneObject* o) {
    _batchCreated.emplace_back(o);
}

void Engine::EndBatch(bool createComponents) {
    assert(_batchDepth > 0);
    // Batches nest, and only the outermost one activates anything. An inner call returns here
    // whatever its createComponents says; the outermost call's argument decides for the whole
    // collection.
    if (--_batchDepth > 0) return;
    // Taken out of the member first, since an activation below may open a batch of its own and
    // note new objects.
    std::vector<Handle<SceneObject>> created = std::move(_batchCreated);
    _batchCreated.clear();
    if (!createComponents) return;
    for (auto& h : created) {
        SceneObject* o = h.Get();
        if (!o || !o->ActiveInHierarchy()) continue;
        // Activity is checked again before each component because an earlier one's callback may
        // have deactivated the object.
        for (std::size_t i = 0; i < o->_components.size() && o->ActiveInHierarchy(); ++i)
            o->_components[i]->RunActivate();
    }
}

// Goes through the object's own engine, not the current one, so it lands in the right queue when
// two engines exist.
void Destroy(SceneObject* object) {
    if (object) object->GetScene().GetEngine().QueueDestroy(object);
}

void Destroy(Component* component) {
    if (component) component->GetEngine().QueueDestroy(component);
}

void DontDestroyOnLoad(SceneObject* object) {
    if (object) object->GetScene().GetEngine().Scenes().DontDestroyOnLoad(*object);
}

SceneObject* CreateObject(std::string name, Transform* parent) {
    Scene& scene = parent ? parent->Object().GetScene() : Engine::Current().Scenes().ActiveScene();
    return scene.CreateObject(std::move(name), parent);
}

SceneObject* Instantiate(const Prefab& prefab, Transform* parent) {
    Engine& engine = Engine::Current();
    Scene& scene = parent ? parent->Object().GetScene() : engine.Scenes().ActiveScene();
    // The batch holds activation back until the prefab has set its fields. Inside another open
    // batch the depth goes 1, 2, 1, so the returned tree's components are still waiting for the
    // outer EndBatch.
    engine.BeginBatch();
    SceneObject* root = prefab(scene, parent);
    engine.EndBatch();
    return root;
}

} // namespace engine
