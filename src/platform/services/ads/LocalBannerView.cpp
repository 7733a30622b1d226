/*
 * Holds one banner's state and swaps its creative as that state changes. LoadAd hands the view to
 * the network, and Internal_Fill stores the response, rebuilds the creative and raises the events.
 * Show and Hide only toggle the existing creative, while Internal_Collapse builds a new one at the
 * lower height. Once Destroy has run, LoadAd, Show and Hide do nothing.
 */
#include "platform/core/Core.h"
#include "platform/services/ads/LocalAdNetwork.h"
#include "platform/services/ads/LocalAdObjects.h"
#include "platform/services/ads/LocalAdViews.h"
#include "platform/ui/RectTransform.h"

namespace {
constexpr float kExpandedHeightDp = 250.0f;  // a collapsible banner opens at the medium rectangle's height

// Hidden at once so nothing finds or taps it before it goes at the end of the frame.
void Retire(GameObject* go) {
    if (!go) return;
    go->SetActive(false);
    Object::Destroy(go);
}
}  // namespace

LocalBannerView::LocalBannerView(std::weak_ptr<LocalAdNetwork> network, std::string unitId, AdSize size,
                                 AdPosition position, int serial)
    : network_(std::move(network)),
      unitId_(std::move(unitId)),
      size_(size),
      position_(position),
      serial_(serial) {}

LocalBannerView::~LocalBannerView() {
    // The creative is an engine object: it goes with its view, at the end of the frame.
    Retire(root_.get());
}

void LocalBannerView::LoadAd(const AdRequest& request) {
    if (destroyed_) return;
    if (auto n = network_.lock()) n->Internal_LoadBanner(shared_from_this(), request);
}

void LocalBannerView::Show() {
    if (destroyed_) return;
    visible_ = true;
    if (GameObject* go = root_.get()) {
        go->SetActive(true);
        RecordImpression();
    }
}

void LocalBannerView::Hide() {
    if (destroyed_) return;
    visible_ = false;
    if (GameObject* go = root_.get()) go->SetActive(false);
}

void LocalBannerView::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // Clearing root_ after retiring it leaves the destructor nothing to retire a second time.
    Retire(root_.get());
    root_ = nullptr;
}

float LocalBannerView::HeightDp() const {
    // A collapsible banner 50 dp high reports max(250, 50) = 250 while expanded and 50 once
    // collapsed.
    return collapsible() && expanded_ ? std::max(kExpandedHeightDp, static_cast<float>(size_.height))
                                      : static_cast<float>(size_.height);
}

float LocalBannerView::GetWidthInPixels() const {
    auto n = network_.lock();
    const float k = n ? n->PixelsPerDp() : 1.0f;
    // A full-width banner takes the screen width, already in pixels; other widths are scaled, so
    // 320 dp at 2 pixels per dp gives 640.
    return size_.width == AdSize::kFullWidth ? static_cast<float>(Screen::width) : size_.width * k;
}

float LocalBannerView::GetHeightInPixels() const {
    auto n = network_.lock();
    return HeightDp() * (n ? n->PixelsPerDp() : 1.0f);
}

void LocalBannerView::Internal_Fill(const ResponseInfo& info, const AdRequest& request, bool testUnit) {
    info_ = info;
    auto it = request.extras.find("collapsible");
    collapsibleAnchor_ = it != request.extras.end() ? it->second : std::string();
    // Set before Rebuild, because the builder is given this view and HeightDp depends on it.
    expanded_ = collapsible();
    // Each fill may record one impression; a banner filled while hidden records it at the next
    // Show.
    impressionRecorded_ = false;
    Rebuild(testUnit);
    OnBannerAdLoaded.Invoke();
    if (visible_) RecordImpression();
}

void LocalBannerView::Internal_Collapse() {
    if (!expanded_) return;
    expanded_ = false;
    Rebuild(LocalAdNetwork::IsTestUnit(unitId_));
}

void LocalBannerView::Rebuild(bool testUnit) {
    auto n = network_.lock();
    if (!n) return;
    Retire(root_.get());
    GameObject* go = LocalAdViews::BuildBanner(*n, *this, testUnit);
    go->SetActive(visible_);
    root_ = go;
}

void LocalBannerView::RecordImpression() {
    if (impressionRecorded_) return;
    // Set before the events go out, so a handler that calls Show cannot record the same impression
    // twice.
    impressionRecorded_ = true;
    OnAdImpressionRecorded.Invoke();
    OnAdPaid.Invoke(AdValue{size_.height >= 250 ? 4000 : 1500, "USD", AdValue::Precision::Estimated});
}
