#pragma once
// A scene owns its objects. Objects are kept in creation order, which is also the order in which
// FindFirst searches and in which a finished build creates their components.
#include "engine/core/SceneObject.h"
#include "engine/gfx/RenderSettings.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

class Scene final {
public:
    Scene(std::string name, Engine& engine) : _name(std::move(name)), _engine(engine) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] Engine& GetEngine() const { return _engine; }

    RenderSettings renderSettings; // ambient light, fog and background, set by the scene's builder

    // A new active object, a child of parent when given (the parent must belong to this scene).
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);

    template <class T> [[nodiscard]] T* FindFirst(bool includeInactive = false) const {
        // The component first: finding none is cheaper than walking the parents for the active flag.
        for (const auto& o : _objects) {
            T* t = o->GetComponent<T>();
            if (t && !o->IsDestroyed() && (includeInactive || o->ActiveInHierarchy())) return t;
        }
        return nullptr;
    }
    [[nodiscard]] SceneObject* FindObject(std::string_view name) const; // first object with this name
    [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return _objects; }
    [[nodiscard]] std::size_t ObjectCount() const { return _objects.size(); }

private:
    friend class Engine;
    friend class SceneManager;

    void Adopt(std::unique_ptr<SceneObject> object); // takes an object (and nothing else) from another scene
    std::unique_ptr<SceneObject> Release(SceneObject* object);
    void DestroyAllNow(); // every object: OnDeactivate, OnDestroy, freed

    std::string _name;
    Engine& _engine;
    std::vector<std::unique_ptr<SceneObject>> _objects;
};

} // namespace engine
