#pragma once
#include "platform/core/AlphaTarget.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/UILayout.h"

class RectTransform;

// Something the UI draws in its object's rect, and that taps can hit.
class Graphic : public Behaviour, public IAlphaTarget {
public:
    Graphic() { SetCallbacks(0); }

    Color color = Color::white;
    bool raycastTarget = true;  // taps on this graphic's rect stop here
    // Multiplier a button or slider sets for its hover/press/disabled look; not a scene setting.
    Color stateTint = Color::white;

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float a) override { color.a = a; }

    RectTransform* rectTransform() const;

    // Appends this graphic's triangles for the given placement. `tint` multiplies the colour (canvas
    // group alpha, state tint).
    virtual void Populate(DrawList2D& out, const UILayout& layout, const Color& tint) = 0;
};
