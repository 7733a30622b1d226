/*
 * Counts the pointers over and pressing a control, decides whether it may react, and writes the
 * matching tint to its target graphic. The pointer callbacks change the counts, Internal_ApplyTint
 * reads them, and OnDisable zeroes them so that a control hidden while held does not come back
 * pressed.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

RectTransform* Selectable::rectTransform() const {
    return GetComponent<RectTransform>();
}

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (Transform* t = transform(); t; t = t->parent()) {
        bool stop = false;
        for (auto* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            // The other groups on this object are still checked; only the objects above it are
            // skipped.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) ++presses_;
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // An up can arrive for a down that was refused or already cleared by OnDisable, so the count
    // stops at zero.
    if (presses_ > 0) --presses_;
}

void Selectable::OnDisable() {
    hovers_ = 0;
    if (presses_ > 0) {
        // Zeroed before the hook runs, so isPressed() is already false inside it.
        presses_ = 0;
        OnPressCancelled();
    }
    if (Graphic* g = ResolveTarget()) g->stateTint = Color::white;
}

Graphic* Selectable::ResolveTarget() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::Internal_ApplyTint(bool groupsAllow) {
    Graphic* g = ResolveTarget();
    if (!g) return;
    if (transition != Transition::ColorTint) {
        g->stateTint = Color::white;
        return;
    }
    Color c;
    if (!interactable || !groupsAllow)
        c = colors.disabledColor;
    else if (presses_ > 0)
        c = colors.pressedColor;
    else if (hovers_ > 0)
        c = colors.highlightedColor;
    else
        c = colors.normalColor;
    g->stateTint = c * colors.colorMultiplier;
}
