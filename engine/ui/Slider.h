#pragma once
// A horizontal slider from minValue (left) to maxValue (right). Setting the value clamps it to the range
// (and rounds it with wholeNumbers) and raises onValueChanged when it changed. While interactable, a press
// on the slider moves the value to the pointer and dragging moves it along; a press on the handle keeps
// the handle's offset under the pointer, so it does not jump. The fill rect stretches from the left to the
// value and the handle rect is anchored at the value, both inside their parent, the slide area.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class RectTransform;

class Slider final : public Component, public IPointerDownHandler, public IPointerDragHandler {
public:
    bool interactable{true};
    RectTransform* fillRect{nullptr};   // stretched from the left edge to the value
    RectTransform* handleRect{nullptr}; // anchored at the value
    Event<float> onValueChanged;

    [[nodiscard]] float MinValue() const { return _minValue; }
    [[nodiscard]] float MaxValue() const { return _maxValue; }
    [[nodiscard]] bool WholeNumbers() const { return _wholeNumbers; }
    void SetMinValue(float value); // the value is clamped again (and reported if it moved)
    void SetMaxValue(float value);
    void SetWholeNumbers(bool whole);

    [[nodiscard]] float Value() const { return _value; }
    void SetValue(float value); // raises onValueChanged when the value changed
    void SetValueWithoutNotify(float value);
    [[nodiscard]] float NormalizedValue() const; // 0 at min, 1 at max (0 for an empty range)
    void SetNormalizedValue(float normalized);

    [[nodiscard]] bool IsInteractable() const; // its flag and the groups above it

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerDrag(const PointerEventData& data) override;

protected:
    void OnCreate() override;

private:
    void Set(float value, bool notify);
    [[nodiscard]] float Clamped(float value) const;
    void UpdateVisuals();
    void MoveTo(Vector2 screen); // the value under a screen point, less the grab offset
    [[nodiscard]] const SceneObject* SlideArea() const;

    float _minValue{0.0f};
    float _maxValue{1.0f};
    bool _wholeNumbers{false};
    float _value{0.0f};
    float _grabOffset{0.0f}; // local x from the handle's centre to where it was grabbed
};

} // namespace engine::ui
