/*
 * Turns elapsed time into a distance along the path, and that distance into positions for the cars
 * and camera. Start must build the cumulative lengths before points between the path's ends can be
 * looked up. Update then advances the time and has Place move everything, until the duration is
 * reached and the intro is skipped once.
 */
#include "menus/IntroRide.h"

#include <algorithm>

#include "menus/IntroScene.h"
#include "platform/core/Core.h"

IntroRide::IntroRide() {
    SetCallbacks(kUpdate);
}

void IntroRide::Start() {
    lengths_.assign(path.size(), 0.0f);
    for (size_t i = 1; i < path.size(); ++i)
        lengths_[i] = lengths_[i - 1] + Vector3::Distance(path[i - 1], path[i]);
    Place(0.0f);
}

float IntroRide::DistanceAt(float t) const {
    // Speed rises evenly from startSpeed to endSpeed over the ride.
    const float tc = std::clamp(t, 0.0f, duration);
    const float accel = duration > 0.0f ? (endSpeed - startSpeed) / duration : 0.0f;
    // Distance under constant acceleration: with the default speeds and duration, 0.6 m/s² gives
    // 60 + 30 = 90 m after 10 s and 240 m after 20 s.
    return startSpeed * tc + 0.5f * accel * tc * tc;
}

Vector3 IntroRide::PointAt(float s) const {
    if (path.empty()) return Vector3::zero;
    if (s <= 0.0f || path.size() == 1) return path.front();
    // The first length greater than s ends the segment; s is above 0 and the lengths start at 0,
    // so i is at least 1. Repeated points have equal lengths and are passed over.
    auto it = std::upper_bound(lengths_.begin(), lengths_.end(), s);
    if (it == lengths_.end()) return path.back();
    const size_t i = static_cast<size_t>(it - lengths_.begin());
    const float span = lengths_[i] - lengths_[i - 1];
    const float f = span > 0.0f ? (s - lengths_[i - 1]) / span : 0.0f;
    return Vector3::Lerp(path[i - 1], path[i], f);
}

Vector3 IntroRide::DirectionAt(float s) const {
    Vector3 d = PointAt(s + 1.0f) - PointAt(s - 1.0f);
    // Well beyond either end both samples clamp to the same point, and a zero difference has no
    // direction.
    return d.sqrMagnitude() > 1e-8f ? d.normalized() : Vector3::forward;
}

void IntroRide::Update() {
    if (finished_) return;
    time_ += Time::deltaTime;
    Place(time_);
    if (time_ >= duration) {
        finished_ = true;
        if (IntroScene* s = intro.get()) s->Skip();
    }
}

void IntroRide::Place(float t) {
    // Capping the head at the path's end keeps the cars spaced there; otherwise they would pile up
    // on the last point.
    const float head = std::min(DistanceAt(t), pathLength());
    for (size_t i = 0; i < cars.size(); ++i) {
        GameObject* car = cars[i].get();
        if (!car) continue;
        const float s = head - carSpacing * static_cast<float>(i);
        const Vector3 dir = DirectionAt(s);
        car->transform()->SetPositionAndRotation(PointAt(s) - Vector3(0, railHeight, 0),
                                                 Quaternion::LookRotation(dir, Vector3::up));
    }
    GameObject* cam = cameraObj.get();
    if (!cam || path.empty()) return;
    // Wide shot from the side, then a chase behind the train, then a crane shot rising over it.
    const Vector3 train = PointAt(head);
    const Vector3 dir = DirectionAt(head);
    const Vector3 side = Vector3::Cross(Vector3::up, dir).normalized();
    const Vector3 wide = train + side * 18.0f + Vector3(0, 3.5f, 0) + dir * 6.0f;
    const Vector3 chase = train - dir * 9.0f + Vector3(0, 3.2f, 0);
    const Vector3 crane = train - side * 14.0f + Vector3(0, 14.0f, 0) + dir * 12.0f;
    const float u = t / std::max(duration, 0.001f);
    // With a 20 s ride, the chase blends in from 5.6 to 8.4 s and the crane from 13.6 to 17 s.
    const float toChase = Mathf::SmoothStep(0.0f, 1.0f, Mathf::InverseLerp(0.28f, 0.42f, u));
    const float toCrane = Mathf::SmoothStep(0.0f, 1.0f, Mathf::InverseLerp(0.68f, 0.85f, u));
    const Vector3 pos = Vector3::Lerp(Vector3::Lerp(wide, chase, toChase), crane, toCrane);
    cam->transform()->SetPosition(pos);
    cam->transform()->LookAt(train + dir * 6.0f + Vector3(0, 1.5f, 0));
}
