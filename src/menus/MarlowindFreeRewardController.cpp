/*
 * Pays a fixed reward the first time each of four links is tapped, and asks for a rewarded video
 * on request. The link buttons share LinkReward and differ in their address and preference key, so
 * each is remembered separately. The balance label is refreshed every frame, which also picks up
 * coins paid from elsewhere.
 */
#include "menus/MarlowindFreeRewardController.h"

#include "level/CoinBalance.h"
#include "level/PrefKeys.h"
#include "menus/MenuClick.h"
#include "menus/MenuPages.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "services/AdController.h"

MarlowindFreeRewardController::MarlowindFreeRewardController() {
    SetCallbacks(kUpdate);
    REGISTER_METHOD(MarlowindFreeRewardController, OpenFacebookUrl);
    REGISTER_METHOD(MarlowindFreeRewardController, OpenYoutubeUrl);
    REGISTER_METHOD(MarlowindFreeRewardController, AddGift);
    REGISTER_METHOD(MarlowindFreeRewardController, OpenShare);
    REGISTER_METHOD(MarlowindFreeRewardController, OpenVideoLink);
    REGISTER_METHOD(MarlowindFreeRewardController, Back);
}

void MarlowindFreeRewardController::Start() {
    ShowBalance();
}

void MarlowindFreeRewardController::Update() {
    ShowBalance();
}

void MarlowindFreeRewardController::ShowBalance() {
    if (Text* t = totalCoinsTxt.get()) t->text = std::to_string(CoinBalance::Get());
}

void MarlowindFreeRewardController::OpenFacebookUrl() {
    LinkReward(links.social, PrefKeys::fbreward);
}
void MarlowindFreeRewardController::OpenYoutubeUrl() {
    LinkReward(links.video, PrefKeys::ytreward);
}
void MarlowindFreeRewardController::AddGift() {
    LinkReward(links.photos, PrefKeys::Isfreegift);
}
void MarlowindFreeRewardController::OpenShare() {
    LinkReward(links.microblog, PrefKeys::sharereward);
}

void MarlowindFreeRewardController::LinkReward(const std::string& url, const char* key) {
    MenuClick();
    // Fire and forget: OpenURL logs a link it could not hand over, and the reward does not depend on it.
    (void)Application::OpenURL(url);
    // A link that has already paid still opens, but the method ends here without touching the
    // counter or the balance.
    if (PlayerPrefs::GetString(key) == PrefKeys::kTrue) return;
    // Marked before the coins are paid, so another tap finds the flag set.
    PlayerPrefs::SetString(key, PrefKeys::kTrue);
    coinscore = CoinBalance::SaturatingAdd(coinscore, kLinkReward);
    // This counter starts at 0 and is not loaded from the key, so the stored value is replaced:
    // the first paid link writes 1000 even over 150, the second 2000.
    PlayerPrefs::SetInt(PrefKeys::Coins, coinscore);
    // Pays the fixed amount, unlike the daily bonus, which pays its whole counter.
    CoinBalance::Pay(kLinkReward);
    ShowBalance();
}

void MarlowindFreeRewardController::OpenVideoLink() {
    MenuClick();
    // Nothing is paid here; Update shows the new balance once the reward has been added.
    if (auto* ads = AdController::instance) ads->ShowRewardAd(1);
}

void MarlowindFreeRewardController::Back() {
    MenuClick();
    if (GameObject* page = rewardspage.get()) page->SetActive(false);
    MenuPages::PageClosed();
}
