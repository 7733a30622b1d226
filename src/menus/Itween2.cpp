/*
 * Zeroes each live object's scale before starting its half-second tween, so every enable replays
 * the pop from nothing.
 */
#include "menus/Itween2.h"

#include "platform/core/Core.h"
#include "platform/tween/Tween.h"

Itween2::Itween2() {
    SetCallbacks(0);
}

void Itween2::OnEnable() {
    for (auto& o : o1)
        if (GameObject* g = o.get()) {
            g->transform()->localScale = Vector3::zero;
            Tween::Scale(g, Vector3::one, 0.5f);
        }
}
