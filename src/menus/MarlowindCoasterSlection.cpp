/*
 * Keeps coaster ownership in PlayerPrefs and the browsing position in two separate numbers:
 * costindex, 0-based, drives the price text and the video offer, while continueIndx, 1-based,
 * drives the bars, the purchase and the continue step. Start must run first, since it publishes
 * the instance, unlocks coaster 1 and puts a model on display. Buying or a finished video writes
 * the unlock key, which ContinueGame checks before the scene changes. The last position is copied
 * to a static when the screen is destroyed, so Chosen() can still answer afterwards.
 */
#include "menus/MarloWindMainMenu.h"
#include "menus/MarlowindCoasterSlection.h"

#include <cstdio>

#include "level/CoinBalance.h"
#include "level/PrefKeys.h"
#include "level/ScreenFade.h"
#include "level/ThemeLevel.h"
#include "menus/MarlowindLoading.h"
#include "menus/MenuClick.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdController.h"

namespace {
void SetActive(const Ref<GameObject>& o, bool on) {
    // An unassigned reference is skipped, so a scene that lacks one of the optional objects still
    // works.
    if (GameObject* g = o.get()) g->SetActive(on);
}
void SetText(const Ref<Text>& t, const std::string& s) {
    if (Text* txt = t.get()) txt->text = s;
}
}  // namespace

MarlowindCoasterSlection::MarlowindCoasterSlection() {
    // Invoke calls its target by name, so OnContinue, LoadOnBack and LoadOnHome must stay
    // registered under exactly the strings used below.
    SetCallbacks(kUpdate);
    REGISTER_METHOD(MarlowindCoasterSlection, CheckNextCoasterCost);
    REGISTER_METHOD(MarlowindCoasterSlection, CheckPrevCoasterCost);
    REGISTER_METHOD(MarlowindCoasterSlection, CheckFor2ndCoaster);
    REGISTER_METHOD(MarlowindCoasterSlection, BuyCoaster);
    REGISTER_METHOD(MarlowindCoasterSlection, WatchVideoForSecondCoaster);
    REGISTER_METHOD(MarlowindCoasterSlection, OnWatchVideoFor2ndCoasterSuccess);
    REGISTER_METHOD(MarlowindCoasterSlection, WatchVideoForCoins);
    REGISTER_METHOD(MarlowindCoasterSlection, UpdateCoins);
    REGISTER_METHOD(MarlowindCoasterSlection, ContinueGame);
    REGISTER_METHOD(MarlowindCoasterSlection, OnContinue);
    REGISTER_METHOD(MarlowindCoasterSlection, LoadLevelSeletion);
    REGISTER_METHOD(MarlowindCoasterSlection, LoadOnBack);
    REGISTER_METHOD(MarlowindCoasterSlection, GoToHome);
    REGISTER_METHOD(MarlowindCoasterSlection, LoadOnHome);
    REGISTER_METHOD(MarlowindCoasterSlection, MoreGames);
    REGISTER_METHOD(MarlowindCoasterSlection, Reward);
    REGISTER_METHOD(MarlowindCoasterSlection, AfterWatchingVideos);
}

MarlowindCoasterSlection::~MarlowindCoasterSlection() {
    // If a newer screen has already taken over _instance in its Start, the old one leaves the
    // pointer and the stored choice alone.
    if (_instance == this) {
        // The level scene is built after this scene is gone and still needs to know what was on display.
        left_ = Choice{costindex, currentCoaster, continueIndx};
        _instance = nullptr;
    }
}

std::optional<MarlowindCoasterSlection::Choice> MarlowindCoasterSlection::Chosen() {
    if (const MarlowindCoasterSlection* s = _instance)
        return Choice{s->costindex, s->currentCoaster, s->continueIndx};
    return left_;
}

bool MarlowindCoasterSlection::IsOwned(int k) {
    return PlayerPrefs::GetString(CoasterKey(k)) == PrefKeys::kUnlock;
}

// %.6g keeps six significant digits and drops trailing zeros, which also hides binary rounding:
// 0.23 * 3 prints as 0.69 and 62.5 * 2 as 125.
std::string MarlowindCoasterSlection::PlainNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// The values are linear in k and fill the struct by position, so their order must match its
// fields. Coaster 2 gets fills of 0.3, 0.34 and 0.36 and the texts 125, 0.46 and 20; coaster 5
// reaches 0.6, 0.64 and 0.66.
MarlowindCoasterSlection::Performance MarlowindCoasterSlection::PerformanceOf(int k) {
    const double n = k;
    return Performance{static_cast<float>(0.1 * n + 0.1),
                       static_cast<float>(0.1 * n + 0.14),
                       static_cast<float>(0.1 * n + 0.16),
                       PlainNumber(62.5 * n),
                       PlainNumber(0.23 * n),
                       PlainNumber(10.0 * n)};
}

