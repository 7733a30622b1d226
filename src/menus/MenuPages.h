#pragma once
// The main menu's overlay pages that live in their own screens' code. Each builder makes the page under
// `canvas`, inactive, and returns its root; the page closes itself and calls the menu's BackON through
// MenuPages::onPageClosed.
#include <functional>

class GameObject;
class Transform;

GameObject* BuildDailyBonusPage(Transform* canvas);
GameObject* BuildFreeRewardsPage(Transform* canvas);

struct MenuPages {
    // The live menu sets this to its BackON (and clears it when it goes); the pages call it on closing.
    static inline std::function<void()> onPageClosed;
    static void PageClosed() {
        if (onPageClosed) onPageClosed();
    }
};
