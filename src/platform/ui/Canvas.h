#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"
#include "platform/ui/UILayout.h"

// Root of a UI tree drawn over the 3D view. Its rect is the whole screen; child lengths are canvas units
// that the scale factor turns into pixels. Canvases draw in sortingOrder (higher on top), ties in the order
// they were enabled. A canvas below another canvas is part of the outer one.
class Canvas : public Behaviour {
public:
    // Expand: the whole reference rect fits in the screen at the largest scale that allows it, and the
    // canvas grows past it along the longer side (a portrait window gets the reference width and a tall
    // canvas; a wide one the reference height and a wide canvas), so nothing laid out inside the
    // reference rect falls off any window shape.
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, Expand };

    Canvas() { SetCallbacks(0); }
    ~Canvas() override;

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920.0f, 1080.0f};  // pixels the layout was designed for
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height, between blends (logarithmically)
    float scaleFactor = 1.0f;         // screen pixels per canvas unit with ConstantPixelSize
    int sortingOrder = 0;

    // Screen pixels per canvas unit at the current Screen size.
    float GetScaleFactor() const;
    UILayout RootLayout() const;
    bool isRootCanvas() const;

    // Enabled canvases in the order they were enabled.
    static const std::vector<Canvas*>& Active() { return active_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<Canvas*> active_;
};
