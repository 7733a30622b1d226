/*
 * Runs a full-screen ad's clock: Update adds the frame's unscaled time, grants a due reward and
 * then lets Refresh redraw the countdown, close button and progress bar from the new state. Close
 * only reports to the network.
 */
#include "platform/services/ads/LocalFullScreenAdView.h"

#include <cmath>
#include <string>

#include "platform/core/Core.h"
#include "platform/services/ads/LocalAdNetwork.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void LocalFullScreenAdView::Update() {
    elapsed_ += Time::unscaledDeltaTime;
    if (rewarded() && !granted_ && elapsed_ >= seconds) {
        granted_ = true;
        Log::Info("Test ad: reward earned (" + reward.type + " " + std::to_string(reward.amount) + ")");
        // Runs a copy, so a handler that clears or replaces onReward does not destroy the function
        // it is running in.
        auto cb = onReward;
        cb(reward);
    }
    Refresh();
}

void LocalFullScreenAdView::Refresh() {
    const float left = std::max(0.0f, seconds - elapsed_);
    // Rounded up, so 1.2 s left shows as 2 and 0 appears only when the time is up.
    const int secondsLeft = static_cast<int>(std::ceil(left));
    if (Text* t = countdown.get()) {
        if (rewarded())
            t->text = granted_ ? "Reward granted" : "Reward in " + std::to_string(secondsLeft) + " s";
        else
            t->text = secondsLeft > 0 ? "Close in " + std::to_string(secondsLeft) + " s" : "";
    }
    if (GameObject* close = closeButton.get()) {
        // Rewarded ads can be left at any time (forfeiting the reward); others once their time is up.
        const bool canClose = rewarded() || left <= 0.0f;
        if (close->activeSelf() != canClose) close->SetActive(canClose);
    }
    if (Image* bar = progress.get()) bar->SetFillAmount(seconds > 0 ? elapsed_ / seconds : 1.0f);
}

void LocalFullScreenAdView::Close() {
    if (auto n = network.lock()) n->Internal_FullScreenClosed(this);
}
