/*
 * Switches a RectTransform between two stored placements as the window turns. Apply takes the
 * landscape one from the element itself on its first run and afterwards writes only when the
 * orientation has changed.
 */
#include "scenes/OrientationLayout.h"

#include "platform/core/Core.h"

namespace {
OrientationLayout::Placement Read(const RectTransform& rt) {
    return {rt.anchorMin, rt.anchorMax, rt.pivot, rt.anchoredPosition, rt.sizeDelta};
}
void Write(RectTransform& rt, const OrientationLayout::Placement& p) {
    rt.anchorMin = p.anchorMin;
    rt.anchorMax = p.anchorMax;
    rt.pivot = p.pivot;
    rt.anchoredPosition = p.anchoredPosition;
    rt.sizeDelta = p.sizeDelta;
}
}  // namespace

void OrientationLayout::SetPortrait(const Vector2& anchor, const Vector2& position) {
    auto* rt = GetComponent<RectTransform>();
    portrait.anchorMin = portrait.anchorMax = anchor;
    portrait.pivot = rt ? rt->pivot : Vector2(0.5f, 0.5f);
    portrait.sizeDelta = rt ? rt->sizeDelta : Vector2(100.0f, 100.0f);
    portrait.anchoredPosition = position;
}

void OrientationLayout::Apply() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    // Must come before the first Write, which may already replace these values with the portrait
    // ones.
    if (!recorded_) {
        landscape_ = Read(*rt);
        recorded_ = true;
    }
    const int want = IsPortrait() ? 1 : 0;
    if (want == applied_) return;
    Write(*rt, want ? portrait : landscape_);
    applied_ = want;
}
