#include "engine/ui/UiSystem.h"

#include "engine/core/StableSort.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/StructureVersion.h"
#include "engine/gfx/FontLibrary.h"
#include "engine/gfx/GlyphAtlas.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cassert>
#include <optional>

namespace engine::ui {

namespace {

template <class H> bool HasHandler(const SceneObject& object) {
    for (const auto& c : object.Components())
        if (c->IsActiveAndEnabled() && ComponentCast<H>(c.get())) return true;
    return false;
}

// The nearest object, from `from` up the hierarchy, with an active component that handles H.
template <class H> SceneObject* FindHandler(SceneObject* from) {
    for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent())
        if (HasHandler<H>(t->Object())) return &t->Object();
    return nullptr;
}

// Calls every active handler of H on the object. The handlers are gathered first and checked again before
// each call, since one may deactivate or destroy another (or the whole object).
template <class H, class Call> void Deliver(const Handle<SceneObject>& target, Call call) {
    SceneObject* object = target.Get();
    if (!object) return;
    std::vector<Handle<Component>> handlers;
    for (const auto& c : object->Components())
        if (c->IsActiveAndEnabled() && ComponentCast<H>(c.get())) handlers.emplace_back(c.get());
    for (const Handle<Component>& h : handlers) {
        Component* c = h.Get();
        if (c && c->IsActiveAndEnabled()) call(*ComponentCast<H>(c));
    }
}

bool Interactable(const SceneObject& object) {
    return CanvasGroup::StateOf(object).interactable;
}

template <class T> T* ActiveComponent(const SceneObject& object) {
    T* t = object.GetComponent<T>();
    return t && t->IsActiveAndEnabled() ? t : nullptr;
}

} // namespace

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

void UiSystem::Register(Canvas* canvas) {
    assert(canvas);
    for (const Registered& r : _canvases)
        if (r.canvas == canvas) return;
    _canvases.push_back({canvas, _nextSerial++});
}

void UiSystem::Unregister(Canvas* canvas) {
    std::erase_if(_canvases, [canvas](const Registered& r) { return r.canvas == canvas; });
}

