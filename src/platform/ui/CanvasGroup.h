#pragma once
#include "platform/core/AlphaTarget.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Mathf.h"

// Fades, disables or hides from taps a whole UI subtree. Nested groups multiply alpha and AND the flags,
// up to a group with ignoreParentGroups. Alpha does not affect taps: an invisible group that still
// blocksRaycasts catches them (set blocksRaycasts false to let taps through).
class CanvasGroup : public Behaviour, public IAlphaTarget {
public:
    CanvasGroup() { SetCallbacks(0); }

    float alpha = 1.0f;          // 0..1, multiplies every graphic below
    bool interactable = true;    // buttons and sliders below respond
    bool blocksRaycasts = true;  // graphics below can be hit at all
    bool ignoreParentGroups = false;

    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = Mathf::Clamp01(a); }
};
