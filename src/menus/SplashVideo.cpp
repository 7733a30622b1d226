/*
 * Animates a splash from a running clock instead of playing a video file. Play resets the clock
 * and draws the first frame at once, Update advances it by the frame time, and ShowFrame derives
 * scale, fades and train position from the given time alone. Stop leaves the last frame standing.
 */
#include "menus/SplashVideo.h"

#include <algorithm>

#include "platform/core/Core.h"
#include "platform/tween/Ease.h"
#include "platform/ui/CanvasGroup.h"

SplashVideo::SplashVideo() {
    SetCallbacks(kUpdate);
}

void SplashVideo::Play() {
    playing_ = true;
    time_ = 0.0f;
    ShowFrame(0.0f);
}

void SplashVideo::Stop() {
    playing_ = false;
}

void SplashVideo::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime;
    ShowFrame(time_);
}

void SplashVideo::ShowFrame(float t) {
    // The logo grows between 0.3 and 1.4 s, and easeOutBack carries it slightly past full size
    // before it settles at 1.
    const float grow = Ease(EaseType::easeOutBack, Mathf::InverseLerp(0.3f, 1.4f, t));
    if (GameObject* g = logo.get()) g->transform()->localScale = Vector3(grow, grow, 1.0f);
    if (CanvasGroup* g = logoGroup.get()) g->SetAlpha(Mathf::InverseLerp(0.3f, 1.0f, t));
    if (CanvasGroup* g = taglineGroup.get()) g->SetAlpha(Mathf::InverseLerp(1.6f, 2.4f, t));
    // In from black over the first half second, out to black over the last.
    if (CanvasGroup* g = blackout.get())
        g->SetAlpha(
            std::max(1.0f - Mathf::InverseLerp(0.0f, 0.5f, t), Mathf::InverseLerp(length - 0.6f, length, t)));
    if (GameObject* g = train.get()) {
        Vector3 p = g->transform()->position();
        // Only x is driven; y and z keep the values the train already has.
        p.x = Mathf::Lerp(trainFromX, trainToX, Ease(EaseType::easeInOutQuad, t / length));
        g->transform()->SetPosition(p);
    }
}
