#pragma once
// Keeps a control anchored to the top of the screen below the strip the top banners take, so a banner
// shown over the screen never covers it. The control's anchoredPosition when it first lays out is its
// place on a screen with no banner.
#include <initializer_list>

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"
#include "platform/ui/RectTransform.h"

class GameObject;

class BelowTopBanner : public Behaviour {
public:
    BelowTopBanner() { SetCallbacks(kLateUpdate); }

    bool portraitOnly = false;  // a landscape layout that already leaves the banners' place clear

    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit();

private:
    bool hasDesigned_ = false;
    Vector2 designed_;  // canvas units
    // What the last fit was worked out from; the canvas walk is skipped while none of it changed.
    bool fitted_ = false;
    int screenW_ = 0, screenH_ = 0;
    float strip_ = 0.0f;
    Transform* parent_ = nullptr;
    Vector2 placed_;
    Ref<RectTransform> rt_, prt_;
};

// Gives each of these top-anchored controls and labels a BelowTopBanner.
void KeepBelowTopBanner(std::initializer_list<GameObject*> objects, bool portraitOnly = false);
