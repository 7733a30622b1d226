#pragma once
// What a granted rewarded video does to screens the reward callbacks cannot name. A screen sets its hook
// when it starts (`RewardHooks::Set(RewardHooks::Hook::CoasterSelectionSecondCoaster, this, [this] {
// OnWatchVideoFor2ndCoasterSuccess(); });`). A hook runs only while its owner lives, so a screen of an
// unloaded scene is never called; setting a hook again replaces it.
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class RewardHooks {
public:
    enum class Hook {
        // Type 1, after the 1000 coins are stored: the coaster selection refreshes its coins
        // (UpdateCoins), hides its watchVideoObj and writes the new total into totalCoinsTxt.
        CoasterSelectionCoins,
        // Type 3: the coaster selection's OnWatchVideoFor2ndCoasterSuccess.
        CoasterSelectionSecondCoaster,
    };

    static void Set(Hook hook, Behaviour* owner, std::function<void()> fn);
    // Removes the hook if `owner` set it.
    static void Clear(Hook hook, const Behaviour* owner);
    // Runs the hook; false when none is set or its owner is gone.
    static bool Run(Hook hook);

private:
    struct Entry {
        Ref<Behaviour> owner;
        std::function<void()> fn;
    };
    static Entry& At(Hook hook);
};
