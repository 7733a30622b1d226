#include "menus/ButtonItween.h"

#include "platform/core/Core.h"
#include "platform/tween/Tween.h"

namespace {
constexpr float kDropTime = 0.5f;  // s each object takes to reach its place
}

ButtonItween::ButtonItween() : ButtonItween(4000.0f) {}

ButtonItween::ButtonItween(float startY) : startY_(startY) {
    SetCallbacks(0);
}

void ButtonItween::OnEnable() {
    for (auto& o : TotalTweenObjects)
        if (GameObject* g = o.get()) g->SetActive(false);
    // Nothing to bring in: done at once, without waiting out the start delay.
    running_ = !TotalTweenObjects.empty();
    if (running_) StartCoroutine(Sequence());
}

void ButtonItween::OnDisable() {
    // The engine stops the routine with the behaviour; the objects not reached stay hidden.
    running_ = false;
}

Coroutine ButtonItween::Sequence() {
    co_await WaitForSeconds{delaytimeonstart};
    for (size_t i = 0; i < TotalTweenObjects.size(); ++i) {
        if (GameObject* g = TotalTweenObjects[i].get()) {
            g->SetActive(true);
            Tween::MoveFromY(g, startY_, kDropTime).SetLocal(true).SetEase(mType);
        }
        if (i + 1 < TotalTweenObjects.size()) co_await WaitForSeconds{waittime};
    }
    running_ = false;
}
