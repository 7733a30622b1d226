/*
 * Shows one model of `carts` at a time. NextModel and PreviousModel compute a wrapped index and
 * give it to Show, which swaps the models, starts the slide, turns the arrow images off and
 * schedules ButtonsOn to restore them. CheckIndx stands apart: it works from `currentCart` and
 * `cartIndx`, not from `_index`, and updates the coaster selection screen's buttons.
 */
#include "menus/SelectCoster.h"

#include "menus/MarlowindCoasterSlection.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Core.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

SelectCoster::SelectCoster() {
    SetCallbacks(0);
    REGISTER_METHOD(SelectCoster, NextModel);
    REGISTER_METHOD(SelectCoster, PreviousModel);
    REGISTER_METHOD(SelectCoster, ButtonsOn);
    REGISTER_METHOD(SelectCoster, CheckIndx);
}

void SelectCoster::Start() {
    if (Resources::Has<AudioClip>("Button")) btnSound = Resources::Load<AudioClip>("Button");
}

void SelectCoster::NextModel() {
    if (carts.empty()) return;
    const int n = static_cast<int>(carts.size());
    // Wraps at the end: with 3 models, index 2 goes to 0.
    Show(_index + 1 >= n ? 0 : _index + 1);
}

void SelectCoster::PreviousModel() {
    if (carts.empty()) return;
    const int n = static_cast<int>(carts.size());
    // Wraps at the start: with 3 models, index 0 goes to 2.
    Show(_index - 1 < 0 ? n - 1 : _index - 1);
}

// `index` must be a valid position in `carts`, which both callers ensure by wrapping and by
// returning early on an empty list. Only the old index is checked here, since `_index` is public
// and can be set from outside.
void SelectCoster::Show(int index) {
    if (_index >= 0 && _index < static_cast<int>(carts.size()))
        if (GameObject* old = carts[_index].get()) old->SetActive(false);
    _index = index;
    if (GameObject* model = carts[_index].get()) {
        model->SetActive(true);
        Tween::MoveFromZ(model, kSlideFromZ, kSlideTime).SetEase(EaseType::linear).SetDelay(0.01f);
    }
    SetArrows(false);
    // The rest of 1 s outlasts the slide's 0.01 s delay plus 0.8 s; a longer slide needs a longer
    // rest.
    Invoke("ButtonsOn", kArrowRest);
}

void SelectCoster::ButtonsOn() {
    SetArrows(true);
}

void SelectCoster::SetArrows(bool on) {
    for (GameObject* arrow : {next.get(), preivous.get()})
        if (arrow)
            if (auto* img = arrow->GetComponent<Image>()) img->SetEnabled(on);
}

// A missing arrow or image does not count as off, so with no arrows at all the answer is true.
bool SelectCoster::ArrowsOn() const {
    for (GameObject* arrow : {next.get(), preivous.get()})
        if (arrow)
            if (auto* img = arrow->GetComponent<Image>(); img && !img->enabled()) return false;
    return true;
}

void SelectCoster::CheckIndx() {
    MarlowindCoasterSlection* screen = MarlowindCoasterSlection::_instance;
    if (!screen) return;
    screen->CheckCurrentIndx(currentCart);
    if (MarlowindCoasterSlection::IsOwned(cartIndx)) {
        screen->FadeContinue(1.0f);
        if (GameObject* c = screen->continueBtn.get()) c->SetActive(true);
        // Only coaster 1 has its buy button hidden here; for other owned coasters this method
        // leaves the button alone.
        if (cartIndx == 1)
            if (GameObject* b = screen->buyBtn.get()) b->SetActive(false);
    }
}
