#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"
#include "platform/ui/UILayout.h"

// Placement of a UI object inside its parent's rect. Sits beside the object's Transform: the Transform's
// localPosition (x, y) adds to anchoredPosition and its localScale (x, y) scales the element and its
// children about the pivot, so move, scale and punch tweens work on UI objects unchanged.
//
// All lengths are canvas units (reference-resolution pixels); the canvas scale turns them into screen
// pixels. Anchors and pivot are fractions of the parent's rect (0, 0) bottom-left .. (1, 1) top-right.
class RectTransform : public Behaviour {
public:
    RectTransform() { SetCallbacks(0); }

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;           // pivot's offset from the anchor reference point, canvas units
    Vector2 sizeDelta{100.0f, 100.0f};  // size minus the anchors' span, canvas units

    // Both anchors at one point with this size and position (the usual fixed-size element).
    void SetAnchoredRect(const Vector2& anchor, const Vector2& position, const Vector2& size);
    // Stretch to the parent's rect with these insets (left, bottom, right, top), canvas units.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // Rect in screen pixels, origin bottom-left, computed through the parent chain and the canvas scale.
    Rect GetWorldRect() const;
    // The element's own rect in canvas units relative to its pivot.
    Rect rect() const { return GetLayout().localRect; }
    UILayout GetLayout() const;
    // This element placed inside a parent's layout.
    UILayout ComputeLayout(const UILayout& parent) const;
};
