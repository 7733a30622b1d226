/*
 * Shrinks a panel through localScale until its sizeDelta and margins fit the parent's rect.
 */
#include "platform/ui/FitInParent.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

void FitInParent::Fit() {
    auto* rt = GetComponent<RectTransform>();
    Transform* parent = transform()->parent();
    auto* prt = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!rt || !prt) return;
    const Rect room = prt->rect();
    const Vector2 size = rt->sizeDelta;
    if (size.x <= 0 || size.y <= 0 || room.width <= 0 || room.height <= 0) return;
    // A 400 by 300 panel in a 216 by 400 parent with margin 8 gets min(1, 0.5, 1.28) = 0.5.
    const float s = std::min({1.0f, (room.width - 2 * margin) / size.x, (room.height - 2 * margin) / size.y});
    transform()->localScale = Vector3(std::max(s, 0.05f), std::max(s, 0.05f), 1.0f);
}
