#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the hierarchy itself.
// World values are computed on demand through the parents and cached until a local pose up the chain
// or the chain itself changes. Rotations are quaternions; the Euler accessors use the engine convention
// of Math.h and read back in [0, 360).
#include "engine/core/Math.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

class Transform final {
public:
    explicit Transform(SceneObject& owner) : _object(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] SceneObject& Object() const { return _object; }

    // Local pose, relative to the parent.
    [[nodiscard]] const Vector3& LocalPosition() const { return _localPosition; }
    // Setting the value a transform already holds, to the bit, keeps what is cached below it.
    void SetLocalPosition(const Vector3& p) { Assign(_localPosition, p); }
    [[nodiscard]] const Quaternion& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q) { Assign(_localRotation, glm::normalize(q)); }
    [[nodiscard]] Vector3 LocalEulerAngles() const { return QuaternionToEuler(_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { Assign(_localRotation, EulerToQuaternion(degrees)); }
    [[nodiscard]] const Vector3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s) { Assign(_localScale, s); }

    // World pose.
    [[nodiscard]] Vector3 Position() const;
    void SetPosition(const Vector3& world);
    [[nodiscard]] Quaternion Rotation() const;
    void SetRotation(const Quaternion& world);
    [[nodiscard]] Vector3 EulerAngles() const { return QuaternionToEuler(Rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(EulerToQuaternion(degrees)); }
    [[nodiscard]] Vector3 LossyScale() const; // product of the scales up the chain (exact without skew)
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q) { SetPosition(p), SetRotation(q); }

    // The rotation applied to the unit axes, in world space.
    [[nodiscard]] Vector3 Right() const { return Rotation() * Axis::Right; }
    [[nodiscard]] Vector3 Up() const { return Rotation() * Axis::Up; }
    [[nodiscard]] Vector3 Forward() const { return Rotation() * Axis::Forward; }

    [[nodiscard]] Matrix4 LocalMatrix() const;
    [[nodiscard]] Matrix4 LocalToWorldMatrix() const;
    [[nodiscard]] Matrix4 WorldToLocalMatrix() const;
    [[nodiscard]] Vector3 TransformPoint(const Vector3& local) const;
    [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& world) const;
    [[nodiscard]] Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    [[nodiscard]] Vector3 InverseTransformDirection(const Vector3& world) const {
        return glm::inverse(Rotation()) * world;
    }

    void Translate(const Vector3& worldOffset) { SetPosition(Position() + worldOffset); }
    void Rotate(const Vector3& eulerDegrees) { SetLocalRotation(_localRotation * EulerToQuaternion(eulerDegrees)); }
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Axis::Up);

    // Hierarchy. With worldPositionStays the world pose is kept; otherwise the local pose is.
    [[nodiscard]] Transform* Parent() const { return _parent; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] int ChildCount() const { return int(_children.size()); }
    [[nodiscard]] Transform* GetChild(int index) const;
    [[nodiscard]] const std::vector<Transform*>& Children() const { return _children; }
    [[nodiscard]] Transform* Find(std::string_view name) const; // a direct child by name, or "a/b/c"
    [[nodiscard]] int SiblingIndex() const;
    void SetSiblingIndex(int index);
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const; // itself counts
    [[nodiscard]] Transform& Root();

private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;
    void DetachChild(Transform* child);
    void AttachTo(Transform* parent); // links both ways, no pose kept: for the scene and the engine
    void Invalidate();
    template <class V> void Assign(V& field, const V& value) {
        if (std::memcmp(&field, &value, sizeof(V)) == 0) return; // bitwise: -0 and +0 differ, NaN equals itself
        field = value;
        Invalidate();
    }
    [[nodiscard]] bool Cached(unsigned bit) const { return (_cached & bit) != 0; }
    void MarkCached(unsigned bit) const;

    // Which world values in the cache below are current. The invariant that lets Invalidate() stop
    // early: a transform whose _stale is set has nothing cached, nor has any transform under it.
    // kPositionAsked: the world position last given to SetPosition is in _askedPosition, and the local
    // position it came to is the current one (a change of this transform or above clears the bit).
    enum CacheBit : unsigned {
        kPosition = 1,
        kRotation = 2,
        kScale = 4,
        kLocalToWorld = 8,
        kWorldToLocal = 16,
        kPositionAsked = 32
    };

    SceneObject& _object;
    Vector3 _localPosition{0, 0, 0};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1, 1, 1};
    Transform* _parent{nullptr};
    std::vector<Transform*> _children;

    mutable unsigned _cached{0};
    mutable bool _stale{true};
    mutable Vector3 _worldPosition{0, 0, 0};
    mutable Quaternion _worldRotation{1, 0, 0, 0};
    mutable Vector3 _lossyScale{1, 1, 1};
    mutable Matrix4 _localToWorld{1.0f};
    mutable Matrix4 _worldToLocal{1.0f};
    Vector3 _askedPosition{0, 0, 0};
};

} // namespace engine
