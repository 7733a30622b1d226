#pragma once
// A UI element placed one way on landscape windows and another on portrait ones (taller than wide). The
// placement it has when it first lays out is the landscape one; the portrait one is given. It follows
// the window when it is turned or resized. Only anchors, pivot and anchoredPosition change, so scale
// and move tweens on the object keep working.
#include "platform/core/Application.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"
#include "platform/ui/RectTransform.h"

class OrientationLayout : public Behaviour {
public:
    OrientationLayout() { SetCallbacks(kLateUpdate); }

    struct Placement {
        Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
        Vector2 anchoredPosition, sizeDelta{100.0f, 100.0f};
    };
    Placement portrait;

    // Portrait at this anchor and position, keeping the element's own size and pivot.
    void SetPortrait(const Vector2& anchor, const Vector2& position);

    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();

    static bool IsPortrait() { return Screen::height > Screen::width; }

private:
    bool recorded_ = false;
    Placement landscape_;
    int applied_ = -1;  // 0 landscape, 1 portrait, -1 not yet
};
