/*
 * Keeps the list of enabled canvases and works out how many screen pixels one canvas unit covers.
 * RootLayout divides the screen size by that scale, so the root rect in canvas units spans the
 * whole screen.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"

Canvas::~Canvas() {
    std::erase(active_, this);
}

void Canvas::OnEnable() {
    // The search keeps a canvas from being listed twice.
    if (std::find(active_.begin(), active_.end(), this) == active_.end()) active_.push_back(this);
}

void Canvas::OnDisable() {
    std::erase(active_, this);
}

float Canvas::GetScaleFactor() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || Screen::width <= 0 || Screen::height <= 0)
        return 1.0f;
    if (uiScaleMode == ScaleMode::Expand)
        return std::min(Screen::width / referenceResolution.x, Screen::height / referenceResolution.y);
    // Blending in log space keeps a screen twice as wide and half as tall at scale 1 with match 0.5.
    float logW = std::log2(Screen::width / referenceResolution.x);
    // With a 1920 by 1080 reference, a 3840 by 1080 screen gives logs 1 and 0, and match 0.5 gives
    // 2^0.5, about 1.41.
    float logH = std::log2(Screen::height / referenceResolution.y);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    return std::exp2(Mathf::LerpUnclamped(logW, logH, m));
}

UILayout Canvas::RootLayout() const {
    float k = GetScaleFactor();
    // RootLayout divides by k, and scaleFactor may be set to zero.
    if (k <= 0) k = 1.0f;
    UILayout l;
    l.offset = Vector2::zero;
    l.scale = Vector2(k, k);
    l.localRect = Rect(0, 0, Screen::width / k, Screen::height / k);
    return l;
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}
