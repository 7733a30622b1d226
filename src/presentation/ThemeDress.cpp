/*
 * Runs the queued calls from a local list, so a call that appends to the member does not disturb
 * the loop.
 */
#include "presentation/ThemeDress.h"

void ThemeDress::Update() {
    auto run = std::move(calls);
    calls.clear();
    for (auto& fn : run)
        if (fn) fn();
    SetEnabled(false);
}
