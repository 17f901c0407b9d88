/*
 * Places UI elements by walking up the hierarchy to a root canvas, or to the screen when there is
 * none, then working rects and matrices back down one ChildRect or ChildFrame step at a time. The
 * anchored position is not stored: it is the Transform's local position less _appliedReference, so
 * the two must be changed together. CommitLayout does that once the parent's rect has changed;
 * until then ChildFrame adds the difference itself.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/StructureVersion.h"
#include "engine/ui/Canvas.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

Vector2 ScreenOf(const SceneObject& object) {
    return object.GetScene().GetEngine().ScreenSize();
}

// An element outside any canvas is laid out on the screen itself, in pixels.
UiFrame ScreenFrame(const SceneObject& object) {
    UiFrame frame;
    frame.rect = {{0, 0}, ScreenOf(object)};
    return frame;
}

const Canvas* RootCanvasOn(const SceneObject& object) {
    // A canvas that is not a root gives null, so the walks treat it as an ordinary element and go
    // on to its parent.
    const Canvas* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->IsRoot() ? canvas : nullptr;
}

Rect ParentRectOf(const SceneObject& object) {
    const Transform* parent = object.GetTransform().Parent();
    return parent ? RectTransform::LocalRectOf(parent->Object()) : ScreenFrame(object).rect;
}

} // namespace

// ---- UiFrame ----

Vector2 UiFrame::ToScreen(Vector2 local) const {
    const Vector4 p = toScreen * Vector4(local, 0.0f, 1.0f);
    return {p.x, p.y};
}

std::optional<Vector2> UiFrame::ToLocal(Vector2 screen) const {
    // Solve the 2 x 2 map of the element's plane onto the screen (the UI is seen straight on).
    const float a = toScreen[0][0], b = toScreen[1][0], c = toScreen[0][1], d = toScreen[1][1];
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    const float x = screen.x - toScreen[3][0], y = screen.y - toScreen[3][1];
    // Cramer's rule: with a scale of 2 and an offset of (100, 50), det is 4 and screen (110, 60)
    // gives (20 / 4, 20 / 4) = (5, 5).
    return Vector2{(d * x - b * y) / det, (a * y - c * x) / det};
}

bool UiFrame::Contains(Vector2 screen) const {
    const std::optional<Vector2> local = ToLocal(screen);
    return local && rect.Contains(*local);
}

std::array<Vector2, 4> UiFrame::Corners() const {
    return {ToScreen(rect.min), ToScreen({rect.min.x, rect.max.y}), ToScreen(rect.max),
            ToScreen({rect.max.x, rect.min.y})};
}

Rect UiFrame::Bounds() const {
    const auto corners = Corners();
    // Starts from a real corner; an empty rect would pull the screen's origin into the bounds.
    Rect r{corners[0], corners[0]};
    for (const Vector2& p : corners)
        r.min = glm::min(r.min, p), r.max = glm::max(r.max, p);
    return r;
}

float UiFrame::Scale() const {
    return std::hypot(toScreen[0][0], toScreen[0][1]);
}

// ---- RectTransform ----

// A root canvas's rect, a RectTransform's, or its parent's for a plain object.
Rect RectTransform::LocalRectOf(const SceneObject& object) {
    if (const Canvas* canvas = RootCanvasOn(object)) return canvas->Frame().rect;
    return ChildRect(ParentRectOf(object), object);
}

Rect RectTransform::ChildRect(const Rect& parentRect, const SceneObject& child) {
    const RectTransform* rt = child.GetComponent<RectTransform>();
    if (!rt) return parentRect;
    // Anchors 0 and 1 in a parent 200 wide with a size delta of -20 give a width of 180; a pivot
    // of 0.25 then spans -45 to 135.
    const Vector2 size = rt->_sizeDelta + (rt->_anchorMax - rt->_anchorMin) * parentRect.Size();
    return {-rt->_pivot * size, (Vector2(1.0f) - rt->_pivot) * size};
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    // In a parent from -100 to 100, anchors 0 and 1 with a pivot of 0.25 give -100 + 200 * 0.25 =
    // -50.
    return parentRect.min + parentRect.Size() * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
}

Rect RectTransform::ParentRect() const {
    return ParentRectOf(Object());
}

Rect RectTransform::LocalRect() const {
    return LocalRectOf(Object());
}

Vector2 RectTransform::AnchoredPosition() const {
    const Vector3& p = GetTransform().LocalPosition();
    return Vector2(p.x, p.y) - _appliedReference;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    const Vector2 reference = AnchorReference(ParentRect());
    Transform& t = GetTransform();
    t.SetLocalPosition({reference + position, t.LocalPosition().z});
    _appliedReference = reference;
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    SetAnchors(anchor, _anchorMax);
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    SetAnchors(_anchorMin, anchor);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    const Vector2 anchored = AnchoredPosition();
    _anchorMin = min;
    _anchorMax = max;
    // UiSystem::CommitLayout skips its walk while the version and the canvas rects stand still;
    // without the bump, children would keep their old places.
    StructureVersion::Bump();
    // With a parent from -100 to 100 and an anchored position of 10, moving both anchors from 0.5
    // to 1 takes the reference from 0 to 100 and the local position from 10 to 110.
    SetAnchoredPosition(anchored);
}

void RectTransform::SetPivot(Vector2 pivot) {
    const Vector2 anchored = AnchoredPosition();
    _pivot = pivot;
    StructureVersion::Bump();
    // The pivot point keeps its offset, so the rect shifts around it: at width 100, going from
    // pivot 0.5 to 0 turns -50..50 into 0..100.
    SetAnchoredPosition(anchored);
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    _sizeDelta = sizeDelta;
    // The element's own reference does not depend on its size, so its Transform stays; its
    // children's references do.
    StructureVersion::Bump();
}

void RectTransform::SetSize(Vector2 size) {
    // ChildRect solved for the delta; a later change of the parent's size still stretches the
    // element.
    _sizeDelta = size - (_anchorMax - _anchorMin) * ParentRect().Size();
    StructureVersion::Bump();
}

Canvas* RectTransform::RootCanvas() const {
    return RootCanvasOf(Object());
}

void RectTransform::CommitLayout() {
    CommitLayout(ParentRect());
}

void RectTransform::CommitLayout(const Rect& parentRect) {
    const Vector2 reference = AnchorReference(parentRect);
    if (reference == _appliedReference) return;
    Transform& t = GetTransform();
    const Vector3& p = t.LocalPosition();
    // Shifts by the difference instead of setting a position, so moves made directly on the
    // Transform survive: at 110 with the reference going from 100 to 150, it lands on 160.
    t.SetLocalPosition({p.x + reference.x - _appliedReference.x, p.y + reference.y - _appliedReference.y, p.z});
    _appliedReference = reference;
}

UiFrame RectTransform::FrameOf(const SceneObject& object) {
    if (const Canvas* canvas = RootCanvasOn(object)) return canvas->Frame();
    const Transform* parent = object.GetTransform().Parent();
    return ChildFrame(parent ? FrameOf(parent->Object()) : ScreenFrame(object), object);
}

UiFrame RectTransform::ChildFrame(const UiFrame& parent, const SceneObject& child) {
    const Transform& t = child.GetTransform();
    Vector3 position = t.LocalPosition();
    UiFrame frame;
    frame.rect = ChildRect(parent.rect, child);
    if (const RectTransform* rt = child.GetComponent<RectTransform>()) {
        // Where the anchored position puts the pivot now, even before the Transform caught up.
        const Vector2 shift = rt->AnchorReference(parent.rect) - rt->_appliedReference;
        position.x += shift.x;
        position.y += shift.y;
    }
    // Scale applies first, then rotation, both about the pivot because it is the local origin.
    frame.toScreen = parent.toScreen * glm::translate(Matrix4(1.0f), position) * glm::mat4_cast(t.LocalRotation()) *
                     glm::scale(Matrix4(1.0f), t.LocalScale());
    return frame;
}

Canvas* RectTransform::RootCanvasOf(const SceneObject& object) {
    Canvas* root = nullptr;
    // Goes on to the top instead of stopping at the first canvas, so the highest one wins.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (Canvas* c = t->Object().GetComponent<Canvas>()) root = c;
    return root;
}

} // namespace engine::ui
