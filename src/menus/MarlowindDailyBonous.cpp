/*
 * Drives seven cards through locked, claimable and claimed. Start loads the saved states, lets
 * NewDay open at most one card, and redraws. A claim records the date, saves the card as claimed
 * and pays coins. Once day 7 is claimed, a helper object that survives scene loads waits for the
 * game to quit and locks the week again.
 */
#include "menus/MarlowindDailyBonous.h"

#include <algorithm>

#include "level/CoinBalance.h"
#include "level/PrefKeys.h"
#include "menus/DayClock.h"
#include "menus/MenuClick.h"
#include "menus/MenuPages.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace {

// Starts the week over when the game quits. It is kept across scene loads and never hidden, so the
// reset happens however the game ends: with the page closed, or from another scene.
class DailyBonusWeekReset : public Behaviour {
public:
    DailyBonusWeekReset() { SetCallbacks(0); }
    void OnApplicationQuit() override {
        // LastDate is left alone, so restarting on the day of the last claim opens no card; day 1
        // becomes claimable when the date differs.
        for (const char* key : PrefKeys::days) PlayerPrefs::SetInt(key, MarlowindDailyBonous::kLocked);
        Log::Info("Daily bonus: week complete, cards locked again");
    }
};

}  // namespace

MarlowindDailyBonous::MarlowindDailyBonous() {
    SetCallbacks(kUpdate);
    REGISTER_METHOD(MarlowindDailyBonous, Reward);
    REGISTER_METHOD(MarlowindDailyBonous, GetReward_1);
    REGISTER_METHOD(MarlowindDailyBonous, GetReward_2);
    REGISTER_METHOD(MarlowindDailyBonous, GetReward_3);
    REGISTER_METHOD(MarlowindDailyBonous, GetReward_4);
    REGISTER_METHOD(MarlowindDailyBonous, GetReward_5);
    REGISTER_METHOD(MarlowindDailyBonous, GetReward_6);
    REGISTER_METHOD(MarlowindDailyBonous, GetReward_7);
    REGISTER_METHOD(MarlowindDailyBonous, Back);
}

int& MarlowindDailyBonous::Day(int k) {
    int* fields[7] = {&Day_1, &Day_2, &Day_3, &Day_4, &Day_5, &Day_6, &Day_7};
    // Clamping keeps the index valid: 0 gives Day_1 and 9 gives Day_7. The reference lets callers
    // change the state in memory; saving it is up to them.
    return *fields[std::clamp(k, 1, 7) - 1];
}

void MarlowindDailyBonous::Start() {
    for (int k = 1; k <= 7; ++k) Day(k) = PlayerPrefs::GetInt(PrefKeys::days[k - 1]);
    LastDate = PlayerPrefs::GetInt(PrefKeys::LastDate);
    Reward();
    NewDay();
    // Drawn again because NewDay may just have turned a locked card claimable.
    Reward();
    // Day 7 can still read as claimed if no quit reset ran, so the reset is armed again here.
    if (Day_7 == kClaimed) ArmWeekReset();
}

void MarlowindDailyBonous::Update() {
    // The free rewards page writes the same key, so the copy is read again each frame.
    coinscore = PlayerPrefs::GetInt(PrefKeys::Coins);
    if (Text* t = totalCoinTxt.get()) t->text = std::to_string(CoinBalance::Get());
}

void MarlowindDailyBonous::NewDay() {
    // Tests for a different day, not a later one, so going from 31 to 1 counts as new. The initial
    // 0 matches no day of the month, which opens day 1.
    if (LastDate == DayClock::Today()) return;
    for (int k = 1; k <= 7; ++k)
        if (Day(k) == kLocked) {
            // The first locked card opens and the search stops: with days 1 and 2 claimed, day 3
            // becomes claimable. This state is not saved but worked out again at the next Start.
            Day(k) = kClaimable;
            return;
        }
}

void MarlowindDailyBonous::Reward() {
    for (int k = 1; k <= 7; ++k) {
        const int state = Day(k);
        auto show = [](const Ref<GameObject>& obj, bool on) {
            if (GameObject* o = obj.get()) o->SetActive(on);
        };
        show(OFF_[k - 1], state == kLocked);
        show(ACTIVE_[k - 1], state == kClaimable);
        show(CHECK_[k - 1], state == kClaimed);
        show(Backobj[k - 1], state != kClaimed);
    }
}

void MarlowindDailyBonous::Claim(int k) {
    MenuClick();
    // Storing today's date is what makes NewDay refuse another card until the date changes.
    LastDate = DayClock::Today();
    PlayerPrefs::SetInt(PrefKeys::LastDate, LastDate);
    Day(k) = kClaimed;
    PlayerPrefs::SetInt(PrefKeys::days[k - 1], kClaimed);
    Reward();
    // The balance grows by the counter's new total, not by the day's amount alone.
    coinscore = CoinBalance::SaturatingAdd(PlayerPrefs::GetInt(PrefKeys::Coins), kDayAmounts[k - 1]);
    PlayerPrefs::SetInt(PrefKeys::Coins, coinscore);
    // Starting from a counter of 0, day 1 pays 50; day 2 raises the counter to 150 and pays 150,
    // so the balance has grown by 200.
    CoinBalance::Pay(coinscore);
    if (k == 7) ArmWeekReset();
}

void MarlowindDailyBonous::GetReward_1() {
    Claim(1);
}
void MarlowindDailyBonous::GetReward_2() {
    Claim(2);
}
void MarlowindDailyBonous::GetReward_3() {
    Claim(3);
}
void MarlowindDailyBonous::GetReward_4() {
    Claim(4);
}
void MarlowindDailyBonous::GetReward_5() {
    Claim(5);
}
void MarlowindDailyBonous::GetReward_6() {
    Claim(6);
}
void MarlowindDailyBonous::GetReward_7() {
    Claim(7);
}

void MarlowindDailyBonous::Back() {
    MenuClick();
    MenuPages::PageClosed();
    if (GameObject* page = dailybonus.get()) page->SetActive(false);
}

void MarlowindDailyBonous::ArmWeekReset() {
    // The search includes inactive objects, so repeated calls from Start and Claim still leave a
    // single helper.
    if (FindObjectOfType<DailyBonusWeekReset>(true)) return;
    GameObject* holder = GameObject::Create("DailyBonusWeekReset");
    DontDestroyOnLoad(holder);
    holder->AddComponent<DailyBonusWeekReset>();
}
