/*
 * Maps a value to anchor positions along one axis, and pointer positions back to a value. Pointer
 * input passes through SetFromPointer, SetNormalizedValue and SetValue into Set, which clamps,
 * stores, moves the fill and handle and only then notifies, so a listener finds the visuals
 * already up to date.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/GameObject.h"

float Slider::Clamp(float v) const {
    // Sorted, so a range given backwards, such as minValue 10 and maxValue 0, still clamps between
    // 0 and 10.
    float lo = Mathf::Min(minValue, maxValue), hi = Mathf::Max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = Mathf::Round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    // Read through value(), which clamps to the present range. If 8 is stored and maxValue drops
    // to 5, setting 9 compares 5 with 5 and does not notify.
    float before = value();
    value_ = Clamp(v);
    UpdateVisuals();
    if (notify && value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue, maxValue)) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Mathf::Lerp(minValue, maxValue, t));
}

void Slider::UpdateVisuals() {
    const float nv = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 mn = fill->anchorMin, mx = fill->anchorMax;
        // Only the anchors along the axis change. Reversed at 0.25, the fill spans 0.75 to 1.
        mn[a] = reversed() ? 1.0f - nv : 0.0f;
        mx[a] = reversed() ? 1.0f : nv;
        fill->anchorMin = mn;
        fill->anchorMax = mx;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 mn = handle->anchorMin, mx = handle->anchorMax;
        mn[a] = mx[a] = reversed() ? 1.0f - nv : nv;
        handle->anchorMin = mn;
        handle->anchorMax = mx;
    }
}

Rect Slider::DragArea() const {
    for (RectTransform* r : {handleRect.get(), fillRect.get()}) {
        if (!r) continue;
        if (Transform* p = r->transform()->parent())
            if (auto* area = p->gameObject()->GetComponent<RectTransform>()) return area->GetWorldRect();
    }
    if (auto* own = GetComponent<RectTransform>()) return own->GetWorldRect();
    return Rect();
}

void Slider::SetFromPointer(const Vector2& screen) {
    Rect area = DragArea();
    const int a = axis();
    float lo = area.min()[a], len = area.size()[a];
    if (len <= 0) return;
    // With an area starting at 100 and 200 long, a pointer at 160 and an offset of 10 give (160 -
    // 10 - 100) / 200 = 0.25.
    float t = Mathf::Clamp01((screen[a] - dragOffset_ - lo) / len);
    SetNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    dragOffset_ = 0.0f;
    // Grabbing the handle keeps it under the finger; pressing elsewhere jumps the value there.
    if (RectTransform* h = handleRect.get()) {
        Rect hr = h->GetWorldRect();
        if (hr.Contains(e.position)) {
            // Kept for the whole drag; without it the handle's centre would jump to the pointer on
            // the first move.
            dragOffset_ = e.position[axis()] - hr.center()[axis()];
            return;
        }
    }
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    // No press is counted when the down was refused or OnDisable cancelled it, and a drag left
    // over from such a press must not move the value.
    if (!IsInteractable() || presses_ == 0) return;
    SetFromPointer(e.position);
}
