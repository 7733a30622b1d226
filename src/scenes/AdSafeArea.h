#pragma once
// Keeps a screen's panel clear of the banners the screen shows: the medium rectangle and the strip the
// top banners take. The ads are sized in dp and the canvas in reference pixels, so how much of the screen
// they take changes with the window's shape; each frame the panel is centred in the roomiest free part
// of the screen beside the ads and shrunk (never grown) to fit it.
#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

class AdSafeArea : public Behaviour {
public:
    AdSafeArea() { SetCallbacks(kLateUpdate); }

    bool avoidBanner = true;  // keep out of the top banners' strip as well
    bool avoidMedium = true;  // false on screens that never show the medium rectangle
    float gapDp = 10.0f;      // dp between the panel and an ad or the screen's edge
    float minScale = 0.3f;    // the panel never shrinks below this, however little room is left

    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }
    // Places the object's RectTransform (its sizeDelta is the designed size) inside its parent's rect.
    void Fit();

    // Where the banners sit, screen pixels from the bottom-left: the ad manager's live views when it has
    // them, else the place and size the manager gives them.
    static Rect MediumRectangleRect();
    // The whole width of the screen down to the lower edge of the taller top banner (the standard or the
    // full-width adaptive one).
    static Rect TopStrip();
    // Screen pixels per dp the ads are drawn at.
    static float PixelsPerDp();

    struct Placement {
        Rect region;  // screen pixels the panel is centred in
        float scale;  // of the designed size, at most 1
    };
    // The free part of `screen` beside `medium` (and clear of the full-width strip `banner` lies in, when
    // given) where a panel of `designPx` pixels fits largest, `gapPx` clear of the ads and the edges.
    static Placement Place(const Rect& screen, const Rect& medium, const Rect* banner,
                           const Vector2& designPx, float gapPx);
};
