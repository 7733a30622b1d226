#pragma once
// Screens that leave for another scene fade out through the fader on the object "BgFadeObj", when the
// scene has one.
#include "platform/core/GameObject.h"
#include "presentation/BgFade.h"

inline void FadeOutScreen() {
    if (GameObject* obj = GameObject::Find("BgFadeObj"))
        if (auto* fade = obj->GetComponent<BgFade>()) fade->FadeOut();
}
