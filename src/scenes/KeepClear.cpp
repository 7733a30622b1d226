/*
 * Moves a UI prompt to the nearest free height on the screen. Fit restores the designed place,
 * settles width and sideways position, then asks ClearShift for a vertical move. Rects are
 * measured in screen pixels while anchored positions are in canvas units, so each move is divided
 * by the parent's scale.
 */
#include "scenes/KeepClear.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Core.h"
#include "platform/ui/RectTransform.h"

namespace {
// The comparisons are strict, so rects exactly `gap` apart do not overlap.
bool Overlaps(const Rect& a, const Rect& b, float gap) {
    return a.xMin() < b.xMax() + gap && b.xMin() - gap < a.xMax() && a.yMin() < b.yMax() + gap &&
           b.yMin() - gap < a.yMax();
}
}  // namespace

float KeepClear::ClearShift(const Rect& rect, const Rect& screen, const std::vector<Rect>& blocked, float gap,
                            float step) {
    auto clear = [&](float dy) {
        const Rect r(rect.x, rect.y + dy, rect.width, rect.height);
        if (r.yMin() < screen.yMin() || r.yMax() > screen.yMax()) return false;
        for (const Rect& b : blocked)
            if (Overlaps(r, b, gap)) return false;
        return true;
    };
    if (clear(0.0f)) return 0.0f;
    // The search reaches a full screen height each way: 1080 with step 8 gives 135 tries. The
    // floor of 1 prevents a division by zero.
    const int tries = static_cast<int>(std::ceil(screen.height / std::max(step, 1.0f)));
    for (int i = 1; i <= tries; ++i) {
        // With a rect at y 500..600, a blocker at 590..700 and gap 10, the top must be at most
        // 580, so step 8 gives -24.
        if (clear(-i * step)) return -i * step;  // down first: the top belongs to the timer and banners
        if (clear(i * step)) return i * step;
    }
    return 0.0f;
}

void KeepClear::Fit() {
    auto* rt = GetComponent<RectTransform>();
    Transform* parent = transform()->parent();
    auto* prt = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!rt || !prt) return;
    if (!hasDesigned_) {
        // Taken once, before the first move; otherwise a shifted place would become the new start
        // and the shifts would add up.
        designed_ = rt->anchoredPosition;
        hasDesigned_ = true;
    }
    const float unit = std::fabs(prt->GetLayout().scale.y);
    // A parent scaled to almost nothing would make the divisions below blow up.
    if (unit < 1e-4f) return;
    const Rect screen(0.0f, 0.0f, static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    // Narrow windows: the prompt keeps inside the screen's width.
    transform()->localScale = Vector3::one;
    rt->anchoredPosition = designed_;
    Rect here = rt->GetWorldRect();
    const float room = screen.width - 2.0f * gap;
    if (here.width > room && here.width > 0.0f) {
        // With 780 pixels of room, a prompt 975 wide gets k = 0.8.
        const float k = room / here.width;
        transform()->localScale = Vector3(k, k, 1.0f);
        here = rt->GetWorldRect();
    }
    if (here.xMin() < gap) rt->anchoredPosition.x += (gap - here.xMin()) / unit;
    if (here.xMax() > screen.width - gap) rt->anchoredPosition.x -= (here.xMax() - screen.width + gap) / unit;
    // Measured again because the sideways move changes which pieces the prompt can meet.
    here = rt->GetWorldRect();
    std::vector<Rect> blocked;
    for (const auto& ref : avoid)
        if (RectTransform* other = ref.get(); other && other->gameObject()->activeInHierarchy())
            blocked.push_back(other->GetWorldRect());
    rt->anchoredPosition.y += ClearShift(here, screen, blocked, gap, step) / unit;
}
