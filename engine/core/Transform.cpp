/*
 * Converts between local and world poses by walking the parent chain, and keeps the parent and
 * child links. World values are computed when read and marked in _cached; a changed local value or
 * link goes through Invalidate, which clears the marks down the subtree. MarkCached and Invalidate
 * work as a pair: a read clears _stale up the chain so that a later change above can find its way
 * back down.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/StructureVersion.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// The cached values are computed by exactly the expressions an uncached call would use, so a cached
// read returns the same bits as a fresh one.

Vector3 Transform::Position() const {
    if (!Cached(kPosition)) {
        // TransformPoint goes through the parents' local values and caches nothing on them; only
        // this transform keeps the result.
        _worldPosition = _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
        MarkCached(kPosition);
    }
    return _worldPosition;
}

void Transform::SetPosition(const Vector3& world) {
    if (!_parent) {
        Assign(_localPosition, world);
        return;
    }
    // The same world position again, with nothing changed here or above since: the same local position,
    // without the walk up through every parent (a card's face is placed like this every frame).
    if (Cached(kPositionAsked) && std::memcmp(&world, &_askedPosition, sizeof(Vector3)) == 0) return;
    // Assign may invalidate and so clear every bit, which is why the asked position is marked only
    // afterwards.
    Assign(_localPosition, _parent->InverseTransformPoint(world));
    _askedPosition = world;
    MarkCached(kPositionAsked);
}

Quaternion Transform::Rotation() const {
    if (!Cached(kRotation)) {
        // Normalised at each level so that rounding errors do not build up along a deep chain.
        _worldRotation = _parent ? glm::normalize(_parent->Rotation() * _localRotation) : _localRotation;
        MarkCached(kRotation);
    }
    return _worldRotation;
}

void Transform::SetRotation(const Quaternion& world) {
    Assign(_localRotation, glm::normalize(_parent ? glm::inverse(_parent->Rotation()) * world : world));
}

Vector3 Transform::LossyScale() const {
    if (!Cached(kScale)) {
        _lossyScale = _parent ? _parent->LossyScale() * _localScale : _localScale;
        MarkCached(kScale);
    }
    return _lossyScale;
}

Matrix4 Transform::LocalMatrix() const {
    // Translation, rotation, scale: a point is scaled first and moved last, the same order as in
    // TransformPoint.
    Matrix4 m = glm::translate(Matrix4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

Matrix4 Transform::LocalToWorldMatrix() const {
    if (!Cached(kLocalToWorld)) {
        _localToWorld = _parent ? _parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
        MarkCached(kLocalToWorld);
    }
    return _localToWorld;
}

Matrix4 Transform::WorldToLocalMatrix() const {
    if (!Cached(kWorldToLocal)) {
        _worldToLocal = glm::inverse(LocalToWorldMatrix());
        MarkCached(kWorldToLocal);
    }
    return _worldToLocal;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    const Vector3 p = _localPosition + _localRotation * (_localScale * local);
    return _parent ? _parent->TransformPoint(p) : p;
}

// Undoes TransformPoint from the root down. With a root parent at x = 10 of scale 2 and no
// rotation, world x = 14 becomes (14 - 10) / 2 = 2 in its space. An axis of scale 0 gives 0
// instead of infinity or NaN.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Vector3 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
    const Vector3 unrotated = glm::inverse(_localRotation) * (inParent - _localPosition);
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(unrotated.x, _localScale.x), safeDiv(unrotated.y, _localScale.y),
            safeDiv(unrotated.z, _localScale.z)};
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    const Vector3 dir = worldTarget - Position();
    // A target at the transform's own position gives no direction, so the rotation is left alone.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // IsChildOf counts the transform itself, so this also refuses making it its own parent.
    if (parent && parent->IsChildOf(*this)) return; // would make a cycle
    // Activity and world pose must be read before the links change; afterwards they would be those
    // under the new parent.
    const bool wasActive = _object.ActiveInHierarchy();
    const Vector3 p = Position();
    const Quaternion q = Rotation();
    const Vector3 s = LossyScale();
    if (_parent) _parent->DetachChild(this);
    AttachTo(parent);
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(q);
        const Vector3 ps = _parent ? _parent->LossyScale() : Vector3(1.0f);
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        // A world scale of 6 under a parent of scale 3 becomes a local 2. Where the parent's scale
        // is 0 no local value can restore it, so the world scale is used as it is.
        SetLocalScale({safeDiv(s.x, ps.x), safeDiv(s.y, ps.y), safeDiv(s.z, ps.z)});
    }
    // Comes last because it may run component callbacks, which should see the final links and
    // pose.
    _object.OnParentChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < int(_children.size()) ? _children[std::size_t(index)] : nullptr;
}

Transform* Transform::Find(std::string_view name) const {
    const auto slash = name.find('/');
    const std::string_view head = name.substr(0, slash);
    for (Transform* c : _children) {
        if (c->_object.Name() != head) continue;
        if (slash == std::string_view::npos) return c;
        // A dead end does not stop the search: for "a/b" a second child named "a" is tried if the
        // first has no "b".
        if (Transform* deeper = c->Find(name.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

int Transform::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& s = _parent->_children;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the removal, so the size is the last valid slot: of three siblings two remain,
    // and index 5 becomes 2, the end.
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return *t;
}

// Leaves the child's own _parent untouched; SetParent follows with AttachTo, which replaces it.
void Transform::DetachChild(Transform* child) {
    std::erase(_children, child);
    StructureVersion::Bump();
}

// Does not take this transform out of a former parent's list, so a caller must detach it first.
// The new child goes last among its siblings. Invalidate also keeps the _stale invariant: a fresh
// subtree under a stale parent would miss later changes.
void Transform::AttachTo(Transform* parent) {
    _parent = parent;
    StructureVersion::Bump();
    if (_parent) _parent->_children.push_back(this);
    Invalidate();
}

void Transform::Invalidate() {
    // A stale transform's whole subtree is stale already (see the invariant in the header).
    if (_stale) return;
    _stale = true;
    _cached = 0;
    for (Transform* child : _children)
        child->Invalidate();
}

// Reading a grandchild clears _stale on it, its parent and the root, so moving the root reaches it
// again. A cleared _stale therefore does not mean that a transform has anything cached itself.
void Transform::MarkCached(unsigned bit) const {
    _cached |= bit;
    // Something under a stale ancestor now holds a value, so the ancestors up to the first fresh one
    // must propagate the next change again.
    for (const Transform* t = this; t && t->_stale; t = t->_parent)
        t->_stale = false;
}

} // namespace engine
