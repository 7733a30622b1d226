#pragma once
// The daily bonus page: seven day cards, one claimable per new day of the month, paying the bonus
// counter "Coins" into the balance. The week starts over when the game quits after day 7 was claimed.
#include <array>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class GameObject;
class Text;

class MarlowindDailyBonous : public Behaviour {
public:
    // Card states.
    static constexpr int kLocked = 0, kClaimable = 1, kClaimed = 2;
    // Added to the bonus counter by the claim of day 1..7.
    static constexpr std::array<int, 7> kDayAmounts = {50, 100, 150, 200, 300, 500, 1000};

    int LastDate = 0;  // day of the month of the last claim, 0 before the first
    int Day_1 = 0, Day_2 = 0, Day_3 = 0, Day_4 = 0, Day_5 = 0, Day_6 = 0, Day_7 = 0;
    // Each card's look, entry k - 1 for day k (objects "OFF_k", "ACTIVE_k", "CHECK_k", "Backobjk").
    std::array<Ref<GameObject>, 7> OFF_, ACTIVE_, CHECK_, Backobj;
    Ref<Text> totalCoinTxt;
    int coinscore = 0;           // copy of "Coins", refreshed every frame
    Ref<GameObject> dailybonus;  // the page

    MarlowindDailyBonous();

    void Start() override;
    void Update() override;

    // Sets every card's look from its state.
    void Reward();
    void GetReward_1();
    void GetReward_2();
    void GetReward_3();
    void GetReward_4();
    void GetReward_5();
    void GetReward_6();
    void GetReward_7();
    void Back();

    // State of day k (1..7).
    int& Day(int k);

private:
    void NewDay();
    void Claim(int k);
    void ArmWeekReset();
};
