/*
 * Loads the scene named by `nextlevel` in the background while a bar and a percentage follow it.
 * Start falls back to "Menu" for an empty name and schedules NextScene, which begins the load;
 * from then on Update feeds the operation's progress to ShowProgress each frame.
 */
#include "menus/MarlowindLoading.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "platform/core/Core.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdController.h"

MarlowindLoading::MarlowindLoading() {
    SetCallbacks(kUpdate);
    REGISTER_METHOD(MarlowindLoading, NextScene);
}

MarlowindLoading::~MarlowindLoading() {
    // Each pointer is cleared only if it still names this object, so a late destruction cannot
    // wipe a newer screen's pointer.
    if (instance == this) instance = nullptr;
    if (_instance == this) _instance = nullptr;
}

MarlowindLoading* MarlowindLoading::Instance() {
    if (!_instance) _instance = FindObjectOfType<MarlowindLoading>();
    return _instance;
}

void MarlowindLoading::Start() {
    if (auto* ads = AdController::instance) ads->ShowMediumBannerAd();
    instance = this;
    Invoke("NextScene", 0.01f);
    progressScaleValue = 0.0f;
    if (nextlevel.empty()) nextlevel = "Menu";
}

void MarlowindLoading::NextScene() {
    AsyncOperationObj = SceneManager::LoadSceneAsync(nextlevel);
    if (!AsyncOperationObj) Log::Error("Loading: no scene named '" + nextlevel + "' to load", gameObject());
}

void MarlowindLoading::Update() {
    if (AsyncOperationObj) ShowProgress(AsyncOperationObj->progress);
}

void MarlowindLoading::ShowProgress(float progress) {
    progressScaleValue = FillFor(progress);
    if (Image* bar = fillBar.get()) bar->SetFillAmount(progressScaleValue);
    if (Text* txt = progressTxt.get()) txt->text = PercentTextFor(progress);
}

float MarlowindLoading::FillFor(float progress) {
    // The bar runs ahead of the load: 0.5 gives 0.575, and 0.9 gives 1.035, which is clamped to a
    // full bar.
    return std::clamp(progress * 1.15f, 0.0f, 1.0f);
}

std::string MarlowindLoading::PercentTextFor(float progress) {
    // nearbyint rounds to the current mode, which is to-nearest-even unless someone changed it.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // For example 0.5 gives 55.75 and shows "56%", while 0.9 gives 100.35 and shows "100%".
    const float percent = std::nearbyint(progress * 100.0f * 1.115f);
    std::fesetround(saved);
    return std::to_string(static_cast<int>(percent)) + "%";
}
