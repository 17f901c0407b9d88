/*
 * Ties a transform, a set of owned components and an active flag into one node, and finds
 * components by type on it, below it or above it. AddComponent builds the component and hands it
 * to Attach, which takes ownership, registers it and may activate it. The lookups walk the
 * Transform links and pass over components already marked destroyed.
 */
#pragma once
// A node of a scene: a name, a layer, an active flag, a Transform, and components. Nothing else.
#include "engine/core/ComponentType.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class Scene;

class SceneObject final : public Trackable {
public:
    SceneObject(std::string name, Scene& scene);
    // Defined in the .cpp because freeing the components needs the full Component type, which is
    // only declared here.
    ~SceneObject() override;

    [[nodiscard]] const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    [[nodiscard]] int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    void SetLayerRecursively(int layer);
    [[nodiscard]] Transform& GetTransform() { return _transform; }
    [[nodiscard]] const Transform& GetTransform() const { return _transform; }
    [[nodiscard]] Scene& GetScene() const { return *_scene; }

    [[nodiscard]] bool ActiveSelf() const { return _activeSelf; }
    [[nodiscard]] bool ActiveInHierarchy() const;
    void SetActive(bool active);
    [[nodiscard]] bool IsDestroyed() const { return _pendingDestroy; } // destroyed or about to be

    // Adding to a destroyed object logs an error and returns null.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        // Checked before construction, so a refused call never runs T's constructor.
        if (!CanAddComponent()) return nullptr;
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        // Attach may run the activation callback, so the component can already have acted by the
        // time the caller gets the pointer.
        Attach(std::move(owned), TypeIdOf<T>());
        return raw;
    }
    template <class T> [[nodiscard]] T* GetComponent() const {
        for (const auto& c : _components)
            if (T* t = ComponentCast<T>(c.get()); t && !t->IsDestroyed()) return t;
        return nullptr;
    }
    // Depth first, this object before its children, so a match deep under the first child wins
    // over one directly on the second. Inactive branches are cut off whole unless asked for.
    template <class T> [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.Children())
            if (T* t = child->Object().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Appends to `out` without clearing it, so results of several calls can be gathered in one
    // list.
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (const auto& c : _components)
            if (T* t = ComponentCast<T>(c.get()); t && !t->IsDestroyed()) out.push_back(t);
        for (Transform* child : _transform.Children())
            child->Object().GetComponentsInChildren<T>(out, includeInactive);
    }
    // Starts at this object itself and does not look at active flags.
    template <class T> [[nodiscard]] T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent())
            if (T* c = t->Object().GetComponent<T>()) return c;
        return nullptr;
    }
    // In the order they were added; unlike GetComponent, this can include components marked
    // destroyed.
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class Component;

    [[nodiscard]] bool CanAddComponent() const;
    void Attach(std::unique_ptr<Component> component, TypeId type);
    void OnParentChanged(bool wasActive);
    void PropagateActivation(bool nowActive);

    std::string _name;
    Scene* _scene;
    // Holds a reference back to this object. Declared before _components, so it is destroyed after
    // them and still exists while their destructors run.
    Transform _transform{*this};
    std::vector<std::unique_ptr<Component>> _components;
    int _layer{0};
    bool _activeSelf{true};
    bool _pendingDestroy{false};
};

} // namespace engine
