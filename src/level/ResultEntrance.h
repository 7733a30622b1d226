#pragma once
// The result screens' entrance: their buttons flip up into place, each after its own delay.
#include <initializer_list>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

// Each pair: the button (none: skipped) and its delay in seconds.
inline void FlipButtonsIn(std::initializer_list<std::pair<GameObject*, float>> buttons) {
    for (auto [btn, delay] : buttons)
        if (btn)
            Tween::RotateFrom(btn, {-90.0f, 0.0f, 0.0f}, 1.5f)
                .SetAxes(TweenAxes::XY)
                .SetLocal(true)
                .SetEase(EaseType::easeOutElastic)
                .SetDelay(delay);
}
