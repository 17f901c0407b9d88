#pragma once
// Screen-space layout of one UI element: a rectangle placed relative to its parent's rectangle.
//
// The anchors (anchorMin, anchorMax) are fractions of the parent's rect: equal anchors pin the element to a
// point of the parent, different ones stretch it with the parent. The element's size is sizeDelta plus the
// stretch of the anchors; its pivot (a fraction of its own rect) sits at anchoredPosition from the anchor
// reference point (the anchors blended by the pivot). Units are reference pixels of the canvas
// (1080 lines high); the canvas scales them to the screen.
//
// The object's Transform stays the pose: its local position is the pivot's position in the parent's
// local space, so tweens and code that move, turn or scale a Transform move UI elements too. The anchored
// position is kept across a change of the parent's size (a resized screen, new anchors up the chain): the
// element keeps its place relative to its anchors, as a layout would. Queries here always answer for the
// current screen; the Transform itself catches up when the UI system commits the layout once a frame.
//
// An object under a canvas that has no RectTransform covers its parent's rect and is placed by its
// Transform alone. Screen positions are pixels with the origin at the bottom left, y up.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <array>
#include <optional>

namespace engine::ui {

class Canvas;

// An axis-aligned rectangle; min is the bottom-left corner.
struct Rect {
    Vector2 min{0, 0};
    Vector2 max{0, 0};

    [[nodiscard]] static Rect FromMinSize(Vector2 min, Vector2 size) { return {min, min + size}; }
    [[nodiscard]] float Width() const { return max.x - min.x; }
    [[nodiscard]] float Height() const { return max.y - min.y; }
    [[nodiscard]] Vector2 Size() const { return max - min; }
    [[nodiscard]] Vector2 Center() const { return (min + max) * 0.5f; }
    // Inclusive at min, exclusive at max, so that two panels side by side never both hold a point.
    [[nodiscard]] bool Contains(Vector2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Where an element is: its rect in its own space (origin at its pivot) and the map from that space to the
// screen.
struct UiFrame {
    Matrix4 toScreen{1.0f};
    Rect rect;

    [[nodiscard]] Vector2 ToScreen(Vector2 local) const;
    // The local point drawn at a screen point; none when the element is turned edge-on to the screen.
    [[nodiscard]] std::optional<Vector2> ToLocal(Vector2 screen) const;
    [[nodiscard]] bool Contains(Vector2 screen) const;    // the point lies on the element's rect
    [[nodiscard]] std::array<Vector2, 4> Corners() const; // screen: bottom left, top left, top right, bottom right
    [[nodiscard]] Rect Bounds() const;                    // the corners' axis-aligned bounds on the screen
    [[nodiscard]] float Scale() const;                    // screen pixels per local unit along x
};

class RectTransform final : public Component {
public:
    [[nodiscard]] Vector2 AnchorMin() const { return _anchorMin; }
    [[nodiscard]] Vector2 AnchorMax() const { return _anchorMax; }
    [[nodiscard]] Vector2 Pivot() const { return _pivot; }
    [[nodiscard]] Vector2 SizeDelta() const { return _sizeDelta; }
    // These keep the anchored position and the size delta, so the element moves and resizes with them.
    void SetAnchorMin(Vector2 anchor);
    void SetAnchorMax(Vector2 anchor);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 pivot);
    void SetSizeDelta(Vector2 sizeDelta);
    void SetSize(Vector2 size); // the size delta that gives this size in the current parent

    // The pivot's offset from the anchor reference point, in the parent's local units.
    [[nodiscard]] Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);

    [[nodiscard]] Rect LocalRect() const; // in its own space: the pivot is the origin
    [[nodiscard]] Vector2 Size() const { return LocalRect().Size(); }
    [[nodiscard]] UiFrame Frame() const { return FrameOf(Object()); }
    [[nodiscard]] Rect WorldRect() const { return Frame().Bounds(); } // screen pixels
    [[nodiscard]] std::array<Vector2, 4> WorldCorners() const { return Frame().Corners(); }
    [[nodiscard]] bool ContainsScreenPoint(Vector2 screen) const { return Frame().Contains(screen); }
    [[nodiscard]] std::optional<Vector2> ScreenToLocal(Vector2 screen) const { return Frame().ToLocal(screen); }
    [[nodiscard]] Canvas* RootCanvas() const; // the canvas that lays this element out, if any

    // Moves the Transform to where the anchored position puts the element now (the UI system, once a frame,
    // passing the parent's local rect it already has).
    void CommitLayout();
    void CommitLayout(const Rect& parentRect);

    // ---- frames of any object: the element's own, or a child's from its parent's ----
    [[nodiscard]] static UiFrame FrameOf(const SceneObject& object);
    [[nodiscard]] static UiFrame ChildFrame(const UiFrame& parent, const SceneObject& child);
    [[nodiscard]] static Rect LocalRectOf(const SceneObject& object); // the rect alone, without the map
    [[nodiscard]] static Rect ChildRect(const Rect& parentRect, const SceneObject& child);
    [[nodiscard]] static Canvas* RootCanvasOf(const SceneObject& object);

private:
    // The anchor reference point in the parent's local space, for a parent rect.
    [[nodiscard]] Vector2 AnchorReference(const Rect& parentRect) const;
    [[nodiscard]] Rect ParentRect() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    // The anchor reference the Transform's local position was last measured from. Zero at first: the
    // object's local position at the time the component is added is taken as its anchored position.
    Vector2 _appliedReference{0.0f, 0.0f};
};

} // namespace engine::ui
