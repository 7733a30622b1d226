/*
 * Turns pointer calls into button events; a press counts only when the base call raised presses_.
 */
#include "platform/ui/Button.h"

void Button::OnPointerDown(const PointerEventData& e) {
    // Taken before the base call, for comparison after it.
    int before = presses_;
    Selectable::OnPointerDown(e);
    if (presses_ > before) onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEventData& e) {
    if (presses_ == 0) return;  // the press was cancelled already, or never taken
    Selectable::OnPointerUp(e);
    onPointerUp.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}