void UiSystem::SortedRoots(std::vector<Canvas*>& out) const {
    out.clear();
    // _canvases is in activation order, so a stable sort keeps it among equal sort orders.
    for (const Registered& r : _canvases)
        if (r.canvas->IsRoot()) out.push_back(r.canvas);
    StableSortInPlace(out.begin(), out.end(),
                      [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    SortedRoots(roots);
    return roots;
}

void UiSystem::Collect(SceneObject& object, const UiFrame& frame, GroupState group, const Canvas& canvas,
                       std::vector<UiElement>& out) const {
    if (!object.ActiveSelf()) return;
    group = CanvasGroup::Apply(object, group);
    Image* image = ActiveComponent<Image>(object);
    Text* text = ActiveComponent<Text>(object);
    if (image || text) out.push_back({&object, image, text, &canvas, frame, group});
    for (Transform* child : object.GetTransform().Children())
        Collect(child->Object(), RectTransform::ChildFrame(frame, child->Object()), group, canvas, out);
}

void UiSystem::CollectElements(std::vector<UiElement>& out) const {
    out.clear();
    SortedRoots(_rootScratch);
    for (const Canvas* canvas : _rootScratch) {
        SceneObject& root = canvas->Object();
        const Transform* parent = root.GetTransform().Parent();
        const GroupState above = parent ? CanvasGroup::StateOf(parent->Object()) : GroupState{};
        Collect(root, canvas->Frame(), above, *canvas, out);
    }
}

// An element's frame, worked out the first time it is asked for: the hit test needs the frames only of the
// elements that could take the pointer and of their parents.
struct UiSystem::LazyFrame {
    const LazyFrame* parent{nullptr};
    const SceneObject* object{nullptr};
    mutable std::optional<UiFrame> frame;

    const UiFrame& Get() const {
        if (!frame) frame = RectTransform::ChildFrame(parent->Get(), *object);
        return *frame;
    }
};

// The topmost element taking the pointer in the subtree of an object, walking the draw order backwards:
// the later children (and everything under them) before the earlier ones, and all of them before the
// object itself. The same elements, groups and frames as CollectElements, with the first hit ending it.
SceneObject* UiSystem::HitUnder(SceneObject& object, const LazyFrame& frame, GroupState group, Vector2 screen) {
    if (!object.ActiveSelf()) return nullptr;
    group = CanvasGroup::Apply(object, group);
    const std::vector<Transform*>& children = object.GetTransform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const LazyFrame childFrame{&frame, &(*it)->Object(), std::nullopt};
        if (SceneObject* hit = HitUnder((*it)->Object(), childFrame, group, screen)) return hit;
    }
    if (!group.blocksRaycasts) return nullptr;
    const Image* image = ActiveComponent<Image>(object);
    const Text* text = ActiveComponent<Text>(object);
    const bool target = (image && image->raycastTarget) || (text && text->raycastTarget);
    return target && frame.Get().Contains(screen) ? &object : nullptr;
}

SceneObject* UiSystem::Raycast(Vector2 screen) const {
    SortedRoots(_rootScratch);
    for (auto it = _rootScratch.rbegin(); it != _rootScratch.rend(); ++it) {
        SceneObject& root = (*it)->Object();
        const Transform* parent = root.GetTransform().Parent();
        const GroupState above = parent ? CanvasGroup::StateOf(parent->Object()) : GroupState{};
        const LazyFrame rootFrame{nullptr, &root, (*it)->Frame()};
        if (SceneObject* hit = HitUnder(root, rootFrame, above, screen)) return hit;
    }
    return nullptr;
}

bool UiSystem::LayoutCommitted() {
    _rootsNow.clear();
    for (const Canvas* canvas : _rootScratch)
        _rootsNow.push_back({canvas, canvas->Frame().rect});
    const bool same =
        _everCommitted && _committedVersion == StructureVersion::Current() && _rootsNow == _committedRoots;
    if (!same) {
        _committedRoots = _rootsNow;
        _committedVersion = StructureVersion::Current(); // the walk below moves Transforms alone
        _everCommitted = true;
    }
    return same;
}

void UiSystem::CommitLayout() {
    SortedRoots(_rootScratch);
    for (Canvas* canvas : _rootScratch)
        canvas->SyncTransform();
    if (LayoutCommitted()) return;
    for (Canvas* canvas : _rootScratch) {
        // Inactive elements too: they must stand in the right place the moment they are shown.
        struct Walk {
            static void Under(const SceneObject& object, const Rect& rect) {
                for (Transform* child : object.GetTransform().Children()) {
                    SceneObject& o = child->Object();
                    if (auto* rt = o.GetComponent<RectTransform>()) rt->CommitLayout(rect);
                    Under(o, RectTransform::ChildRect(rect, o));
                }
            }
        };
        Walk::Under(canvas->Object(), canvas->Frame().rect);
    }
}

void UiSystem::ResetPointer() {
    _hovered.clear();
    _pressing = false;
    _pressed.Reset(), _pressUp.Reset(), _pressClick.Reset(), _pressDrag.Reset();
}

void UiSystem::Update(const Input& input) {
    if (_canvases.empty() && _hovered.empty() && !_pressing) return; // no UI: nothing to do
    CommitLayout();

    PointerEventData data;
    data.position = input.PointerPosition();
    data.delta = input.PointerDelta();
    _hit = Raycast(data.position);
    UpdateHover(data);

    const bool down = input.GetMouseButtonDown(MouseButton::Left);
    const bool up = input.GetMouseButtonUp(MouseButton::Left);
    const bool held = input.GetMouseButton(MouseButton::Left);
    if (down && up && held) { // let go and pressed again between two frames
        Release(data);
        Press(data);
        return;
    }
    if (down) Press(data);
    if (_pressing && held && !down && data.delta != Vector2(0.0f)) Drag(data);
    if (up) Release(data);
    _hit.Reset();
}

PointerEventData& UiSystem::Fresh(PointerEventData& data) const {
    // Re-read before every call: an earlier handler may have destroyed either object.
    data.hit = _hit.Get();
    data.pressed = _pressed.Get();
    data.pressPosition = _pressPosition;
    return data;
}

void UiSystem::UpdateHover(PointerEventData& data) {
    _hoverScratch.clear();
    SceneObject* hit = _hit.Get();
    for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent())
        _hoverScratch.emplace_back(&t->Object());
    if (_hoverScratch == _hovered) return; // the common case: nothing entered or left
    // Copies: a handler may reset the pointer state while we walk the paths.
    const std::vector<Handle<SceneObject>> before = _hovered, now = _hoverScratch;
    _hovered = now; // a handler asking what is hovered sees the new state
    const auto on = [](const std::vector<Handle<SceneObject>>& path, const Handle<SceneObject>& h) {
        return std::find(path.begin(), path.end(), h) != path.end();
    };
    // The old path leaves from its deepest element up to where it meets the new one; then the new path
    // joins, deepest first, up to the same place.
    for (const Handle<SceneObject>& h : before) {
        if (on(now, h)) break;
        Deliver<IPointerExitHandler>(h, [&](IPointerExitHandler& x) { x.OnPointerExit(Fresh(data)); });
    }
    for (const Handle<SceneObject>& h : now) {
        if (on(before, h)) break;
        Deliver<IPointerEnterHandler>(h, [&](IPointerEnterHandler& x) { x.OnPointerEnter(Fresh(data)); });
    }
}

