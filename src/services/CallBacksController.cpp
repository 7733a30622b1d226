/*
 * Turns one "video watched" signal into the matching reward, chosen by the rewardType that
 * AdController holds when the signal arrives. That value must therefore be set before the ad is
 * shown and left alone until the reward comes in.
 */
#include "services/CallBacksController.h"

#include "level/MarlowindLevelComplete.h"
#include "level/MarlowindLevelFailed.h"
#include "level/CoinBalance.h"
#include "level/PrefKeys.h"
#include "menus/MarlowindCoasterSlection.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/AdController.h"

CallBacksController::CallBacksController() {
    SetCallbacks(0);
    REGISTER_METHOD(CallBacksController, CallBackVideoWatched);
}

CallBacksController::~CallBacksController() {
    // A newer object may already have taken over the pointer, and it must keep it.
    if (instance == this) instance = nullptr;
}

void CallBacksController::Start() {
    instance = this;
}

void CallBacksController::CallBackVideoWatched() {
    const AdController* ads = AdController::instance;
    // Without an ad controller the type is 0, which matches no case and pays nothing.
    const int type = ads ? ads->rewardType : 0;
    switch (type) {
        case 1:
            // Stored before any screen shows the new balance.
            CoinBalance::Pay(kCoinsReward);
            // Either screen may be absent; the coins are already paid by then, so these calls only
            // follow up on it.
            if (MarlowindLevelFailed* failed = MarlowindLevelFailed::instance) failed->UpdateCoins();
            if (MarlowindCoasterSlection* coasters = MarlowindCoasterSlection::_instance)
                coasters->OnWatchVideoForCoinsSuccess();
            break;
        case 2:
            // Types 2 and 3 store nothing here: the live screen carries out the reward.
            if (MarlowindLevelComplete* complete = MarlowindLevelComplete::Instance)
                complete->OnSuccessFullReward();
            break;
        case 3:
            if (MarlowindCoasterSlection* coasters = MarlowindCoasterSlection::_instance)
                coasters->OnWatchVideoFor2ndCoasterSuccess();
            break;
        default:
            break;
    }
}
