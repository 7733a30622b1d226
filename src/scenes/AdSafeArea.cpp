/*
 * Works out where a panel can stand beside the ads. Fit collects the ad rectangles, Place picks
 * the free region and the scale, and Fit turns the region's centre back into the parent's units.
 * Everything between those two conversions is in screen pixels measured from the bottom left, with
 * y running upwards. Ad sizes come from the manager's live views where they exist and are
 * otherwise estimated from the standard sizes, so room is kept before an ad is there.
 */
#include "scenes/AdSafeArea.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Core.h"
#include "platform/services/ads/AdObjects.h"
#include "platform/ui/RectTransform.h"
#include "services/AdmobManager.h"

namespace {

// The manager's placements: the medium rectangle at the bottom left, the standard banner at the top.
constexpr AdPosition kMediumPosition = AdPosition::BottomLeft;
constexpr AdPosition kBannerPosition = AdPosition::Top;

Rect RectAt(AdPosition position, float w, float h) {
    const float sw = static_cast<float>(Screen::width), sh = static_cast<float>(Screen::height);
    // Starts centred on both axes; each case then overrides only the axes it pins, so Top and
    // Bottom stay centred in x. A 300 by 250 box on a 1920 by 1080 screen lands at x 1620, y 830
    // for TopRight.
    float x = (sw - w) * 0.5f, y = (sh - h) * 0.5f;
    switch (position) {
        case AdPosition::Top:
            y = sh - h;
            break;
        case AdPosition::Bottom:
            y = 0;
            break;
        case AdPosition::TopLeft:
            x = 0, y = sh - h;
            break;
        case AdPosition::TopRight:
            x = sw - w, y = sh - h;
            break;
        case AdPosition::BottomLeft:
            x = 0, y = 0;
            break;
        case AdPosition::BottomRight:
            x = sw - w, y = 0;
            break;
        case AdPosition::Center:
            break;
    }
    return Rect(x, y, w, h);
}

enum class Kind { Medium, Banner, Adaptive };

// Returns null both when there is no manager and when the manager holds no view of this kind;
// callers then fall back to an estimate.
const BannerView* LiveView(Kind kind) {
    const auto* m = Adsetup2023::AdmobManager::instance;
    if (!m) return nullptr;
    switch (kind) {
        case Kind::Medium:
            return m->_mediumBannerView.get();
        case Kind::Banner:
            return m->_bannerView.get();
        case Kind::Adaptive:
            return m->_adaptiveBannerView.get();
    }
    return nullptr;
}

Rect ViewRect(Kind kind) {
    if (const BannerView* v = LiveView(kind))
        return RectAt(v->position(), v->GetWidthInPixels(), v->GetHeightInPixels());
    // No live view of this kind: the nominal dp size is converted to pixels, with a density that
    // may still be measured from another live view.
    const float k = AdSafeArea::PixelsPerDp();
    switch (kind) {
        case Kind::Medium: {
            const AdSize s = AdSize::MediumRectangle();
            return RectAt(kMediumPosition, s.width * k, s.height * k);
        }
        case Kind::Banner: {
            const AdSize s = AdSize::Banner();
            return RectAt(kBannerPosition, s.width * k, s.height * k);
        }
        case Kind::Adaptive: {
            const AdSize s = AdSize::CurrentOrientationAnchoredAdaptive(AdSize::kFullWidth);
            return RectAt(kBannerPosition, static_cast<float>(Screen::width), s.height * k);
        }
    }
    return {};
}

// The largest scale, capped at 1, at which the design fits both ways: 1000 by 800 in a 700 by 720
// region gives min(1, 0.7, 0.9) = 0.7. An empty region or design gives 0.
float FitScale(const Rect& region, const Vector2& designPx) {
    if (region.width <= 0 || region.height <= 0 || designPx.x <= 0 || designPx.y <= 0) return 0.0f;
    return std::min({1.0f, region.width / designPx.x, region.height / designPx.y});
}

}  // namespace

float AdSafeArea::PixelsPerDp() {
    // A live view tells the real density: 500 pixels for a height of 250 dp makes 2 pixels per dp.
    // The height test keeps a zero out of the division.
    for (Kind kind : {Kind::Medium, Kind::Banner})
        if (const BannerView* v = LiveView(kind); v && v->size().height > 0)
            return v->GetHeightInPixels() / static_cast<float>(v->size().height);
    // As phones are: the shorter side of the screen is about 360 dp.
    return std::max(1.0f, static_cast<float>(std::min(Screen::width, Screen::height)) / 360.0f);
}

Rect AdSafeArea::MediumRectangleRect() {
    return ViewRect(Kind::Medium);
}

