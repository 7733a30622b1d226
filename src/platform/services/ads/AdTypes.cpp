/*
 * Turns ad enums, errors and responses into text, and works out the height of adaptive banners
 * from the current screen size.
 */
#include "platform/services/ads/AdTypes.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            return "rewarded interstitial";
        case AdFormat::AppOpen:
            return "app open";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "?";
}

const char* AdapterStateName(AdapterStatus::State s) {
    return s == AdapterStatus::State::Ready ? "Ready" : "NotReady";
}

const char* AdPositionName(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return "Top";
        case AdPosition::Bottom:
            return "Bottom";
        case AdPosition::TopLeft:
            return "TopLeft";
        case AdPosition::TopRight:
            return "TopRight";
        case AdPosition::BottomLeft:
            return "BottomLeft";
        case AdPosition::BottomRight:
            return "BottomRight";
        case AdPosition::Center:
            return "Center";
    }
    return "?";
}

std::string AdError::ToString() const {
    return "Code: " + std::to_string(GetCode()) + ", Message: " + message + ", Domain: " + domain;
}

std::string ResponseInfo::ToString() const {
    return "{ ResponseId: " + responseId + ", Adapter: " + adapterName + ", Creative: " + creative + " }";
}

AdSize AdSize::AnchoredAdaptive(ScreenOrientation orientation, int widthDp) {
    // The screen's height in dp, as the local network draws it (the shorter side is 360 dp).
    const float shortSide = static_cast<float>(std::max(1, std::min(Screen::width, Screen::height)));
    // In dp a 1080 x 1920 portrait screen is 1920 * 360 / 1080 = 640 high, and a 1920 x 1080
    // landscape one is 360. The floor of 1 on the short side keeps a zero-sized screen from
    // dividing by zero.
    const float heightDp = static_cast<float>(Screen::height) * 360.0f / shortSide;
    const float share = orientation == ScreenOrientation::Landscape ? 0.15f : 0.10f;
    // Portrait at 640 dp gives 64, landscape at 360 dp gives 54. Asking for portrait on that
    // landscape screen gives 36, raised to 50.
    const int h = std::clamp(static_cast<int>(std::lround(heightDp * share)), 50, 90);
    return AdSize{widthDp, h, Kind::AnchoredAdaptive};
}

AdSize AdSize::CurrentOrientationAnchoredAdaptive(int widthDp) {
    // A square screen counts as landscape and so takes the 15 % share.
    const auto o =
        Screen::width >= Screen::height ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
    return AnchoredAdaptive(o, widthDp);
}
