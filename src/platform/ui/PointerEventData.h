#pragma once
#include "platform/math/Math.h"

// One pointer's event as the UI sees it. Positions are screen pixels, origin bottom-left.
struct PointerEventData {
    static constexpr int kMouse = -1;  // touches use their finger id, 0 and up
    int pointerId = kMouse;
    Vector2 position;
    Vector2 pressPosition;  // where this pointer went down
    Vector2 delta;          // since the previous event of this pointer
};
