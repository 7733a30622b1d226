/*
 * Turns anchors, pivot, offset and size into a placement: a screen offset, a scale and a local
 * rect around the pivot. ComputeLayout does one step, from a parent's layout to this element's;
 * GetLayout collects the rects up to the nearest enabled root canvas and applies that step from
 * the top down. The result is not cached, so each query walks the parents again.
 */
#include "platform/ui/RectTransform.h"

#include <vector>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

void RectTransform::SetAnchoredRect(const Vector2& anchor, const Vector2& position, const Vector2& size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = Vector2(0, 0);
    anchorMax = Vector2(1, 1);
    pivot = Vector2(0.5f, 0.5f);
    sizeDelta = Vector2(-(left + right), -(bottom + top));
    // Uneven insets move the centre by half their difference: left 10 and right 30 make the rect
    // 40 narrower and shift it by -10.
    anchoredPosition = Vector2((left - right) * 0.5f, (bottom - top) * 0.5f);
}

UILayout RectTransform::ComputeLayout(const UILayout& parent) const {
    const Rect& pr = parent.localRect;
    Vector2 aMin = pr.position() + anchorMin * pr.size();
    Vector2 aMax = pr.position() + anchorMax * pr.size();
    Vector2 span = aMax - aMin;
    Vector2 size = span + sizeDelta;
    const Transform* t = transform();
    Vector2 extra = t ? Vector2(t->localPosition.x, t->localPosition.y) : Vector2::zero;
    Vector2 s = t ? Vector2(t->localScale.x, t->localScale.y) : Vector2::one;
    Vector2 pivotPos = aMin + span * pivot + anchoredPosition + extra;

    UILayout out;
    out.offset = parent.ToScreen(pivotPos);
    out.scale = parent.scale * s;
    // The pivot is the local origin, so scale acts about it: size 100 with pivot 0.5 spans -50 to
    // 50.
    out.localRect = Rect(-size * pivot, size);
    return out;
}

UILayout RectTransform::GetLayout() const {
    // Chain of placements from the root canvas down to this element.
    std::vector<const RectTransform*> chain;
    UILayout root;
    // Stays in use when the walk meets no enabled root canvas.
    root.localRect = Rect(0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    for (Transform* t = transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (auto* c = go->GetComponent<Canvas>(); c && c->enabled() && c->isRootCanvas()) {
            root = c->RootLayout();
            // Stops before the canvas object's own RectTransform is added, since RootLayout
            // already stands for it.
            break;
        }
        if (auto* r = go->GetComponent<RectTransform>()) chain.push_back(r);
    }
    UILayout l = root;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) l = (*it)->ComputeLayout(l);
    return l;
}

Rect RectTransform::GetWorldRect() const {
    return GetLayout().screenRect();
}
