#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"

class RectTransform;

// Base of the UI controls that react to pointers (buttons, sliders, toggles): interactable flag, colour
// tint of a target graphic by state, and the pointer callbacks the UI module sends.
class Selectable : public Behaviour {
public:
    enum class Transition { None, ColorTint };
    struct ColorBlock {
        Color normalColor = Color::white;
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1.0f;
    };

    Selectable() { SetCallbacks(0); }

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // none: the graphic on this object

    // Interactable, active and enabled, and allowed by every canvas group above it.
    bool IsInteractable() const;
    bool isPointerInside() const { return hovers_ > 0; }
    bool isPressed() const { return presses_ > 0; }
    RectTransform* rectTransform() const;

    // Sent by the UI module. Down/up pair per pointer; Click when a pointer goes up over the control it
    // went down on; Drag while a pointer that went down on it moves.
    virtual void OnPointerEnter(const PointerEventData&) { ++hovers_; }
    virtual void OnPointerExit(const PointerEventData&) { hovers_ = hovers_ > 0 ? hovers_ - 1 : 0; }
    virtual void OnPointerDown(const PointerEventData&);
    virtual void OnPointerUp(const PointerEventData&);
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}

    // Sets the target graphic's state tint; `groupsAllow` is the canvas groups' verdict from the draw walk.
    void Internal_ApplyTint(bool groupsAllow);

    void OnDisable() override;

protected:
    // A press ends without a pointer going up (the control was disabled or hidden while held).
    virtual void OnPressCancelled() {}
    Graphic* ResolveTarget() const;
    int hovers_ = 0;
    int presses_ = 0;
};
