/*
 * Creates, finds, hands over and destroys the objects a scene owns. Objects sit behind unique_ptr,
 * so their addresses survive growth of the list and a move to another scene through Release and
 * Adopt. Destroying a scene calls into the engine, which must therefore outlive it.
 */
#include "engine/core/Scene.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

Scene::~Scene() {
    DestroyAllNow();
}

SceneObject* Scene::CreateObject(std::string name, Transform* parent) {
    // A parent from another scene is refused with an error, and the object is still created, as a
    // root.
    if (parent && &parent->Object().GetScene() != this) {
        Log::Error("object '{}' cannot be a child of '{}' from another scene", name, parent->Object().Name());
        parent = nullptr;
    }
    _objects.push_back(std::make_unique<SceneObject>(std::move(name), *this));
    SceneObject* o = _objects.back().get();
    if (parent) o->_transform.AttachTo(parent);
    if (_engine.BuildingBatch()) _engine.NoteCreated(o);
    return o;
}

// Unlike FindFirst by default, this also finds inactive objects.
SceneObject* Scene::FindObject(std::string_view name) const {
    for (const auto& o : _objects)
        if (!o->IsDestroyed() && o->Name() == name) return o.get();
    return nullptr;
}

void Scene::Adopt(std::unique_ptr<SceneObject> object) {
    object->_scene = this;
    _objects.push_back(std::move(object));
}

// Gives null if this scene does not own the object. The object's scene pointer stays as it was
// until Adopt sets it.
std::unique_ptr<SceneObject> Scene::Release(SceneObject* object) {
    auto it = std::find_if(_objects.begin(), _objects.end(), [&](const auto& p) { return p.get() == object; });
    if (it == _objects.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    _objects.erase(it);
    return owned;
}

void Scene::DestroyAllNow() {
    // Callbacks first, while every object still exists; then free them all.
    std::vector<Handle<SceneObject>> roots;
    for (const auto& o : _objects)
        if (!o->GetTransform().Parent()) roots.emplace_back(o.get());
    // The roots are held as handles because a callback may destroy a root that is still waiting
    // here; its handle then answers null and is skipped.
    for (auto& h : roots)
        if (SceneObject* o = h.Get()) _engine.DestroyNow(o);
    _objects.clear();
}

} // namespace engine
