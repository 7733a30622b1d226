#include "services/CallBacksController.h"

#include "level/MarlowindLevelComplete.h"
#include "level/MarlowindLevelFailed.h"
#include "level/PrefKeys.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/AdController.h"
#include "services/RewardHooks.h"

CallBacksController::CallBacksController() {
    SetCallbacks(0);
    REGISTER_METHOD(CallBacksController, CallBackVideoWatched);
}

CallBacksController::~CallBacksController() {
    if (instance == this) instance = nullptr;
}

void CallBacksController::Start() {
    instance = this;
}

void CallBacksController::CallBackVideoWatched() {
    const AdController* ads = AdController::instance;
    const int type = ads ? ads->rewardType : 0;
    switch (type) {
        case 1:
            // Stored before any screen shows the new balance.
            PlayerPrefs::SetInt(PrefKeys::totalMoney,
                                PlayerPrefs::GetInt(PrefKeys::totalMoney) + kCoinsReward);
            if (MarlowindLevelFailed* failed = MarlowindLevelFailed::instance) failed->UpdateCoins();
            RewardHooks::Run(RewardHooks::Hook::CoasterSelectionCoins);
            break;
        case 2:
            if (MarlowindLevelComplete* complete = MarlowindLevelComplete::Instance)
                complete->OnSuccessFullReward();
            break;
        case 3:
            RewardHooks::Run(RewardHooks::Hook::CoasterSelectionSecondCoaster);
            break;
        default:
            break;
    }
}
