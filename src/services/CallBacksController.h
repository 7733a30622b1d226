#pragma once
// The reward callbacks: pays a watched rewarded video by what the ad facade remembers it was for.
#include "platform/core/Behaviour.h"

class CallBacksController : public Behaviour {
public:
    static inline CallBacksController* instance = nullptr;  // the live reward callbacks, set when it starts

    static constexpr int kCoinsReward = 1000;  // coins a type-1 video pays

    CallBacksController();
    ~CallBacksController() override;

    void Start() override;
    // Called by the ad manager on the main thread when a rewarded ad grants its reward.
    void CallBackVideoWatched();
};
