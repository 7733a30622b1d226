#pragma once
// A full-screen ad on screen: counts its play time in real time (it plays on while the game is paused),
// grants a rewarded format's reward when watched to the end, and closes from its close control.
#include <functional>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/services/ads/AdObjects.h"

class GameObject;
class Image;
class LocalAdNetwork;
class Text;

class LocalFullScreenAdView : public Behaviour {
public:
    LocalFullScreenAdView() { SetCallbacks(kUpdate); }

    // Filled by the builder.
    std::weak_ptr<LocalAdNetwork> network;
    std::shared_ptr<FullScreenAd> shownAd;
    std::function<void(AdReward)> onReward;  // none: the format pays nothing
    AdReward reward;
    float seconds = 0;  // s of real time: to the reward, or to the close control of an interstitial
    Ref<Text> countdown;
    Ref<GameObject> closeButton;
    Ref<Image> progress;

    void Update() override;
    void Close();

    const std::shared_ptr<FullScreenAd>& ad() const { return shownAd; }
    float elapsed() const { return elapsed_; }
    bool rewardGranted() const { return granted_; }
    bool rewarded() const { return static_cast<bool>(onReward); }

private:
    void Refresh();
    float elapsed_ = 0;
    bool granted_ = false;
};
