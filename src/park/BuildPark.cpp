/*
 * Runs the park scene: shows which attractions are built, flies the camera to a chosen one, and
 * sells builds and upgrades for coins. What is built lives in PlayerPrefs, so Start rebuilds the
 * scene's look from there through IsBuilt. A Cam button leads to ShowAttraction, which opens the
 * buy panel; Btnbuy then checks index, coins and order before it changes anything. A successful
 * purchase saves the result first and leaves the rest to timed calls: hide the message, play the
 * effect, load "LevelSelection". Object lists may be shorter than kCount, because At answers null
 * for a missing entry and the SetActive helper ignores null.
 */
#include "park/BuildPark.h"

#include "level/CoinBalance.h"
#include "level/PrefKeys.h"
#include "park/TweenAnimation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "services/AdController.h"

// Indexed by attraction, so the order has to match PrefKeys::attractions, parkPrice and the
// scene's object lists.
const std::array<const char*, BuildPark::kCount> BuildPark::kBuildMessages = {
    " Congratulations you Build a Giant Wheel ",    " Congratulations you Build a Ferris wheel ",
    " Congratulations you Build a Train ",          " Congratulations you Build a Roll Wheel ",
    " Congratulations you Build a Rotating Swing ", " Congratulations you Build a Pets Ring ",
    " Congratulations you Build a Fountain ",       " Congratulations you Build a Fun House ",
};

const std::array<const char*, BuildPark::kCount> BuildPark::kUpgradeMessages = {
    "Congratulations you Upgraded a Giant Wheel",    "Congratulations you Upgraded a Ferris Wheel",
    "Congratulations you Upgraded a Train",          "Congratulations you Upgraded a Roll Wheel",
    "Congratulations you Upgraded a Rotating Swing", "Congratulations you Upgraded a Pets Ring",
    "Congratulations you Upgraded a Fountain",       "Congratulations you Upgraded a Fun House",
};

namespace {
void SetActive(GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}
}  // namespace

// The timed calls below name their methods by string, so a method that is renamed needs its Invoke
// and CancelInvoke strings changed too.
BuildPark::BuildPark() {
    SetCallbacks(kUpdate);
    REGISTER_METHOD(BuildPark, Cam1);
    REGISTER_METHOD(BuildPark, Cam2);
    REGISTER_METHOD(BuildPark, Cam3);
    REGISTER_METHOD(BuildPark, Cam4);
    REGISTER_METHOD(BuildPark, Cam5);
    REGISTER_METHOD(BuildPark, Cam6);
    REGISTER_METHOD(BuildPark, Cam7);
    REGISTER_METHOD(BuildPark, Cam8);
    REGISTER_METHOD(BuildPark, NotEnoughCoins);
    REGISTER_METHOD(BuildPark, Congraetsbg);
    REGISTER_METHOD(BuildPark, lockedpop);
    REGISTER_METHOD(BuildPark, Unlockedpop);
    REGISTER_METHOD(BuildPark, Back);
    REGISTER_METHOD(BuildPark, SceneChange);
    REGISTER_METHOD(BuildPark, HidePopups);
}

// Clears the pointer only if it is still this park's; another park's Awake may have taken it over
// already.
BuildPark::~BuildPark() {
    if (instance == this) instance = nullptr;
}

void BuildPark::Awake() {
    instance = this;
}

// An index outside 0 to kCount - 1 counts as not built, so callers can ask without a range check
// of their own.
bool BuildPark::IsBuilt(int i) {
    return i >= 0 && i < kCount && PlayerPrefs::GetInt(PrefKeys::attractions[static_cast<size_t>(i)]) == 1;
}

