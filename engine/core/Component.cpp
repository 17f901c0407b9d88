/*
 * Takes a component through its life: created once, activated and deactivated as its enabled flag
 * and its object's state change, destroyed once. Each flag changes before its hook runs, so a hook
 * that re-enters these methods does not fire twice. Tasks run in the engine's scheduler with the
 * component as owner, which lets them be stopped together.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tasks/TaskScheduler.h"

#include <cxxabi.h>
#include <memory>

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _object->GetTransform();
}

Engine& Component::GetEngine() const {
    return _object->GetScene().GetEngine();
}

std::string Component::TypeName() const {
    int status = 0;
    // The demangler returns a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(*this).name();
    // "engine::Component" has its last "::" at 6, so the name starts at 8: "Component".
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (enabled) {
        if (_object->ActiveInHierarchy() && !GetEngine().BuildingBatch()) RunActivate();
    } else {
        RunDeactivate(false); // disabling a component keeps its tasks running; deactivating its object does not
    }
}

void Component::RunActivate() {
    if (_destroyed || _pendingDestroy) return;
    // Creation does not depend on _enabled: a disabled component still gets OnCreate, just no
    // OnActivate.
    if (!_created) {
        _created = true;
        OnCreate();
    }
    // Checked after OnCreate, which may itself have disabled or destroyed the component or
    // deactivated its object.
    if (_enabled && !_activated && _object->ActiveInHierarchy() && !_pendingDestroy) {
        _activated = true;
        if (!_started) GetEngine().NoteStartPending();
        OnActivate();
    }
}

void Component::RunDeactivate(bool stopTasks) {
    if (_activated) {
        _activated = false;
        OnDeactivate();
    }
    if (stopTasks) GetEngine().Tasks().StopAllOf(this);
}

void Component::RunDestroy() {
    if (_destroyed) return;
    RunDeactivate(true);
    _destroyed = true;
    // A component that never got OnCreate gets no OnDestroy.
    if (_created) OnDestroy();
    GetEngine().Tasks().StopAllOf(this); // OnDestroy must not leave tasks behind either
}

TaskHandle Component::StartTask(Task task) {
    if (!_object->ActiveInHierarchy() || IsDestroyed()) {
        Log::Error("cannot start a task on {} of '{}': the object is inactive or destroyed", TypeName(),
                   _object->Name());
        return {};
    }
    return GetEngine().Tasks().Start(std::move(task), this);
}

void Component::StopTask(TaskHandle& handle) {
    GetEngine().Tasks().Stop(handle);
    handle = {};
}

void Component::StopAllTasks() {
    GetEngine().Tasks().StopAllOf(this);
}

} // namespace engine
