#pragma once
// The engine's one context object: time, input, tasks, scenes, tweens, physics and the backend. Game code
// reaches the services through Engine::Current(), the only "current instance" in the engine; a test creates its own
// Engine on a NullBackend and steps frames. One frame, in order:
//   read the platform's events, the before-input hooks (recording, replay), input takes effect, then the
//   named input actions -> physics steps of 0.02 s (bodies, triggers, OnPhysicsStep,
//   tasks waiting for a step) -> UI layout and pointer events -> OnStart of new components, OnUpdate of every
//   active one in creation order
//   -> tasks waiting for the next frame, for seconds or for a condition -> tweens -> render
//   -> tasks waiting for the end of the frame -> deferred destruction -> a requested scene load.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/platform/PathOptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ActionMap;
class Application;
class AudioMixer;
class Backend;
class Component;
class Input;
class Paths;
class Physics;
class RenderPipeline;
class Resources;
class Scene;
class SceneManager;
class SceneObject;
class SettingsStore;
class TaskScheduler;
class Time;
class Transform;
class TweenManager;
namespace ui {
class UiSystem;
}

struct EngineOptions {
    std::optional<std::uint64_t> seed; // fixes every random draw of the run
    PathOptions paths;                 // config and data directories (command line, tests)
    int maxPhysicsStepsPerFrame{8};    // a long frame runs at most this many steps
};

class Engine final {
public:
    explicit Engine(std::unique_ptr<Backend> backend, EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    [[nodiscard]] static Engine& Current(); // asserts that an engine exists
    [[nodiscard]] static Engine* TryCurrent() { return s_current; }

    // The services are only declared here so that editing one rebuilds just its users: include the
    // service's own header where you call it.
    [[nodiscard]] Time& GetTime();
    [[nodiscard]] Input& GetInput();
    [[nodiscard]] ActionMap& Actions(); // the named actions, player 0
    [[nodiscard]] ui::UiSystem& Ui();
    [[nodiscard]] TaskScheduler& Tasks();
    [[nodiscard]] SceneManager& Scenes();
    [[nodiscard]] TweenManager& Tweens();
    // The tweens while they exist: null once the engine has torn them down, so late tween calls do nothing.
    [[nodiscard]] TweenManager* TryTweens() { return _tweens.get(); }
    [[nodiscard]] Physics& GetPhysics();
    [[nodiscard]] Backend& GetBackend();
    [[nodiscard]] bool HasGraphics() const; // the backend draws: false headless, where no picture is needed
    [[nodiscard]] const Paths& GetPaths() const;
    [[nodiscard]] SettingsStore& Settings();
    [[nodiscard]] const Resources& GetResources() const;
    [[nodiscard]] Application& GetApplication();
    [[nodiscard]] AudioMixer& Mixer();
    [[nodiscard]] RenderPipeline& Pipeline(); // custom passes, drawn by a GL backend
    [[nodiscard]] Vector2 ScreenSize() const;

    void Step(); // one frame
    void StepFrames(int frames);
    void StepSeconds(double seconds); // as many frames as cover this much real time
    // Runs frames until quit is requested or the window closes, or maxFrames have run (none for 0) unless
    // it is negative.
    void Run(std::int64_t maxFrames = -1);
    void RequestQuit();
    [[nodiscard]] bool QuitRequested() const;

    // Called once per frame after rendering, before deferred destruction (tools: screenshots, bots).
    std::vector<std::function<void()>> afterRenderHooks;
    // Called every frame right after input is read, before physics (bots feeding input).
    std::vector<std::function<void()>> afterInputHooks;
    // Called every frame once the platform's events are in and before any input takes effect (recording
    // and replaying input).
    std::vector<std::function<void()>> beforeInputHooks;

    // ---- used by SceneObject, Component and Scene ----
    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    void QueueDestroy(SceneObject* o);
    void QueueDestroy(Component* c);
    [[nodiscard]] bool BuildingBatch() const { return _batchDepth > 0; }
    void BeginBatch(); // objects created until EndBatch create their components then
    void EndBatch(bool createComponents = true);
    void NoteCreated(SceneObject* o);                  // while a batch is open
    void NoteStartPending() { _startsPending = true; } // a component became active before its OnStart
    void DestroyNow(SceneObject* o);                   // runs the destruction of o and its subtree at once

private:
    // Components in creation order for one of the frame loop's walks. Removing one nulls its place (the
    // loop may be walking the list); Compact closes the gaps at the end of the frame.
    struct CallList {
        std::size_t Component::*index; // where a component keeps its place in this list
        std::vector<Component*> items;
        bool dirty{false};
    };
    static void Add(CallList& list, Component* c);
    static void Remove(CallList& list, Component* c);
    static void Compact(CallList& list);

    void UpdateComponents();
    void PhysicsSteps();
    void ProcessDestroyQueue();
    void CompactComponents();

    static Engine* s_current;

    std::unique_ptr<Backend> _backend;
    EngineOptions _options;
    std::unique_ptr<Paths> _paths;
    std::unique_ptr<Application> _application;
    std::unique_ptr<SettingsStore> _settings;
    std::unique_ptr<Resources> _resources;
    std::unique_ptr<Time> _time;
    std::unique_ptr<Input> _input;
    std::unique_ptr<TaskScheduler> _tasks;
    std::unique_ptr<TweenManager> _tweens;
    std::unique_ptr<Physics> _physics;
    std::unique_ptr<SceneManager> _scenes;
    std::unique_ptr<ActionMap> _actions;
    std::unique_ptr<ui::UiSystem> _ui; // outlives the scenes: canvases unregister as they are destroyed
    std::unique_ptr<RenderPipeline> _pipeline;

    CallList _components; // every component
    // Those the frame loop calls: every component until its first call shows that it keeps the base's
    // empty OnUpdate or OnPhysicsStep.
    CallList _updaters;
    CallList _steppers;
    bool _startsPending{false}; // some component may be active and not yet started
    std::vector<Handle<SceneObject>> _destroyObjects;
    std::vector<Handle<Component>> _destroyComponents;
    std::vector<Handle<SceneObject>> _batchCreated;
    int _batchDepth{0};
    double _physicsAccumulator{0};
};

// Shorthands for game code.
void Destroy(SceneObject* object); // at the end of the frame, with its children
void Destroy(Component* component);
void DontDestroyOnLoad(SceneObject* object);
// A new active object in the parent's scene, or in the loaded scene.
SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
// A prefab builds a fresh object tree; its components are created once the whole tree is built.
using Prefab = std::function<SceneObject*(Scene& scene, Transform* parent)>;
SceneObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

} // namespace engine
