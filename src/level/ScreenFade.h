#pragma once
// Screens that leave for another scene fade out through the fader on the object "BgFadeObj", when the
// scene has one.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

inline void FadeOutScreen() {
    GameObject* obj = GameObject::Find("BgFadeObj");
    if (!obj) return;
    for (auto& c : obj->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->HasMethod("FadeOut")) {
            b->SendMessage("FadeOut");
            return;
        }
}
