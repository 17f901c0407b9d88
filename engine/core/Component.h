#pragma once
// The base of every behaviour attached to a scene object. The lifecycle, once for all components:
//
//   OnCreate      when its object is first active in the hierarchy (at once for an object created
//                 active, on first activation for one created inactive; a scene or prefab being built
//                 creates its components only after the whole build, so fields set by the builder are seen)
//   OnActivate    after OnCreate, and whenever the object becomes active again (and the component is enabled)
//   OnStart       once, before its first OnUpdate
//   OnUpdate      every frame while active and enabled, all components in creation order
//   OnPhysicsStep every 0.02 s physics step while active and enabled
//   OnDeactivate  when the object leaves the active hierarchy or the component is disabled; its frame
//                 tasks stop when the object is deactivated or destroyed
//   OnDestroy     when it is destroyed; destruction is deferred to the end of the frame
//
// Frame tasks run on a component: StartTask runs the task at once up to its first wait.
#include "engine/core/ComponentType.h"
#include "engine/core/Handle.h"
#include "engine/tasks/Task.h"

#include <string>
#include <vector>

namespace engine {

class SceneObject;
class Transform;
class Collider;
class Engine;
class TaskScheduler;
struct TaskRunner;

// Collects the required references a scene builder left unset; a scene with any fails to load.
class Validation final {
public:
    template <class P> void Require(const P& reference, const char* field) {
        if (!IsSet(reference)) _missing.emplace_back(field);
    }
    void Fail(std::string what) { _missing.push_back(std::move(what)); }
    [[nodiscard]] const std::vector<std::string>& Missing() const { return _missing; }

private:
    template <class P> static bool IsSet(const P& p) {
        if constexpr (requires { p.empty(); })
            return !p.empty();
        else
            return bool(p);
    }
    std::vector<std::string> _missing;
};

class Component : public Trackable {
public:
    Component() = default;
    ~Component() override;

    [[nodiscard]] SceneObject& Object() const { return *_object; }
    [[nodiscard]] Transform& GetTransform() const;
    [[nodiscard]] Engine& GetEngine() const;
    [[nodiscard]] bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool IsActiveAndEnabled() const { return _activated; }
    [[nodiscard]] bool IsDestroyed() const { return _destroyed || _pendingDestroy; }
    [[nodiscard]] std::string TypeName() const;           // the class name, for messages
    [[nodiscard]] TypeId Type() const { return _typeId; } // of its most-derived class

    template <class T> [[nodiscard]] T* GetComponent() const;

    // Frame tasks owned by this component. Starting one while the object is inactive logs an error.
    TaskHandle StartTask(Task task);
    void StopTask(TaskHandle& handle); // clears the handle; stopping twice is harmless
    void StopAllTasks();

    // Physics reports every step while another collider overlaps a trigger of this object (or this
    // object's collider overlaps a trigger).
    virtual void OnTriggerStay(Collider& /*other*/) {}
    // Required references of this component; checked when a scene finishes building.
    virtual void Validate(Validation& /*v*/) const {}

protected:
    virtual void OnCreate() {}
    virtual void OnActivate() {}
    virtual void OnStart() {}
    // The base versions do nothing and tell the frame loop so: a component that keeps them is not called
    // there again. An override never calls them.
    virtual void OnUpdate() { _noUpdate = true; }
    virtual void OnPhysicsStep() { _noPhysicsStep = true; }
    virtual void OnDeactivate() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Engine;
    friend class TaskScheduler;

    void RunActivate(); // OnCreate if not yet created, then OnActivate if it should be active
    void RunDeactivate(bool stopTasks);
    void RunDestroy();

    SceneObject* _object{nullptr};
    TypeId _typeId{nullptr};         // set by SceneObject::AddComponent, which knows the exact class
    std::vector<TaskRunner*> _tasks; // live tasks owned by this component
    std::size_t _updateIndex{0};     // positions in the engine's lists: of all components, ...
    std::size_t _updaterIndex{0};    // ... of those it calls every frame ...
    std::size_t _stepperIndex{0};    // ... and of those it calls every physics step
    bool _enabled{true};
    bool _created{false};       // OnCreate has run
    bool _activated{false};     // OnActivate ran and OnDeactivate has not
    bool _started{false};       // OnStart has run
    bool _noUpdate{false};      // OnUpdate is the base's: nothing to call every frame
    bool _noPhysicsStep{false}; // OnPhysicsStep is the base's
    bool _pendingDestroy{false};
    bool _destroyed{false};
};

} // namespace engine

#include "engine/core/SceneObject.h"

namespace engine {

template <class T> T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}

namespace detail {
template <class T> T* CastThroughMemo(Component* component) {
    using Memo = CastMemo<T>;
    const TypeId type = component->Type();
    char* const base = reinterpret_cast<char*>(component);
    for (std::size_t i = 0; i < Memo::count; ++i) {
        const auto& entry = Memo::entries[i];
        if (entry.concrete != type) continue;
        return entry.offset == Memo::NO_CAST ? nullptr : reinterpret_cast<T*>(base + entry.offset);
    }
    T* cast = dynamic_cast<T*>(component);
    if (type && Memo::count < Memo::SLOTS)
        Memo::entries[Memo::count++] = {type, cast ? reinterpret_cast<char*>(cast) - base : Memo::NO_CAST};
    return cast;
}
} // namespace detail

template <class T> T* ComponentCast(Component* component) {
    static_assert(!std::is_const_v<T> && !std::is_volatile_v<T>, "look up the plain class");
    if (!component) return nullptr;
    if constexpr (std::is_same_v<T, Component>)
        return component;
    else if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
        return component->Type() == TypeIdOf<T>() ? static_cast<T*>(component) : nullptr;
    else
        return detail::CastThroughMemo<T>(component);
}

} // namespace engine