Rect AdSafeArea::TopStrip() {
    // Takes the taller of the two, so the strip does not depend on which banner is showing.
    const float h = std::max(ViewRect(Kind::Banner).height, ViewRect(Kind::Adaptive).height);
    const float sw = static_cast<float>(Screen::width), sh = static_cast<float>(Screen::height);
    return Rect(0, sh - h, sw, h);
}

// Trims the screen by the gap and the banner, then tries the four sides of the medium rectangle.
// On a 1080 by 1920 screen with a 600 by 500 ad at the bottom left, a gap of 20 and a 1000 by 800
// design, the right side is 440 wide and scales to 0.44, while the space above is 1040 by 1380 and
// takes the panel at full size, so above wins.
AdSafeArea::Placement AdSafeArea::Place(const Rect& screen, const Rect& medium, const Rect* banner,
                                        const Vector2& designPx, float gapPx) {
    Rect area = Rect::MinMaxRect(screen.xMin() + gapPx, screen.yMin() + gapPx, screen.xMax() - gapPx,
                                 screen.yMax() - gapPx);
    // The banner's whole strip goes: the adaptive banner spans the width, and a panel squeezed beside a
    // centred one would look odd.
    if (banner && banner->width > 0 && banner->height > 0) {
        // A banner centred in the upper half cuts the area from the top, otherwise from the
        // bottom.
        if (banner->center().y >= screen.center().y)
            area = Rect::MinMaxRect(area.xMin(), area.yMin(), area.xMax(),
                                    std::min(area.yMax(), banner->yMin() - gapPx));
        else
            area = Rect::MinMaxRect(area.xMin(), std::max(area.yMin(), banner->yMax() + gapPx), area.xMax(),
                                    area.yMax());
    }
    Placement best{area, FitScale(area, designPx)};
    if (medium.width <= 0 || medium.height <= 0 || !medium.Overlaps(area)) return best;

    // Right of it first (where a landscape screen has room), then above, left and below.
    const Rect sides[] = {
        Rect::MinMaxRect(std::max(area.xMin(), medium.xMax() + gapPx), area.yMin(), area.xMax(), area.yMax()),
        Rect::MinMaxRect(area.xMin(), std::max(area.yMin(), medium.yMax() + gapPx), area.xMax(), area.yMax()),
        Rect::MinMaxRect(area.xMin(), area.yMin(), std::min(area.xMax(), medium.xMin() - gapPx), area.yMax()),
        Rect::MinMaxRect(area.xMin(), area.yMin(), area.xMax(), std::min(area.yMax(), medium.yMin() - gapPx)),
    };
    // Starting below zero lets any side with some room win. If none has room, the first region
    // stays and its scale is raised to 0 at the end.
    best = Placement{sides[0], -1.0f};
    for (const Rect& r : sides) {
        if (r.xMax() <= r.xMin() || r.yMax() <= r.yMin()) continue;
        const float s = FitScale(r, designPx);
        // The comparison is strict, so on a tie the earlier side in the list is kept.
        if (s > best.scale) best = Placement{r, s};
    }
    best.scale = std::max(best.scale, 0.0f);
    return best;
}

void AdSafeArea::Fit() {
    auto* rt = GetComponent<RectTransform>();
    Transform* parent = transform()->parent();
    auto* prt = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!rt || !prt) return;
    const UILayout pl = prt->GetLayout();
    // Pixels per canvas unit on each axis; the absolute value keeps sizes positive under a
    // mirrored parent.
    const Vector2 unit(std::fabs(pl.scale.x), std::fabs(pl.scale.y));
    if (unit.x < 1e-4f || unit.y < 1e-4f) return;  // a page shrunk to nothing is not on screen

    const Rect screen(0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    const Rect banner = TopStrip();
    const Placement p = Place(screen, avoidMedium ? MediumRectangleRect() : Rect(), avoidBanner ? &banner : nullptr,
                              rt->sizeDelta * unit, gapDp * PixelsPerDp());

    // With the anchors and the pivot all at the centre, anchoredPosition is the offset from the
    // parent's centre, which is what anchorPoint holds.
    rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0.5f, 0.5f);
    const Vector2 anchorPoint = pl.localRect.position() + pl.localRect.size() * 0.5f;
    rt->anchoredPosition = pl.ToLocal(p.region.center()) - anchorPoint;
    // The minimum overrides the fit, so a panel held at minScale can reach past its region. Only
    // localScale changes, not sizeDelta, so the next fit again starts from the designed size.
    const float s = std::max(p.scale, minScale);
    transform()->localScale = Vector3(s, s, 1.0f);
}