void BuildPark::Start() {
    if (!JWheeleanim) JWheeleanim = GetComponent<Animator>();

    // First visit only: shows the hint and sets the StartGenerating flag that MoneyManager waits
    // for before it pays anything. EnabledKey is written in the same step, so later visits take
    // the other branch.
    if (PlayerPrefs::GetInt(EnabledKey) == 0) {
        SetActive(hint.get(), true);
        PlayerPrefs::SetInt(EnabledKey, 1);
        PlayerPrefs::SetInt(PrefKeys::StartGenerating, 1);
        PlayerPrefs::Save();
    } else {
        SetActive(hint.get(), false);
    }
    for (auto& b : bt) SetActive(b.get(), true);
    if (auto* ads = AdController::instance) {
        ads->HideMediumBannerAd();
        ads->HideAdaptiveBannerAd();
    }
    ShowBalance(CoinBalance::Get());

    for (int i = 0; i < kCount; ++i) {
        if (IsBuilt(i)) {
            // A tween of zero length brings a built model to full size without the growth seen
            // after a purchase.
            if (GameObject* model = At(enableobjects, i))
                Tween::Scale(model, Vector3::one, 0.0f).SetEase(EaseType::linear);
            SetActive(At(ParkEffect, i), false);
        } else {
            SetActive(At(bt, i), true);
            SetActive(At(ParkEffect, i), true);
        }
    }
    for (int i = 0; i < kCount; ++i) {
        const bool built = IsBuilt(i);
        if (Text* label = At(buytext, i)) label->text = built ? "Upgrade" : "Buy";
        if (built && i < kCount - 1) SetActive(At(bt, i + 1), true);
    }
}

// Polled each frame because MoneyManager can pay coins in while the park is open.
void BuildPark::Update() {
    ShowBalance(CoinBalance::Get());
}

void BuildPark::ShowBalance(int coins) {
    if (Text* t = TotalCash.get()) t->text = std::to_string(coins);
}

void BuildPark::Cam1() {
    ShowAttraction(0);
}
void BuildPark::Cam2() {
    ShowAttraction(1);
}
void BuildPark::Cam3() {
    ShowAttraction(2);
}
void BuildPark::Cam4() {
    ShowAttraction(3);
}
void BuildPark::Cam5() {
    ShowAttraction(4);
}
void BuildPark::Cam6() {
    ShowAttraction(5);
}
void BuildPark::Cam7() {
    ShowAttraction(6);
}
void BuildPark::Cam8() {
    ShowAttraction(7);
}

// The flight needs both the camera and viewpoint i, but the buy panel opens even when one of them
// is missing.
void BuildPark::ShowAttraction(int i) {
    GameObject* camera = Cameramain.get();
    GameObject* view = At(cam, i);
    if (camera && view) {
        Tween::Rotate(camera, view->transform()->localEulerAngles(), kCameraFlightTime)
            .SetEase(EaseType::linear);
        Tween::Move(camera, view->transform()->position(), kCameraFlightTime).SetEase(EaseType::linear);
    }
    SetActive(At(buy, i), true);
    SetActive(At(bt, i), false);
}