void MarlowindCoasterSlection::Start() {
    if (auto* ads = AdController::instance) {
        ads->HideMediumBannerAd();
        ads->ShowBannerAd();
    }
    if (Resources::Has<AudioClip>("Button")) btnSound = Resources::Load<AudioClip>("Button");
    _instance = this;
    UpdateCoins();
    MarloWindMainMenu::currentSceneLoaded = "CoasterSelection";
    // Written on each start, so the first coaster passes IsOwned and ContinueGame has something to
    // accept.
    PlayerPrefs::SetString(PrefKeys::coaster1, PrefKeys::kUnlock);
    SetActive(buyBtn, false);
    // Has to come before CheckCurrentIndx, which ignores 0 and would leave no model chosen.
    if (continueIndx == 0) continueIndx = 1;
    CheckCurrentIndx(continueIndx);
}

void MarlowindCoasterSlection::Update() {
    // Read afresh each frame, so a change of continueIndx reaches the bars and texts without a
    // further call. Moving costindex alone does not affect them.
    const Performance p = PerformanceOf(continueIndx);
    if (Image* i = speed.get()) i->SetFillAmount(p.speedFill);
    if (Image* i = grip.get()) i->SetFillAmount(p.gripFill);
    if (Image* i = accelerator.get()) i->SetFillAmount(p.accelFill);
    SetText(speedtext, p.speedText);
    SetText(griptext, p.gripText);
    SetText(accetext, p.accelText);
}

void MarlowindCoasterSlection::ShowPrice(int i) {
    if (i >= 0 && i < static_cast<int>(allCost.size())) SetText(CoasterCostText, std::to_string(allCost[i]));
}

void MarlowindCoasterSlection::CheckCurrentIndx(int k) {
    // A number outside 1..5 changes nothing: the model, currentCoaster and the price text stay as
    // they were.
    if (k < 1 || k > kBrowsable) return;
    // All models are hidden before one is shown, so two are not left on display together.
    for (auto& c : allCarts) SetActive(c, false);
    if (k - 1 < static_cast<int>(allCarts.size())) SetActive(allCarts[k - 1], true);
    currentCoaster = k;
    // Coaster 1 has no price to show. Coaster 3 shows allCost[2], and coaster 2 matches neither
    // branch, so the text stays as it is.
    if (k == 1)
        SetText(CoasterCostText, "");
    else if (k >= 3)
        ShowPrice(k - 1);
}

void MarlowindCoasterSlection::CheckNextCoasterCost() {
    // The position moves first because both the price lookup and CheckFor2ndCoaster read it. Going
    // from 0 to 1 shows allCost[1], the price of coaster 2.
    ++costindex;
    if (costindex >= 1 && costindex <= 5) ShowPrice(costindex);
    CheckFor2ndCoaster();
}

void MarlowindCoasterSlection::CheckPrevCoasterCost() {
    --costindex;
    // Stepping from 2 to 1 shows allCost[1]; stepping from 1 to 0 reaches coaster 1 and clears the
    // text.
    if (costindex >= 1 && costindex <= 4)
        ShowPrice(costindex);
    else if (costindex == 0)
        SetText(CoasterCostText, "");
    CheckFor2ndCoaster();
}

void MarlowindCoasterSlection::CheckFor2ndCoaster() {
    // Position 1 is coaster 2. While it is locked, the video button takes the place of both buy
    // and continue; once it is owned, this branch leaves the buttons untouched.
    if (costindex == 1) {
        if (!IsOwned(2)) {
            SetActive(watchVideoToUnlockBtn, true);
            SetActive(buyBtn, false);
            SetActive(continueBtn, false);
        }
    } else {
        // Just the video offer is withdrawn here; buy and continue keep the state they had.
        SetActive(watchVideoToUnlockBtn, false);
    }
}

void MarlowindCoasterSlection::OpenCoinsPopup() {
    SetActive(watchVideoObj, true);
    if (GameObject* panel = watchVideoPopUp.get()) {
        // The panel's own z scale is passed as the start value, so the animation grows width and
        // height alone.
        const Vector3 s = panel->transform()->localScale;
        Tween::ScaleFrom(panel, Vector3(0.0f, 0.0f, s.z), 0.2f).SetEase(EaseType::easeOutQuad);
    }
}

void MarlowindCoasterSlection::FadeContinue(float alpha) {
    if (GameObject* btn = continueBtn.get())
        if (auto* img = btn->GetComponent<Image>()) Tween::Alpha(img, alpha, 0.2f).SetIgnoreTimeScale(true);
}

void MarlowindCoasterSlection::BuyCoaster() {
    const int k = continueIndx;
    const int money = CoinBalance::Get();
    // A coaster without a price in the list cannot be bought.
    const bool priced = k >= 1 && k <= static_cast<int>(allCost.size());
    // The price test must stand before allCost[k - 1], because it keeps the index inside the list.
    // An owned coaster, an unpriced one and too few coins all end in the popup with nothing
    // written. A balance equal to the price is enough.
    if (IsOwned(k) || !priced || money < allCost[k - 1]) {
        OpenCoinsPopup();
        return;
    }
    const int price = allCost[k - 1];
    PlayerPrefs::SetString(CoasterKey(k), PrefKeys::kUnlock);
    CheckCurrentIndx(k);
    FadeContinue(1.0f);
    SetActive(continueBtn, false);
    // Cannot go below zero, as the balance was compared with the price above: 700 coins and a
    // price of 500 leave 200. UpdateCoins reads the balance again, so it has to follow this write.
    PlayerPrefs::SetInt(PrefKeys::totalMoney, money - price);
    UpdateCoins();
    // A list with fewer than two icons is ignored altogether, and the second test keeps k - 1
    // inside a shorter list.
    if (allCoasterLocks.size() >= 2 && k - 1 < static_cast<int>(allCoasterLocks.size()))
        SetActive(allCoasterLocks[k - 1], false);
    SetActive(buyBtn, false);
    SetActive(continueBtn, true);
}

