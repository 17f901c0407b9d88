#pragma once
// The engine's one context object: time, input, tasks, scenes, tweens, physics and the backend. Game code
// reaches the services through Engine::Current(); a test creates its own Engine on a NullBackend and steps
// frames. One frame, in order:
//   read input, then the named input actions -> physics steps of 0.02 s (bodies, triggers, OnPhysicsStep,
//   tasks waiting for a step) -> UI layout and pointer events -> OnStart of new components, OnUpdate of every
//   active one in creation order
//   -> tasks waiting for the next frame, for seconds or for a condition -> tweens -> render
//   -> tasks waiting for the end of the frame -> deferred destruction -> a requested scene load.
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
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

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Backend;
class AudioMixer;
class RenderPipeline;

struct EngineOptions {
    std::optional<std::uint64_t> seed; // fixes every random draw of the run
    PathOptions paths;                 // config and data directories (command line, tests)
    int maxPhysicsStepsPerFrame { 8 }; // a long frame runs at most this many steps
};

class Engine final {
public:
    explicit Engine(std::unique_ptr<Backend> backend, EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    [[nodiscard]] static Engine& Current();           // asserts that an engine exists
    [[nodiscard]] static Engine* TryCurrent() { return s_current; }

    [[nodiscard]] Time& GetTime() { return _time; }
    [[nodiscard]] Input& GetInput() { return _input; }
    [[nodiscard]] ActionMap& Actions() { return *_actions; } // the named actions, player 0
    [[nodiscard]] ui::UiSystem& Ui() { return *_ui; }
    [[nodiscard]] TaskScheduler& Tasks() { return *_tasks; }
    [[nodiscard]] SceneManager& Scenes() { return *_scenes; }
    [[nodiscard]] TweenManager& Tweens() { return *_tweens; }
    [[nodiscard]] Physics& GetPhysics() { return *_physics; }
    [[nodiscard]] Backend& GetBackend() { return *_backend; }
    [[nodiscard]] const Paths& GetPaths() const { return _paths; }
    [[nodiscard]] SettingsStore& Settings() { return *_settings; }
    [[nodiscard]] const Resources& GetResources() const { return *_resources; }
    [[nodiscard]] Application& GetApplication() { return _application; }
    [[nodiscard]] AudioMixer& Mixer();
    [[nodiscard]] RenderPipeline& Pipeline() { return *_pipeline; } // custom passes, drawn by a GL backend
    [[nodiscard]] Vector2 ScreenSize() const;

    void Step();                      // one frame
    void StepFrames(int frames);
    void StepSeconds(double seconds); // as many frames as cover this much real time
    // Runs frames until quit is requested or the window closes (or maxFrames have run, when positive).
    void Run(std::int64_t maxFrames = -1);
    void RequestQuit() { _application.RequestQuit(); }
    [[nodiscard]] bool QuitRequested() const { return _application.QuitRequested(); }

    // Called once per frame after rendering, before deferred destruction (tools: screenshots, bots).
    std::vector<std::function<void()>> afterRenderHooks;
    // Called every frame right after input is read, before physics (bots feeding input).
    std::vector<std::function<void()>> afterInputHooks;

    // ---- used by SceneObject, Component and Scene ----
    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    void QueueDestroy(SceneObject* o);
    void QueueDestroy(Component* c);
    [[nodiscard]] bool BuildingBatch() const { return _batchDepth > 0; }
    void BeginBatch();                // objects created until EndBatch create their components then
    void EndBatch(bool createComponents = true);
    void NoteCreated(SceneObject* o); // while a batch is open
    void DestroyNow(SceneObject* o);  // runs the destruction of o and its subtree at once

private:
    void UpdateComponents();
    void PhysicsSteps();
    void ProcessDestroyQueue();
    void CompactComponents();

    static Engine* s_current;

    std::unique_ptr<Backend> _backend;
    EngineOptions _options;
    Paths _paths;
    Application _application;
    std::unique_ptr<SettingsStore> _settings;
    std::unique_ptr<Resources> _resources;
    Time _time;
    Input _input;
    std::unique_ptr<TaskScheduler> _tasks;
    std::unique_ptr<TweenManager> _tweens;
    std::unique_ptr<Physics> _physics;
    std::unique_ptr<SceneManager> _scenes;
    std::unique_ptr<ActionMap> _actions;
    std::unique_ptr<ui::UiSystem> _ui; // outlives the scenes: canvases unregister as they are destroyed
    std::unique_ptr<RenderPipeline> _pipeline;

    std::vector<Component*> _components; // creation order; destroyed ones are nulled, then compacted
    bool _componentsDirty { false };
    std::vector<Handle<SceneObject>> _destroyObjects;
    std::vector<Handle<Component>> _destroyComponents;
    std::vector<Handle<SceneObject>> _batchCreated;
    int _batchDepth { 0 };
    double _physicsAccumulator { 0 };
};

// Shorthands for game code.
void Destroy(SceneObject* object);    // at the end of the frame, with its children
void Destroy(Component* component);
void DontDestroyOnLoad(SceneObject* object);
// A new active object in the parent's scene, or in the loaded scene.
SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
// A prefab builds a fresh object tree; its components are created once the whole tree is built.
using Prefab = std::function<SceneObject*(Scene& scene, Transform* parent)>;
SceneObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

// The first component of a type in the loaded scene (active objects only unless asked).
template <class T> [[nodiscard]] T* FindFirstObjectByType(bool includeInactive = false) {
    return Engine::Current().Scenes().ActiveScene().FindFirst<T>(includeInactive);
}

} // namespace engine
