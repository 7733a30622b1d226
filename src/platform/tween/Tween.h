#pragma once
// Tweens: move, scale, rotate and fade objects over time, punch a scale, shake a rotation.
//
//   Tween::MoveFromY(title, -152.0f, 0.5f).SetEase(EaseType::easeOutCubic);        // slide in from below
//   Tween::RotateFrom(button, {-90, 0, 0}, 1.5f).SetAxes(TweenAxes::XY).SetLocal(true)
//       .SetEase(EaseType::easeOutElastic).SetDelay(0.4f);
//   Tween::Move(camera, toPos->position(), 6.0f).SetEase(EaseType::easeOutExpo);
//   Tween::ScaleFrom(popup, Vector3::zero, 0.5f);
//   Tween::PunchScale(button, {0.5f, 0.5f, 0.0f}, 0.5f);
//
// Rules, as game UIs expect from a tween library:
// - The default ease is easeOutExpo (RotateAround: linear, for steady spins); the default frame is the
// world's (SetLocal(true) for the parent's).
//   Scales are always local. Shakes and punches act on the object's own axes.
// - A tween reads its start value when its delay ends, unless SetFrom gave one. A "from" tween
//   (MoveFrom, RotateFrom, ScaleFrom...) instead writes its from value at once and goes back to the
//   value the object had when it was made, so a staggered entrance hides every element straight away.
// - When a tween starts (its delay over) it stops the other running tweens of the same property
//   (position, rotation, scale, alpha, punch, shake) on its object, so the newest one wins; waiting
//   ones are untouched. SetExclusive(false) lets them run side by side (the last to run each frame wins).
//   A from tween made while an earlier from tween of the same property is still waiting or running
//   replaces it and goes back to the earlier one's destination, so replaying an entrance never leaves
//   the object short of its place.
// - Punches and shakes are offsets on top of the value: when they end, are stopped or are replaced,
//   the object is back at its value without them, however often a button was tapped.
// - Tweens run after LateUpdate, on game time (Time::deltaTime) unless SetIgnoreTimeScale(true); time
//   scale 0 freezes them. A tween of an inactive object waits; a tween of a destroyed object ends
//   without calling onComplete. Callbacks may destroy the object or start and stop tweens.
// - A tween made during a frame first moves in that frame's tween pass, so a zero-length tween made in
//   Update is applied before the frame is drawn.
// - Looping tweens never complete; stop them with Stop or Cancel.
#include <functional>
#include <memory>
#include <string_view>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenSystem.h"

class Component;
class GameObject;

// A handle to one tween. Setters are meant to be chained on the factory's result; a default-made
// handle or one for a missing object does nothing. Copies share the tween.
class Tween {
public:
    Tween() = default;

    // Position, world frame unless SetLocal(true). The axis forms drive one component only.
    static Tween Move(GameObject* obj, const Vector3& to, float time);
    static Tween MoveX(GameObject* obj, float to, float time);
    static Tween MoveY(GameObject* obj, float to, float time);
    static Tween MoveZ(GameObject* obj, float to, float time);
    static Tween MoveLocal(GameObject* obj, const Vector3& to, float time);
    static Tween MoveLocalX(GameObject* obj, float to, float time);
    static Tween MoveLocalY(GameObject* obj, float to, float time);
    static Tween MoveLocalZ(GameObject* obj, float to, float time);
    // From `from` back to the current position.
    static Tween MoveFrom(GameObject* obj, const Vector3& from, float time);
    static Tween MoveFromX(GameObject* obj, float from, float time);
    static Tween MoveFromY(GameObject* obj, float from, float time);
    static Tween MoveFromZ(GameObject* obj, float from, float time);

    // Local scale.
    static Tween Scale(GameObject* obj, const Vector3& to, float time);
    static Tween ScaleFrom(GameObject* obj, const Vector3& from, float time);

    // Rotation to Euler angles (degrees), each component the short way round; world frame unless local.
    static Tween Rotate(GameObject* obj, const Vector3& euler, float time);
    static Tween RotateLocal(GameObject* obj, const Vector3& euler, float time);
    static Tween RotateFrom(GameObject* obj, const Vector3& euler, float time);
    // Turns by `degrees` about `axis` through the object's pivot (a world axis, or a local one with
    // SetLocal(true)). With LoopType::loop and 360 degrees it spins for ever.
    static Tween RotateAround(GameObject* obj, const Vector3& axis, float degrees, float time);

    // Fades the first component of the object that implements IAlphaTarget.
    static Tween Alpha(GameObject* obj, float to, float time);
    // Fades this component, which must implement IAlphaTarget.
    static Tween Alpha(Component* target, float to, float time);

    // Calls back with a value from `from` to `to`. With an owner the tween pauses and dies with it.
    static Tween Value(GameObject* owner, float from, float to, float time,
                       std::function<void(float)> onValue);
    static Tween Value(GameObject* owner, const Vector3& from, const Vector3& to, float time,
                       std::function<void(const Vector3&)> onValue);

    // Wobbles the scale by up to `amount` on each axis and settles back (the ease is not used).
    static Tween PunchScale(GameObject* obj, const Vector3& amount, float time);
    // Jitters the rotation by up to `amount` degrees on each own axis, fading out, and settles back.
    static Tween ShakeRotation(GameObject* obj, const Vector3& amount, float time);

    // Stops every tween of the object (waiting ones too) without calling onComplete. Moves stay where
    // they got to; punches and shakes take their offset back.
    static void Cancel(GameObject* obj);
    static void CancelAll();
    // True while the object has a tween waiting or running.
    [[nodiscard]] static bool IsTweening(GameObject* obj);

    Tween& SetEase(EaseType ease);
    Tween& SetEase(std::string_view easeName);
    Tween& SetDelay(float seconds);
    Tween& SetTime(float seconds);
    Tween& SetLocal(bool local);
    Tween& SetAxes(TweenAxes axes);
    // Start value (Euler degrees for rotations); for a from tween, what it comes back from.
    Tween& SetFrom(const Vector3& from);
    Tween& SetFrom(float from);
    Tween& SetLoopType(LoopType loop);
    Tween& SetIgnoreTimeScale(bool ignore);
    Tween& SetExclusive(bool exclusive);
    Tween& SetOnStart(std::function<void()> fn);
    // Called every frame the tween moves, with the eased fraction.
    Tween& SetOnUpdate(std::function<void(float)> fn);
    // Called once when a non-looping tween reaches its end.
    Tween& SetOnComplete(std::function<void()> fn);

    // True while waiting or running.
    [[nodiscard]] bool IsActive() const;
    // Stops it without calling onComplete.
    void Stop();
    [[nodiscard]] float time() const { return state_ ? state_->duration : 0.0f; }

private:
    explicit Tween(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}
    static Tween Make(TweenKind kind, GameObject* obj, float time);
    static Tween MakeMove(GameObject* obj, const Vector3& to, float time, TweenAxes axes, bool local);
    static Tween MakeFrom(TweenKind kind, GameObject* obj, const Vector3& from, float time, TweenAxes axes);
    // Applies a change to a from tween that has not started, taking its from value back and writing it again.
    template <class F>
    Tween& Rearm(F&& change);

    std::shared_ptr<TweenState> state_;
};