// Just requests the video. The unlock is written in OnWatchVideoFor2ndCoasterSuccess, so nothing
// changes here, and without an ad controller the tap has no effect.
void MarlowindCoasterSlection::WatchVideoForSecondCoaster() {
    if (auto* ads = AdController::instance) ads->ShowRewardAd(3);
}

void MarlowindCoasterSlection::OnWatchVideoFor2ndCoasterSuccess() {
    // Costs no coins. From here on IsOwned(2) holds, so CheckFor2ndCoaster stops offering the
    // video.
    PlayerPrefs::SetString(PrefKeys::coaster2, PrefKeys::kUnlock);
    SetActive(watchVideoToUnlockBtn, false);
    SetActive(buyBtn, false);
    SetActive(continueBtn, true);
    FadeContinue(1.0f);
    // Its lock icon would otherwise stay up until the scene is next opened.
    if (allCoasterLocks.size() >= 2) SetActive(allCoasterLocks[1], false);
}

void MarlowindCoasterSlection::WatchVideoForCoins() {
    if (auto* ads = AdController::instance) ads->ShowRewardAd(1);
}

void MarlowindCoasterSlection::OnWatchVideoForCoinsSuccess() {
    UpdateCoins();
    SetActive(watchVideoObj, false);
    SetText(totalCoinsTxt, std::to_string(CoinBalance::Get()));
}

void MarlowindCoasterSlection::UpdateCoins() {
    SetText(totalCoinsTxt, std::to_string(CoinBalance::Get()));
}

void MarlowindCoasterSlection::ContinueGame() {
    // A locked coaster is ignored silently; an owned one continues after a tenth of a second.
    if (IsOwned(continueIndx)) Invoke("OnContinue", 0.1f);
}

void MarlowindCoasterSlection::OnContinue() {
    const int theme = PlayerPrefs::GetInt(PrefKeys::SelectTheme);
    const std::string scene = ThemeLevel::Scene(theme);
    // A theme without a scene keeps the player on this screen.
    if (scene.empty()) return;
    // Each theme's intro plays once, in theme order.
    if (PlayerPrefs::GetInt(PrefKeys::Intro) == theme - 1) {
        SceneManager::LoadScene("Entro_00");
        return;
    }
    // Passed on through a static, set before the scene change, because this object goes away with
    // its scene. With theme 2 selected, an Intro value of 1 takes the branch above and a value of
    // 2 comes here.
    MarlowindLoading::nextlevel = scene;
    SceneManager::LoadScene("Loading");
}

void MarlowindCoasterSlection::LoadLevelSeletion() {
    MenuClick();
    Invoke("LoadOnBack", 0.1f);
}

void MarlowindCoasterSlection::LoadOnBack() {
    SceneManager::LoadScene("LevelSelection");
}

void MarlowindCoasterSlection::GoToHome() {
    MenuClick();
    FadeOutScreen();
    Invoke("LoadOnHome", 0.1f);
}

void MarlowindCoasterSlection::LoadOnHome() {
    SceneManager::LoadScene("Menu");
}

void MarlowindCoasterSlection::MoreGames() {
    MenuClick();
}

void MarlowindCoasterSlection::Reward() {
    // Starting from 5, four calls count down to 1 and the fifth unlocks. The count lives in this
    // member and is not written to the preferences.
    if (videoViews > 1)
        --videoViews;
    else
        AfterWatchingVideos();
    SetText(viewsText, "Watch " + std::to_string(videoViews) + "\nvideos to unlock");
}

void MarlowindCoasterSlection::AfterWatchingVideos() {
    PlayerPrefs::SetString(CoasterKey(3), PrefKeys::kUnlock);
    SetActive(watchVideoBtn, false);
    // Reloading the active scene rebuilds the screen, so Start runs again with the new unlock
    // already stored.
    SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

void MarlowindCoasterSlection::AfterWatchingVideosforCoaster(int k) {
    PlayerPrefs::SetString(CoasterKey(k), PrefKeys::kUnlock);
    // Pointers to the members, so the references are not copied. Entry k - 2 belongs to coaster k:
    // 2 picks watchVideoBtn2 and 6 picks watchVideoBtn6. Other numbers still write their key but
    // hide no button.
    const Ref<GameObject>* buttons[] = {&watchVideoBtn2, &watchVideoBtn3, &watchVideoBtn4, &watchVideoBtn5,
                                        &watchVideoBtn6};
    if (k >= 2 && k <= 6) SetActive(*buttons[k - 2], false);
    SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}
