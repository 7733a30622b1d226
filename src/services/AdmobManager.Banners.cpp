// The manager's banner views: standard (top), medium rectangle (bottom left), top-right, adaptive (full
// width, top) and collapsible (bottom).
#include "services/AdmobManager.h"

#include "platform/core/Log.h"
#include "services/AdController.h"

namespace Adsetup2023 {

// Attaches handlers that only log. Each copies kind, so the text outlives this call. They are
// added with +=, so a view should be passed here once, or its events are logged twice.
void AdmobManager::RegisterBannerEvents(BannerView& view, const std::string& kind) {
    BannerView* v = &view;  // handlers live in the view, so the view outlives them
    view.OnBannerAdLoaded += [kind, v] {
        Log::Info(kind + " view loaded an ad with response : " + v->GetResponseInfo().ToString());
    };
    view.OnBannerAdLoadFailed +=
        [kind](AdError e) { Log::Error(kind + " view failed to load an ad with error : " + e.ToString()); };
    view.OnAdPaid += [kind](AdValue a) {
        // The value is in millionths of the currency unit: 5000 with USD is 0.005 dollars.
        Log::Info(kind + " view paid " + std::to_string(a.valueMicros) + " " + a.currencyCode + ".");
    };
    view.OnAdImpressionRecorded += [kind] { Log::Info(kind + " view recorded an impression."); };
    view.OnAdClicked += [kind] { Log::Info(kind + " view was clicked."); };
    view.OnAdFullScreenContentOpened += [kind] { Log::Info(kind + " view full screen content opened."); };
    view.OnAdFullScreenContentClosed += [kind] { Log::Info(kind + " view full screen content closed."); };
}

// Standard banner ----------------------------------------------------------------------------------

void AdmobManager::CreateBannerView() {
    // Without a network the view stays null, which is why the callers test it again after
    // creating.
    if (!network_) return;
    const std::string unit = UnitId(&AdController::adMobBannerId, &AdController::adMobBannerTestId);
    // The old view is destroyed before its replacement is made, so two banners never share the
    // spot.
    if (_bannerView) DestroyBannerAd();
    _bannerView = network_->CreateBannerView(unit, AdSize::Banner(), AdPosition::Top);
    // Attached before any load starts, so the first result is logged as well.
    RegisterBannerEvents(*_bannerView, "Banner");
}

void AdmobManager::LoadBannerAd() {
    // An existing view is reused, so a second call loads a new ad into it instead of building
    // another.
    if (!_bannerView) CreateBannerView();
    if (_bannerView) _bannerView->LoadAd(AdRequest{});
}

void AdmobManager::ShowBanner() {
    // The view is tested inside the posted task, so the choice rests on the state when the task
    // runs, not when it was queued. With no view yet, it creates one and starts a load.
    Post([this] {
        if (!_bannerView)
            LoadBannerAd();
        else
            _bannerView->Show();
    });
}

void AdmobManager::ShowBannerAd() {
    if (_bannerView) _bannerView->Show();
}

// The view is kept, so a later show needs no new load; DestroyBannerAd is the call that gives it
// up.
void AdmobManager::HideBannerAd() {
    if (_bannerView) _bannerView->Hide();
}

void AdmobManager::DestroyBannerAd() {
    if (!_bannerView) return;
    _bannerView->Destroy();
    // The null pointer tells the next load or show to create a fresh view.
    _bannerView.reset();
}

// Medium rectangle ---------------------------------------------------------------------------------

void AdmobManager::CreateMediumBannerView() {
    if (!network_) return;
    const std::string unit =
        UnitId(&AdController::adMobMediumBannerId, &AdController::adMobMediumBannerTestId);
    // Covers a direct call while a view exists; LoadMediumBannerAd calls this only when there is
    // none.
    if (_mediumBannerView) DestroyMediumBannerAd();
    _mediumBannerView = network_->CreateBannerView(unit, AdSize::MediumRectangle(), AdPosition::BottomLeft);
    RegisterBannerEvents(*_mediumBannerView, "Medium banner");
}

void AdmobManager::LoadMediumBannerAd() {
    if (!_mediumBannerView) CreateMediumBannerView();
    if (_mediumBannerView) _mediumBannerView->LoadAd(AdRequest{});
}

void AdmobManager::ShowMediumBanner() {
    // Same deferred choice as the standard banner: load when there is no view, otherwise show it.
    Post([this] {
        if (!_mediumBannerView)
            LoadMediumBannerAd();
        else
            _mediumBannerView->Show();
    });
}

// Shows at once and never loads, so it does nothing until a view has been created.
void AdmobManager::ShowMediumBannerAd() {
    if (_mediumBannerView) _mediumBannerView->Show();
}

void AdmobManager::HideMediumBannerAd() {
    if (_mediumBannerView) _mediumBannerView->Hide();
}

void AdmobManager::DestroyMediumBannerAd() {
    if (!_mediumBannerView) return;
    _mediumBannerView->Destroy();
    _mediumBannerView.reset();
}

// Top-right banner ---------------------------------------------------------------------------------

void AdmobManager::CreateTopRightBannerView() {
    if (!network_) return;
    const std::string unit =
        UnitId(&AdController::adMobTopRightBannerId, &AdController::adMobTopRightBannerTestId);
    if (_topRightBannerView) DestroyTopRightBannerAd();
    // The same size as the standard banner, but in its own corner and with its own view, so each
    // can be hidden or destroyed without touching the other.
    _topRightBannerView = network_->CreateBannerView(unit, AdSize::Banner(), AdPosition::TopRight);
    RegisterBannerEvents(*_topRightBannerView, "Top-right banner");
}

void AdmobManager::LoadTopRightBannerAd() {
    if (!_topRightBannerView) CreateTopRightBannerView();
    if (_topRightBannerView) _topRightBannerView->LoadAd(AdRequest{});
}

void AdmobManager::ShowTopRightBanner() {
    // The task captures this, so the manager must still exist when it runs.
    Post([this] {
        if (!_topRightBannerView)
            LoadTopRightBannerAd();
        else
            _topRightBannerView->Show();
    });
}

void AdmobManager::ShowTopRightBannerAd() {
    if (_topRightBannerView) _topRightBannerView->Show();
}

void AdmobManager::HideTopRightBannerAd() {
    if (_topRightBannerView) _topRightBannerView->Hide();
}

void AdmobManager::DestroyTopRightBannerAd() {
    if (!_topRightBannerView) return;
    _topRightBannerView->Destroy();
    _topRightBannerView.reset();
}

// Adaptive banner ----------------------------------------------------------------------------------

void AdmobManager::RequestAdaptiveBanner() {
    // Unlike the other loads, a request never reuses the current view: it destroys it, measures
    // the width for the current orientation, and builds and loads a new one. Calling it again
    // after a rotation therefore refits the banner.
    if (!network_) return;
    const std::string unit =
        UnitId(&AdController::adMobAdaptiveBannerId, &AdController::adMobAdaptiveBannerTestId);
    if (_adaptiveBannerView) DestroyAdaptiveBanner();
    const AdSize size = AdSize::CurrentOrientationAnchoredAdaptive(AdSize::kFullWidth);
    _adaptiveBannerView = network_->CreateBannerView(unit, size, AdPosition::Top);
    // A plain pointer is enough for the handler, which is stored in the very view it points to.
    BannerView* v = _adaptiveBannerView.get();
    v->OnBannerAdLoaded += [v] {
        Log::Info("Adaptive banner view loaded an ad with response : " + v->GetResponseInfo().ToString());
    };
    v->OnBannerAdLoadFailed += [](AdError e) {
        Log::Error("Adaptive banner view failed to load an ad with error : " + e.ToString());
    };
    // Loading comes last, once both result handlers are in place.
    v->LoadAd(AdRequest{});
}

void AdmobManager::HideAdaptiveBanner() {
    if (_adaptiveBannerView) _adaptiveBannerView->Hide();
}

void AdmobManager::DestroyAdaptiveBanner() {
    if (!_adaptiveBannerView) return;
    _adaptiveBannerView->Destroy();
    _adaptiveBannerView.reset();
}

// Collapsible banner -------------------------------------------------------------------------------

void AdmobManager::LoadCollapsiveBannerAd() {
    if (!network_) return;
    const std::string unit =
        UnitId(&AdController::adMobCollapsibleBannerId, &AdController::adMobCollapsibleBannerTestId);
    auto view = network_->CreateBannerView(unit, AdSize::Banner(), AdPosition::Bottom);
    AdRequest request;
    // This extra asks the ad network for a collapsible banner whose expanded form is aligned to
    // the bottom, matching the position chosen above.
    request.extras["collapsible"] = "bottom";
    view->LoadAd(request);
    // The list takes ownership; otherwise the view would be destroyed when this method returns,
    // while its ad is still loading.
    collapsibleViews_.push_back(std::move(view));
}

}  // namespace Adsetup2023
