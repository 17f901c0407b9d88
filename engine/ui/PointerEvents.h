#pragma once
// What the UI system tells elements about the pointer (the left mouse button), and the interfaces a
// component implements to hear it. A component may implement any of them beside engine::Component.
//
//   enter / exit  the pointer came over / left the element or any of its children: every object on the
//                 path from the topmost element under the pointer up to the root hears enter when it joins
//                 that path and exit when it leaves it, so moving between a button's children is no exit
//   down          the button went down over the element; goes to the nearest object up the hierarchy
//                 from the element that handles it
//   up            the button went up after a down; goes to the nearest handler above the element the press
//                 began on, wherever the pointer is now
//   click         down and up over the same element: the nearest click handler above the element under
//                 the pointer at release is the one above the element pressed
//   drag          the pointer moved while the button is held after a down; to the nearest drag handler
//                 above the element pressed
// Down, up, click and drag reach only handlers whose groups are interactable; enter and exit reach all.
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

struct PointerEventData {
    Vector2 position{0, 0};        // screen pixels, origin bottom left
    Vector2 delta{0, 0};           // movement since the last frame
    Vector2 pressPosition{0, 0};   // where the button went down
    SceneObject* hit{nullptr};     // the topmost element under the pointer (valid during the call)
    SceneObject* pressed{nullptr}; // the element the press began on (valid during the call)
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IPointerDragHandler {
public:
    virtual ~IPointerDragHandler() = default;
    virtual void OnPointerDrag(const PointerEventData& data) = 0;
};

} // namespace engine::ui
