/*
 * Sets the position afresh from the target in the late update, using only the horizontal part of
 * its heading.
 */
#include "presentation/WeatherFollow.h"

#include "platform/core/Core.h"

WeatherFollow::WeatherFollow() {
    SetCallbacks(kLateUpdate);
}

void WeatherFollow::LateUpdate() {
    Transform* t = target.get();
    if (!t) return;
    Vector3 heading = t->forward();
    heading.y = 0.0f;
    // A target pointing straight up or down leaves almost nothing to normalise, so world forward
    // stands in.
    heading = heading.sqrMagnitude() > 1e-6f ? heading.normalized() : Vector3::forward;
    transform()->SetPositionAndRotation(t->position() + Vector3::up * height + heading * ahead,
                                        Quaternion::identity);
}
