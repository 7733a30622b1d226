/*
 * Shifts a control down from its designed position by the height of the banner strip, converted
 * from pixels to canvas units. The fit is requested every frame but returns early until one of its
 * recorded inputs changes.
 */
#include "scenes/BelowTopBanner.h"

#include <cmath>

#include "platform/core/Core.h"
#include "platform/ui/RectTransform.h"
#include "scenes/AdSafeArea.h"

void BelowTopBanner::Fit() {
    Transform* parent = transform()->parent();
    if (!rt_) rt_ = GetComponent<RectTransform>();
    if (parent != parent_ || !prt_) prt_ = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
    RectTransform* rt = rt_.get();
    RectTransform* prt = prt_.get();
    if (!rt || !prt) return;
    // Recorded before the first shift and never again. Each later fit subtracts from this value,
    // so shifts do not add up.
    if (!hasDesigned_) {
        designed_ = rt->anchoredPosition;
        hasDesigned_ = true;
    }
    const bool applies = !portraitOnly || Screen::height > Screen::width;
    const float strip = applies ? AdSafeArea::TopStrip().height : 0.0f;
    // A position written by other code also counts as a change, and the control is put back.
    if (fitted_ && screenW_ == Screen::width && screenH_ == Screen::height && strip_ == strip &&
        parent_ == parent && rt->anchoredPosition == placed_)
        return;
    const float unit = std::fabs(prt->GetLayout().scale.y);
    if (unit < 1e-4f) return;
    // A strip of 150 pixels at 0.5 pixels per unit lowers the control by 300 units.
    rt->anchoredPosition = Vector2(designed_.x, designed_.y - strip / unit);
    fitted_ = true;
    screenW_ = Screen::width;
    screenH_ = Screen::height;
    strip_ = strip;
    parent_ = parent;
    placed_ = rt->anchoredPosition;
}

void KeepBelowTopBanner(std::initializer_list<GameObject*> objects, bool portraitOnly) {
    for (GameObject* go : objects)
        if (go) go->AddComponent<BelowTopBanner>()->portraitOnly = portraitOnly;
}
