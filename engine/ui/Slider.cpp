/*
 * Keeps one clamped value in step with its visuals and with the pointer. Each change of the value
 * passes through Set, which stores it, moves the rects' anchors and only then raises the event, so
 * a handler already sees the new state. Presses and drags become a fraction of the slide area's
 * width first.
 */
#include "engine/ui/Slider.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Slider::SetMinValue(float value) {
    _minValue = value;
    Set(_value, true);
}

void Slider::SetMaxValue(float value) {
    _maxValue = value;
    // The ends change one at a time: taking 0..1 with value 0 to 5..10, minimum first, clamps to 1
    // and then 5, raising two events; maximum first raises one.
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    Set(_value, true);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::Clamped(float value) const {
    // A reversed range still clamps between its two ends.
    const float lo = std::min(_minValue, _maxValue), hi = std::max(_minValue, _maxValue);
    // NaN would pass through clamp and differ from itself, so Set would report a change every
    // time.
    float v = std::isnan(value) ? lo : std::clamp(value, lo, hi);
    if (_wholeNumbers) {
        const float first = std::ceil(lo), last = std::floor(hi);
        // In 0.5..3.5, 3.5 rounds to 4 and is brought back to 3.
        v = first <= last ? std::clamp(std::round(v), first, last) : std::round(v); // no whole number inside
    }
    return v;
}

void Slider::Set(float value, bool notify) {
    const float v = Clamped(value);
    const bool changed = v != _value;
    _value = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Raise(v);
}

float Slider::NormalizedValue() const {
    if (_maxValue == _minValue) return 0.0f;
    // A reversed range works too: from 10 to 0, value 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(_minValue + (_maxValue - _minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

bool Slider::IsInteractable() const {
    return interactable && CanvasGroup::StateOf(Object()).interactable;
}

void Slider::OnCreate() {
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    if (fillRect) fillRect->SetAnchors({0.0f, fillRect->AnchorMin().y}, {n, fillRect->AnchorMax().y});
    if (handleRect) handleRect->SetAnchors({n, handleRect->AnchorMin().y}, {n, handleRect->AnchorMax().y});
}

const SceneObject* Slider::SlideArea() const {
    // Must be the parent whose width the anchors are fractions of, or the handle would drift from
    // the pointer.
    for (const RectTransform* r : {handleRect, fillRect})
        if (r && r->GetTransform().Parent()) return &r->GetTransform().Parent()->Object();
    return &Object();
}

void Slider::OnPointerDown(const PointerEventData& data) {
    if (!IsInteractable()) return;
    _grabOffset = 0.0f;
    if (handleRect) {
        const UiFrame handle = handleRect->Frame();
        if (handle.Contains(data.position)) {
            // Measured in the slide area's space, where the value is read.
            const UiFrame area = RectTransform::FrameOf(*SlideArea());
            const auto grab = area.ToLocal(data.position);
            const auto centre = area.ToLocal(handle.ToScreen(handle.rect.Center()));
            // Grabbed 6 right of a centre at 0 in an area from -100 to 100, MoveTo gets (6 - 6 +
            // 100) / 200 = 0.5 and the value stays.
            if (grab && centre) _grabOffset = grab->x - centre->x;
        }
    }
    MoveTo(data.position);
}

void Slider::OnPointerDrag(const PointerEventData& data) {
    if (IsInteractable()) MoveTo(data.position);
}

void Slider::MoveTo(Vector2 screen) {
    const UiFrame area = RectTransform::FrameOf(*SlideArea());
    const auto local = area.ToLocal(screen);
    if (!local || area.rect.Width() <= 0.0f) return;
    SetNormalizedValue((local->x - _grabOffset - area.rect.min.x) / area.rect.Width());
}

} // namespace engine::ui
