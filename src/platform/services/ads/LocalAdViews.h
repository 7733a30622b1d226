#pragma once
// The local network's creatives as UI objects on its own canvases (canvas units are dp).
#include <functional>
#include <memory>

#include "platform/services/ads/AdObjects.h"

class GameObject;
class LocalAdNetwork;
class LocalBannerView;
class LocalFullScreenAdView;
struct LocalFullScreenState;

namespace LocalAdViews {

// The banner's creative under the banner canvas, placed by the view's size and position.
GameObject* BuildBanner(LocalAdNetwork& network, LocalBannerView& view, bool testUnit);
LocalFullScreenAdView* BuildFullScreen(LocalAdNetwork& network, const std::shared_ptr<FullScreenAd>& ad,
                                       const LocalFullScreenState& state,
                                       std::function<void(AdReward)> onReward, AdReward reward);
// The consent dialog with its "ConsentAccept" and "ConsentDecline" buttons.
GameObject* BuildConsentForm(LocalAdNetwork& network, bool privacyOptions);

}  // namespace LocalAdViews
