/*
 * Steps a coaster number up or down and sets the shared selection screen's continue, buy and video
 * buttons by whether the coaster reached is owned. Both steps do nothing without a live screen,
 * and finish by writing the number to the screen's continueIndx.
 */
#include "menus/LoadCurrentCart.h"

#include "menus/MarlowindCoasterSlection.h"
#include "platform/core/Core.h"

namespace {
void SetActive(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}
void HideVideoButtons(MarlowindCoasterSlection& s) {
    for (auto* b :
         {&s.watchVideoBtn, &s.watchVideoBtn2, &s.watchVideoBtn3, &s.watchVideoBtn4, &s.watchVideoBtn5})
        SetActive(*b, false);
}
}  // namespace

LoadCurrentCart::LoadCurrentCart() {
    SetCallbacks(0);
    REGISTER_METHOD(LoadCurrentCart, CheckNextIndx);
    REGISTER_METHOD(LoadCurrentCart, CheckPrevIndx);
}

void LoadCurrentCart::Start() {
    if (GameObject* lock = lockImg.get()) lock->SetActive(!MarlowindCoasterSlection::IsOwned(cartIndx));
}

void LoadCurrentCart::CheckNextIndx() {
    MarlowindCoasterSlection* s = MarlowindCoasterSlection::_instance;
    if (!s) return;
    // Browsing here does not change currentCart, so the screen gets the same number on each step;
    // cartIndx is the one that moves.
    s->CheckCurrentIndx(currentCart);
    ++cartIndx;
    const int k = cartIndx;
    if (MarlowindCoasterSlection::IsOwned(k)) {
        s->FadeContinue(1.0f);
        SetActive(s->continueBtn, true);
        SetActive(s->buyBtn, false);
        HideVideoButtons(*s);
    } else {
        s->FadeContinue(0.4f);
        SetActive(s->continueBtn, false);
        // Buy is offered for coasters 2 to 5: stepping from 2 to an unowned 3 hides continue and
        // shows buy.
        if (k >= 2 && k <= 5) SetActive(s->buyBtn, true);
        if (cartIndx == 6) cartIndx = 1;
    }
    s->continueIndx = cartIndx;
}

void LoadCurrentCart::CheckPrevIndx() {
    MarlowindCoasterSlection* s = MarlowindCoasterSlection::_instance;
    if (!s) return;
    s->CheckCurrentIndx(currentCart);
    --cartIndx;
    const int k = cartIndx;
    if (MarlowindCoasterSlection::IsOwned(k)) {
        s->FadeContinue(1.0f);
        SetActive(s->continueBtn, true);
        SetActive(s->buyBtn, false);
        if (k != 1) HideVideoButtons(*s);
    } else {
        s->FadeContinue(0.4f);
        SetActive(s->continueBtn, false);
        if (k == 1) HideVideoButtons(*s);
        if (cartIndx == 6) cartIndx = 1;
    }
    s->continueIndx = cartIndx;
}