// Handles both the first build and every later upgrade of attraction i, at the same price. The
// checks return before any coins or flags change, so a refused purchase costs nothing. With 500
// coins and a price of 300, the purchase goes through and leaves 200.
void BuildPark::Btnbuy(int i) {
    if (i < 0 || i >= kCount || i >= static_cast<int>(parkPrice.size())) {
        Log::Error("BuildPark: no attraction " + std::to_string(i) + " to buy", gameObject());
        return;
    }
    const int price = parkPrice[static_cast<size_t>(i)];
    const int balance = CoinBalance::Get();
    // Coins first: a player who cannot afford it hears that before hearing about the order.
    if (balance < price) {
        SetActive(notenoughcoins.get(), true);
        // Drops a hide still pending from an earlier press; otherwise it would close the popup
        // before its full kPopupTime.
        CancelInvoke("NotEnoughCoins");
        Invoke("NotEnoughCoins", kPopupTime);
        return;
    }
    // Attraction 0 has no predecessor. For the others only the one directly before is checked,
    // e.g. 4 needs 3.
    if (i >= 1 && !IsBuilt(i - 1)) {
        lockedpop();
        return;
    }

    // Stays null when the list has no entry i; the purchase still counts, only the scaling is
    // skipped.
    GameObject* model = At(enableobjects, i);
    if (!IsBuilt(i)) {
        SetActive(congratesbg.get(), true);
        PlayerPrefs::SetInt(PrefKeys::attractions[static_cast<size_t>(i)], 1);
        SetActive(At(ParkEffect, i), false);
        if (Text* t = congratestext.get()) t->text = kBuildMessages[static_cast<size_t>(i)];
    } else {
        Unlockedpop();
        if (Text* t = unlockpop1.get()) t->text = kUpgradeMessages[static_cast<size_t>(i)];
        // A model at full size drops to 0.8 here, and the tween at the end of this method brings
        // it back to 1, so an upgrade shows as a short pulse.
        if (model) model->transform()->localScale -= Vector3(0.2f, 0.2f, 0.2f);
        if (i == kFountain) PlayerPrefs::SetInt(PrefKeys::MoneyIncrement, 12);
        // The rate is replaced, not added to: upgrading attraction 3 writes 9 whatever stood there
        // before, and MoneyManager reads it at its next payout.
        PlayerPrefs::SetInt(PrefKeys::MoneyIncrement, kUpgradeRate[static_cast<size_t>(i)]);
        if (i == kRollWheel) {
            // From the default 12 s the first upgrade gives 11 s a turn; SetTime stops the
            // shortening at kShortestTime.
            if (TweenAnimation* spin = Plac.get()) spin->SetTime(spin->time - 1.0f);
        } else if (i == kFunHouse) {
            if (Animator* anim = JWheeleanim.get()) anim->speed += 10.0f;
        }
    }
    if (Text* label = At(buytext, i)) label->text = "Upgrade";

    // The balance check above guarantees that this is not negative.
    const int left = balance - price;
    PlayerPrefs::SetInt(PrefKeys::totalMoney, left);
    remainingCost = left;
    ShowBalance(left);

    // The effect is held as a Ref and looked up again when the delayed call runs, since the object
    // may be gone by then.
    Ref<GameObject> effect = At(particles, i);
    Invoke(
        [this, effect] {
            if (GameObject* fx = effect.get()) {
                fx->SetActive(true);
                if (auto* ps = fx->GetComponent<ParticleSystem>()) ps->Play();
            }
            // Started from inside the celebration, so the scene changes kCelebrateDelay +
            // kLeaveDelay = 3.3 s after the purchase.
            Invoke("SceneChange", kLeaveDelay);
        },
        kCelebrateDelay, "Celebrate");
    Invoke("Congraetsbg", kMessageTime);
    // A new build grows from its starting scale of 0, an upgraded model from its reduced size.
    if (model) Tween::Scale(model, Vector3::one, kGrowTime).SetEase(EaseType::linear);
}

void BuildPark::NotEnoughCoins() {
    SetActive(notenoughcoins.get(), false);
}

void BuildPark::Congraetsbg() {
    SetActive(congratesbg.get(), false);
}

// Shares HidePopups with Unlockedpop. Cancelling the pending call first gives the popup shown last
// its full time, and the one timer then closes both panels.
void BuildPark::lockedpop() {
    SetActive(lockpop.get(), true);
    CancelInvoke("HidePopups");
    Invoke("HidePopups", kPopupTime);
}

void BuildPark::Unlockedpop() {
    SetActive(unlockpop.get(), true);
    CancelInvoke("HidePopups");
    Invoke("HidePopups", kPopupTime);
}

void BuildPark::HidePopups() {
    SetActive(lockpop.get(), false);
    SetActive(unlockpop.get(), false);
}

void BuildPark::Back() {
    SceneManager::LoadScene("Menu");
}

void BuildPark::SceneChange() {
    SceneManager::LoadScene("LevelSelection");
}
