/*
 * Runs a rating dialog that waits for its turn in the modal queue. Start uses the shared start
 * count to decide whether to call ShowRate, which queues Open; the panel appears only when the
 * queue runs that callback. The submit, store and close handlers all go through CloseRate, which
 * hides the dialog and gives the turn back.
 */
#include "services/RateScript.h"

#include "platform/core/Core.h"
#include "platform/tween/Tween.h"
#include "services/AdController.h"

RateScript::RateScript() {
    REGISTER_METHOD(RateScript, ShowRate);
    REGISTER_METHOD(RateScript, OnSubmitRating);
    REGISTER_METHOD(RateScript, OpenUrl);
    REGISTER_METHOD(RateScript, Close);
    REGISTER_METHOD(RateScript, CloseRate);
}

RateScript::~RateScript() {
    if (instance == this) instance = nullptr;
}

void RateScript::Start() {
    instance = this;
    const int before = rateCount;
    // `before` excludes the current start, so 1 means the second one; from the ninth on nothing
    // matches.
    if (before == 1 || before == 3 || before == 5 || before == 7) {
        ShowRate();
        if (auto* ads = AdController::instance) ads->ShowMediumBannerAd();
    }
    rateCount = before + 1;
}

void RateScript::ShowRate() {
    // Keeps a repeated call from queuing the prompt again while its turn is held.
    if (turn_.held()) return;
    turn_ = ModalQueue::Show("RatePrompt", [this] { Open(); });
}

void RateScript::Open() {
    if (GameObject* bg = rateBg.get()) bg->SetActive(true);
    if (GameObject* panel = ratePopUp.get()) {
        panel->SetActive(true);
        Tween::MoveFromY(panel, -1500.0f, 0.5f)
            .SetLocal(true)
            .SetLoopType(LoopType::none)
            .SetEase(EaseType::easeOutExpo);
    }
}

void RateScript::RateGame(int count) {
    for (auto& s : stars)
        if (GameObject* star = s.get()) star->SetActive(false);
    // A count of 3 lights indices 0 to 2; a count beyond the list lights what exists.
    for (int i = 0; i < count && i < static_cast<int>(stars.size()); ++i)
        if (GameObject* star = stars[static_cast<size_t>(i)].get()) star->SetActive(true);
    rating = count;
}

void RateScript::OnSubmitRating() {
    // A rating below 4, including 0 when no star was pressed, just closes the prompt.
    if (rating >= 4) Application::OpenURL(urlToOpen);
    CloseRate();
}

void RateScript::OpenUrl() {
    Application::OpenURL(urlToOpen);
    CloseRate();
    if (auto* ads = AdController::instance) ads->HideMediumBannerAd();
}

void RateScript::Close() {
    CloseRate();
    if (auto* ads = AdController::instance) ads->HideMediumBannerAd();
}

void RateScript::CloseRate() {
    if (GameObject* bg = rateBg.get()) bg->SetActive(false);
    if (GameObject* panel = ratePopUp.get()) panel->SetActive(false);
    turn_.Release();
    if (auto* ads = AdController::instance) ads->HideMediumBannerAd();
}
