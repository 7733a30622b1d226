#pragma once
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

// A value in [minValue, maxValue] shown by a fill rect and a handle, set by code or by dragging.
// The fill and handle are placed by their anchors along the slider's axis, so they should be children of
// rects spanning the slide area (the handle's parent is the area a drag maps onto).
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UIEvent<float> onValueChanged;

    // Always within the range (and whole when wholeNumbers), even after the range changes.
    float value() const { return Clamp(value_); }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    // Places the fill and handle for the current value.
    void UpdateVisuals();

    void OnEnable() override { UpdateVisuals(); }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

private:
    float Clamp(float v) const;
    int axis() const {
        return (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    }
    bool reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }
    Rect DragArea() const;
    void SetFromPointer(const Vector2& screen);
    void Set(float v, bool notify);

    float value_ = 0.0f;
    float dragOffset_ = 0.0f;  // pixels along the axis between the pointer and the handle centre
};
