/*
 * Tweens the alpha of a full-screen image, to 0 as soon as the component starts and to 1 on
 * FadeOut. Without an image both calls do nothing.
 */
#include "presentation/BgFade.h"

#include "platform/core/Core.h"
#include "platform/tween/Tween.h"

BgFade::BgFade() {
    SetCallbacks(0);
    // Screens reach the fader on "BgFadeObj" by method name.
    REGISTER_METHOD(BgFade, FadeIn);
    REGISTER_METHOD(BgFade, FadeOut);
}

BgFade::~BgFade() {
    // Cleared only by the instance it points to, so destroying an old fader leaves a newer one
    // registered.
    if (mee == this) mee = nullptr;
}

void BgFade::OnDestroy() {
    if (mee == this) mee = nullptr;
}

void BgFade::Start() {
    mee = this;
    FadeIn();
}

void BgFade::FadeIn() {
    if (GameObject* bg = fadeBg.get())
        Tween::Alpha(bg, 0.0f, fadeInTime).SetDelay(0.0f).SetEase(EaseType::linear);
}

void BgFade::FadeOut() {
    if (GameObject* bg = fadeBg.get())
        Tween::Alpha(bg, 1.0f, fadeOutTime).SetDelay(0.0f).SetEase(EaseType::linear);
}
