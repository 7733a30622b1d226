#include "park/TweenAnimation.h"

#include <algorithm>

#include "platform/core/GameObject.h"

void TweenAnimation::SetTime(float seconds) {
    // A zero or negative loop would stall or turn the ride backwards.
    time = std::max(seconds, kShortestTime);
    if (tween_.IsActive()) Play();
}

void TweenAnimation::Play() {
    tween_.Stop();
    time = std::max(time, kShortestTime);
    tween_ = Tween::RotateAround(gameObject(), axis, degrees, time)
                 .SetLocal(true)
                 .SetEase(EaseType::linear)
                 .SetLoopType(LoopType::loop);
}
