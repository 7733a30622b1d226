/*
 * Gives each object its own start delay, counted on even past an empty reference, so the fifth
 * starts at 1.7 s.
 */
#include "menus/Itween1.h"

#include "platform/core/Core.h"
#include "platform/tween/Tween.h"

Itween1::Itween1() {
    SetCallbacks(0);
}

void Itween1::OnEnable() {
    const Ref<GameObject>* objects[] = {&o1, &o2, &o3, &o4, &o5};
    float delay = 0.5f;
    for (const Ref<GameObject>* o : objects) {
        if (GameObject* g = o->get())
            Tween::MoveFromX(g, 4000.0f, 0.5f).SetLocal(true).SetEase(mType).SetDelay(delay);
        delay += 0.3f;
    }
}