void UiSystem::Press(PointerEventData& data) {
    _pressing = true;
    _pressPosition = data.position;
    _pressed = _hit;
    _pressUp.Reset(), _pressClick.Reset(), _pressDrag.Reset();
    SceneObject* hit = _hit.Get();
    if (!hit) return;
    // Elements in a non-interactable group are not pressed at all: no down, up, click or drag.
    const auto reachable = [](SceneObject* handler) { return handler && Interactable(*handler) ? handler : nullptr; };
    const Handle<SceneObject> downTarget = reachable(FindHandler<IPointerDownHandler>(hit));
    _pressUp = reachable(FindHandler<IPointerUpHandler>(hit));
    _pressClick = reachable(FindHandler<IPointerClickHandler>(hit));
    _pressDrag = reachable(FindHandler<IPointerDragHandler>(hit));
    Deliver<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& x) { x.OnPointerDown(Fresh(data)); });
}

void UiSystem::Drag(PointerEventData& data) {
    SceneObject* target = _pressDrag.Get();
    if (!target || !Interactable(*target)) return;
    Deliver<IPointerDragHandler>(_pressDrag, [&](IPointerDragHandler& x) { x.OnPointerDrag(Fresh(data)); });
}

void UiSystem::Release(PointerEventData& data) {
    if (!_pressing) return;
    _pressing = false;
    const Handle<SceneObject> up = _pressUp, click = _pressClick;
    // Up closes every press that reached a handler, wherever the pointer is now.
    Deliver<IPointerUpHandler>(up, [&](IPointerUpHandler& x) { x.OnPointerUp(Fresh(data)); });
    SceneObject* clickNow = FindHandler<IPointerClickHandler>(_hit.Get());
    if (clickNow && click.Get() == clickNow && Interactable(*clickNow))
        Deliver<IPointerClickHandler>(click, [&](IPointerClickHandler& x) { x.OnPointerClick(Fresh(data)); });
    _pressed.Reset(), _pressUp.Reset(), _pressClick.Reset(), _pressDrag.Reset();
}

LaidOutText UiSystem::LayoutText(std::string_view utf8, const TextStyle& style) {
    return GetTextLayout().Layout(utf8, style);
}

void UiSystem::SetTextLayout(TextLayout* layout) {
    _layout = layout;
}

TextLayout& UiSystem::GetTextLayout() {
    if (_layout) return *_layout;
    if (!_ownLayout) {
        _fonts = std::make_unique<FontLibrary>();
        _atlas = std::make_unique<GlyphAtlas>(*_fonts);
        _ownLayout = std::make_unique<TextLayout>(*_fonts, *_atlas);
    }
    return *_ownLayout;
}

} // namespace engine::ui
