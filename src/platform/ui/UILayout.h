#pragma once
#include "platform/math/Math.h"

// Where a UI element sits on screen: its rect in its own local units (canvas units, origin at its pivot)
// and the map from those units to screen pixels (origin bottom-left, y up). Scale can be negative (a
// mirrored element); screenRect() always comes back with a positive size.
struct UILayout {
    Vector2 offset;                // screen pixels of the local origin
    Vector2 scale = Vector2::one;  // pixels per local unit
    Rect localRect;                // local units

    Vector2 ToScreen(const Vector2& local) const { return offset + scale * local; }
    Rect screenRect() const {
        Vector2 a = ToScreen(localRect.min()), b = ToScreen(localRect.max());
        return Rect::MinMaxRect(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Max(a.x, b.x),
                                Mathf::Max(a.y, b.y));
    }
    // Screen pixels to local units; zero scale maps everything to the origin.
    Vector2 ToLocal(const Vector2& screen) const {
        Vector2 d = screen - offset;
        return {scale.x != 0.0f ? d.x / scale.x : 0.0f, scale.y != 0.0f ? d.y / scale.y : 0.0f};
    }
};
