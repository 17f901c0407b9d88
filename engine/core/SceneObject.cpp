/*
 * Keeps an object's components in step with whether it is really active, which depends on its own
 * flag and every ancestor's. SetActive, a change of parent and Attach all consult that combined
 * state, and PropagateActivation carries a change down to components and children. Component
 * callbacks run in the middle of that walk and may alter the tree under it.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StructureVersion.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene& scene) : _name(std::move(name)), _scene(&scene) {}

SceneObject::~SceneObject() {
    // Children are owned by the scene, not by their parent; unhook both ways so neither dangles.
    if (_transform._parent) _transform._parent->DetachChild(&_transform);
    // AttachTo(nullptr) changes only the child's side, never this list, so the loop stays valid.
    // No world pose is kept and no activation callback runs.
    for (Transform* child : _transform._children)
        child->AttachTo(nullptr);
    // Components are freed after this body ends, so a current engine drops its pointers to them
    // first.
    Engine* engine = Engine::TryCurrent();
    for (auto& c : _components)
        if (engine) engine->UnregisterComponent(c.get());
}

bool SceneObject::ActiveInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
        if (!t->Object()._activeSelf) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    if (_pendingDestroy && active) return; // a destroyed object stays down
    const bool before = ActiveInHierarchy();
    _activeSelf = active;
    // Under an inactive parent both readings are false: the flag changes but no component is
    // called.
    const bool after = ActiveInHierarchy();
    if (before != after) PropagateActivation(after);
}

void SceneObject::SetLayerRecursively(int layer) {
    _layer = layer;
    for (Transform* child : _transform.Children())
        child->Object().SetLayerRecursively(layer);
}

void SceneObject::OnParentChanged(bool wasActive) {
    const bool now = ActiveInHierarchy();
    if (now != wasActive) PropagateActivation(now);
}

void SceneObject::PropagateActivation(bool nowActive) {
    Engine& engine = _scene->GetEngine();
    if (engine.BuildingBatch() && nowActive) return; // the batch creates components when it closes
    // Callbacks may re-parent or deactivate things: walk copies and re-check as we go.
    if (nowActive) {
        for (std::size_t i = 0; i < _components.size(); ++i) {
            // A callback that switched the object off has already had its components deactivated
            // by the nested call; going on would activate the rest of an inactive object.
            if (!ActiveInHierarchy()) return;
            _components[i]->RunActivate();
        }
    } else {
        for (std::size_t i = 0; i < _components.size(); ++i)
            _components[i]->RunDeactivate(true);
    }
    const std::vector<Transform*> children = _transform.Children();
    for (Transform* child : children) {
        SceneObject& o = child->Object();
        // A child with its own flag off was inactive before and stays so. One that a callback
        // moved away was dealt with by its own SetParent.
        if (o._activeSelf && child->Parent() == &_transform) o.PropagateActivation(nowActive);
    }
}

bool SceneObject::CanAddComponent() const {
    if (_pendingDestroy) {
        Log::Error("cannot add a component to the destroyed object '{}'", _name);
        return false;
    }
    return true;
}

void SceneObject::Attach(std::unique_ptr<Component> component, TypeId type) {
    Component* c = component.get();
    c->_object = this;
    c->_typeId = type;
    StructureVersion::Bump();
    _components.push_back(std::move(component));
    Engine& engine = _scene->GetEngine();
    engine.RegisterComponent(c);
    if (!engine.BuildingBatch() && ActiveInHierarchy()) c->RunActivate();
}

} // namespace engine
