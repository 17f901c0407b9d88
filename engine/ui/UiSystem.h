#pragma once
// The UI's frame service (Engine::Ui()). Once a frame, at the start of the update phase, it
//   1. commits the layout: every canvas takes the screen's pose and every element's Transform catches up
//      with its anchored position (RectTransform.h); while neither the canvases' rects nor the hierarchy
//      changed (StructureVersion.h) since the last commit, every element already stands where it belongs
//      and the walk is skipped;
//   2. finds the topmost element under the pointer that takes rays, and delivers pointer enter, exit,
//      down, up, click and drag for the left mouse button (PointerEvents.h).
// Draw order, which is also the order the pointer sees from the top: root canvases by sort order (equal
// orders in the order they were activated), then each canvas's hierarchy depth first, later children on
// top of earlier ones and of their parent. An element takes the pointer when it is an active image or
// text with raycastTarget, every group above it blocks rays, and the point lies on its rect.
//
// It also lays text out for Text components, through a TextLayout the renderer shares (so glyphs land in
// the atlas it uploads) or one of its own made on first use.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/gfx/TextLayout.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Input;
class SceneObject;
class FontLibrary;
class GlyphAtlas;
} // namespace engine

namespace engine::ui {

class Canvas;
class Image;
class Text;

// One graphic to draw, in draw order.
struct UiElement {
    SceneObject* object{nullptr};
    Image* image{nullptr};         // the active image of the object, if any
    Text* text{nullptr};           // the active text of the object, if any
    const Canvas* canvas{nullptr}; // the root canvas it belongs to
    UiFrame frame;                 // where it is on the screen
    GroupState group;              // what its groups add up to (alpha, flags)
};

class UiSystem final {
public:
    UiSystem();
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void Update(const Input& input); // the frame loop, at the start of the update phase

    // ---- canvases (a Canvas registers itself while it is active and enabled) ----
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    [[nodiscard]] std::vector<Canvas*> RootCanvases() const; // in draw order, bottom first

    // ---- queries ----
    // Every active graphic of the root canvases, in draw order (bottom first); clears `out` first.
    void CollectElements(std::vector<UiElement>& out) const;
    // The topmost element taking the pointer at a screen point, or null.
    [[nodiscard]] SceneObject* Raycast(Vector2 screen) const;
    [[nodiscard]] SceneObject* Hovered() const { return _hovered.empty() ? nullptr : _hovered.front().Get(); }
    [[nodiscard]] bool PointerOverUi() const { return Hovered() != nullptr; } // as of this frame's update
    void CommitLayout(); // step 1 alone, for code that reads Transforms right after a layout change
    void ResetPointer(); // forget hover and press without sending events

    // ---- text ----
    [[nodiscard]] LaidOutText LayoutText(std::string_view utf8, const TextStyle& style);
    void SetTextLayout(TextLayout* layout); // null: go back to the system's own
    [[nodiscard]] TextLayout& GetTextLayout();
    [[nodiscard]] const std::string& Language() const { return _language; } // texts with no language of their own
    void SetLanguage(std::string language) { _language = std::move(language); }

    // ---- size ----
    // A further scale of the canvases that follow it (Canvas::followsUiScale), over the screen's: the
    // player's interface size. 1 unless set; a value of 0 or less is taken as 1.
    [[nodiscard]] float Scale() const { return _scale; }
    void SetScale(float scale) { _scale = scale > 0.0f ? scale : 1.0f; }

private:
    struct Registered {
        Canvas* canvas;
        std::uint64_t serial; // activation order, the tie-break of equal sort orders
    };

    struct CommittedRoot {
        const Canvas* canvas;
        Rect rect;
        friend bool operator==(const CommittedRoot&, const CommittedRoot&) = default;
    };
    struct LazyFrame;

    void SortedRoots(std::vector<Canvas*>& out) const;
    [[nodiscard]] bool LayoutCommitted(); // the roots and the structure stand as at the last commit
    [[nodiscard]] static SceneObject* HitUnder(SceneObject& object, const LazyFrame& frame, GroupState group,
                                               Vector2 screen);
    void Collect(SceneObject& object, const UiFrame& frame, GroupState group, const Canvas& canvas,
                 std::vector<UiElement>& out) const;
    void UpdateHover(PointerEventData& data);
    void Press(PointerEventData& data);
    void Drag(PointerEventData& data);
    void Release(PointerEventData& data);
    PointerEventData& Fresh(PointerEventData& data) const; // hit and pressed as they stand now

    float _scale{1.0f};
    std::vector<Registered> _canvases;
    std::uint64_t _nextSerial{0};
    mutable std::vector<Canvas*> _rootScratch;  // reused every frame
    std::vector<CommittedRoot> _committedRoots; // the roots as the last layout commit saw them
    std::vector<CommittedRoot> _rootsNow;       // reused every frame
    std::uint64_t _committedVersion{0};         // StructureVersion at the last commit
    bool _everCommitted{false};

    std::vector<Handle<SceneObject>> _hovered; // the element under the pointer and its ancestors, deepest first
    std::vector<Handle<SceneObject>> _hoverScratch;
    Handle<SceneObject> _hit; // the element under the pointer, during Update
    bool _pressing{false};    // the left button went down and has not gone up yet
    Vector2 _pressPosition{0, 0};
    Handle<SceneObject> _pressed;    // the element the press began on
    Handle<SceneObject> _pressUp;    // where up goes (null when the press reached no handler)
    Handle<SceneObject> _pressClick; // the click handler above the element pressed
    Handle<SceneObject> _pressDrag;  // where drags go

    std::unique_ptr<FontLibrary> _fonts; // the system's own text layout, made on first use
    std::unique_ptr<GlyphAtlas> _atlas;
    std::unique_ptr<TextLayout> _ownLayout;
    TextLayout* _layout{nullptr}; // the one in use
    std::string _language{"en"};
};

} // namespace engine::ui
