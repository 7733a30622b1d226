/*
 * Builds tweens and hands back a small handle for adjusting them, while the running itself is left
 * to the engine's TweenSystem. The factories go through Make, which registers a state with the
 * system, and then fill in that state. Handle and system work on the same state, so chained
 * setters change the tween after it was added. When a tween cannot be made the handle is empty,
 * and the setters, Stop and IsActive all accept that, so callers can chain without checking.
 * Tweens that start from a given place are armed at once, and so need more care when changed
 * later.
 */
#include "platform/tween/Tween.h"

#include <string>

#include "platform/core/AlphaTarget.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {
TweenSystem* System() {
    Engine* e = Engine::Current();
    return e ? &e->Module<TweenSystem>() : nullptr;
}

// May be null, and the callers here test for it: with no system there is nothing to cancel, query
// or rearm.
TweenSystem* ExistingSystem() {
    Engine* e = Engine::Current();
    return e ? e->GetModule<TweenSystem>() : nullptr;
}

// Negative times become 0, and so does NaN, because the comparison is false for it.
float Duration(float time) {
    return time > 0.0f ? time : 0.0f;
}
}  // namespace

// Common entry of the factories. It returns an empty handle after a warning when there is no
// engine or a needed object is null, so each factory tests state_ before filling it in.
Tween Tween::Make(TweenKind kind, GameObject* obj, float time) {
    TweenSystem* sys = System();
    if (!sys) {
        Log::Warning("A tween was made with no engine running; it does nothing.");
        return {};
    }
    // The value tweens report through a callback and can do without an owner; the other kinds have
    // to have an object to act on.
    if (!obj && kind != TweenKind::Value && kind != TweenKind::ValueVector) {
        Log::Warning("A tween was given no object; it does nothing.");
        return {};
    }
    auto s = sys->Add(kind, obj);
    s->duration = Duration(time);
    return Tween(std::move(s));
}

// The axes mask says which components of the destination are meant. MoveX to 5 stores (5, 0, 0)
// with X alone, so the two zeros are fillers and not coordinates to move to.
Tween Tween::MakeMove(GameObject* obj, const Vector3& to, float time, TweenAxes axes, bool local) {
    Tween t = Make(TweenKind::Position, obj, time);
    if (t.state_) {
        t.state_->to = to;
        t.state_->axes = static_cast<uint8_t>(axes);
        t.state_->local = local;
    }
    return t;
}

// Makes a tween that begins at the given place and ends where the object belongs. The start and
// the axes are written before Arm, which works from the state; the destination is read from place
// afterwards, so these steps cannot be swapped.
Tween Tween::MakeFrom(TweenKind kind, GameObject* obj, const Vector3& from, float time, TweenAxes axes) {
    Tween t = Make(kind, obj, time);
    if (t.state_) {
        TweenState& s = *t.state_;
        s.fromTween = s.hasFrom = true;
        s.from = from;
        s.axes = static_cast<uint8_t>(axes);
        // Not tested for null, since Make has just succeeded with the same system.
        System()->Arm(s);
        s.to = s.place;
    }
    return t;
}

Tween Tween::Move(GameObject* obj, const Vector3& to, float time) {
    return MakeMove(obj, to, time, TweenAxes::XYZ, false);
}
Tween Tween::MoveX(GameObject* obj, float to, float time) {
    return MakeMove(obj, {to, 0, 0}, time, TweenAxes::X, false);
}
Tween Tween::MoveY(GameObject* obj, float to, float time) {
    return MakeMove(obj, {0, to, 0}, time, TweenAxes::Y, false);
}
Tween Tween::MoveZ(GameObject* obj, float to, float time) {
    return MakeMove(obj, {0, 0, to}, time, TweenAxes::Z, false);
}
Tween Tween::MoveLocal(GameObject* obj, const Vector3& to, float time) {
    return MakeMove(obj, to, time, TweenAxes::XYZ, true);
}
Tween Tween::MoveLocalX(GameObject* obj, float to, float time) {
    return MakeMove(obj, {to, 0, 0}, time, TweenAxes::X, true);
}
Tween Tween::MoveLocalY(GameObject* obj, float to, float time) {
    return MakeMove(obj, {0, to, 0}, time, TweenAxes::Y, true);
}
Tween Tween::MoveLocalZ(GameObject* obj, float to, float time) {
    return MakeMove(obj, {0, 0, to}, time, TweenAxes::Z, true);
}
Tween Tween::MoveFrom(GameObject* obj, const Vector3& from, float time) {
    return MakeFrom(TweenKind::Position, obj, from, time, TweenAxes::XYZ);
}
Tween Tween::MoveFromX(GameObject* obj, float from, float time) {
    return MakeFrom(TweenKind::Position, obj, {from, 0, 0}, time, TweenAxes::X);
}
Tween Tween::MoveFromY(GameObject* obj, float from, float time) {
    return MakeFrom(TweenKind::Position, obj, {0, from, 0}, time, TweenAxes::Y);
}
Tween Tween::MoveFromZ(GameObject* obj, float from, float time) {
    return MakeFrom(TweenKind::Position, obj, {0, 0, from}, time, TweenAxes::Z);
}

Tween Tween::Scale(GameObject* obj, const Vector3& to, float time) {
    Tween t = Make(TweenKind::Scale, obj, time);
    if (t.state_) t.state_->to = to;
    return t;
}
Tween Tween::ScaleFrom(GameObject* obj, const Vector3& from, float time) {
    return MakeFrom(TweenKind::Scale, obj, from, time, TweenAxes::XYZ);
}

Tween Tween::Rotate(GameObject* obj, const Vector3& euler, float time) {
    Tween t = Make(TweenKind::Rotation, obj, time);
    if (t.state_) t.state_->to = euler;
    return t;
}
Tween Tween::RotateLocal(GameObject* obj, const Vector3& euler, float time) {
    // A plain rotation is not a from-tween, so SetLocal here merely sets the flag and rearms
    // nothing.
    return Rotate(obj, euler, time).SetLocal(true);
}
Tween Tween::RotateFrom(GameObject* obj, const Vector3& euler, float time) {
    return MakeFrom(TweenKind::Rotation, obj, euler, time, TweenAxes::XYZ);
}
Tween Tween::RotateAround(GameObject* obj, const Vector3& axis, float degrees, float time) {
    Tween t = Make(TweenKind::RotateAround, obj, time);
    if (t.state_) {
        // A zero axis has no direction to normalise, so the turn falls back to the up axis.
        t.state_->axis = axis.sqrMagnitude() > 0.0f ? axis.normalized() : Vector3::up;
        t.state_->angle = degrees;
        // Linear gives an even turning speed; a later SetEase still overrides it.
        t.state_->ease = EaseType::linear;
    }
    return t;
}

Tween Tween::Alpha(GameObject* obj, float to, float time) {
    // Takes the first component that can fade, in the order the object holds them, and leaves the
    // rest alone. A null object falls through to the same warning as one without such a component.
    if (obj)
        for (auto& c : obj->components())
            if (dynamic_cast<IAlphaTarget*>(c.get())) return Alpha(c.get(), to, time);
    Log::Warning("Alpha tween: the object has nothing that can fade; nothing happens.", obj);
    return {};
}

Tween Tween::Alpha(Component* target, float to, float time) {
    // The cast also gives null for a null target, so the early return covers both cases before
    // target is dereferenced below.
    auto* alpha = dynamic_cast<IAlphaTarget*>(target);
    if (!alpha) {
        Log::Warning("Alpha tween: the component cannot fade; nothing happens.", target);
        return {};
    }
    Tween t = Make(TweenKind::Alpha, target->gameObject(), time);
    if (t.state_) {
        // Both fields refer to the same component, once as an object and once through its fading
        // interface, so they have to be set together.
        t.state_->alphaComponent = target;
        t.state_->alpha = alpha;
        // Single numbers travel in the x component of the vectors, here and in the float version
        // of Value.
        t.state_->to.x = to;
    }
    return t;
}

// The owner may be null. With one, the tween counts as active just as long as that object exists;
// without one, until it finishes.
Tween Tween::Value(GameObject* owner, float from, float to, float time, std::function<void(float)> onValue) {
    Tween t = Make(TweenKind::Value, owner, time);
    if (t.state_) {
        t.state_->from.x = from;
        t.state_->to.x = to;
        t.state_->onValue = std::move(onValue);
    }
    return t;
}

Tween Tween::Value(GameObject* owner, const Vector3& from, const Vector3& to, float time,
                   std::function<void(const Vector3&)> onValue) {
    Tween t = Make(TweenKind::ValueVector, owner, time);
    if (t.state_) {
        t.state_->from = from;
        t.state_->to = to;
        t.state_->onVector = std::move(onValue);
    }
    return t;
}

Tween Tween::PunchScale(GameObject* obj, const Vector3& amount, float time) {
    Tween t = Make(TweenKind::PunchScale, obj, time);
    // For punches and shakes the to field holds the strength of the motion, not a destination.
    if (t.state_) t.state_->to = amount;
    return t;
}

Tween Tween::ShakeRotation(GameObject* obj, const Vector3& amount, float time) {
    Tween t = Make(TweenKind::ShakeRotation, obj, time);
    if (t.state_) {
        t.state_->to = amount;
        t.state_->ease = EaseType::linear;
    }
    return t;
}

void Tween::Cancel(GameObject* obj) {
    if (TweenSystem* sys = ExistingSystem()) sys->Cancel(obj);
}

void Tween::CancelAll() {
    if (TweenSystem* sys = ExistingSystem()) sys->CancelAll();
}

bool Tween::IsTweening(GameObject* obj) {
    TweenSystem* sys = ExistingSystem();
    return sys && sys->IsTweening(obj);
}

// Applies a change to the state, taking an armed from-tween apart first and arming it again
// afterwards. Such a tween was armed when it was made, so in MoveFrom(...).SetLocal(true) the
// setter comes after the arming. For other tweens, and for those already started, the change is
// simply written into the state.
template <class F>
Tween& Tween::Rearm(F&& change) {
    if (!state_) return *this;
    TweenState& s = *state_;
    const bool rearm = s.fromTween && s.armed && !s.started;
    TweenSystem* sys = ExistingSystem();
    // Has to come before the change, so that Disarm still sees the axes, space and start value the
    // tween was armed with.
    if (rearm && sys) sys->Disarm(s);
    change(s);
    if (rearm && sys) {
        // Passing false tells Arm not to capture again, unlike the first arming in MakeFrom. The
        // destination is then taken from place once more, as it was there.
        sys->Arm(s, /*capture=*/false);
        s.to = s.place;
    }
    return *this;
}

Tween& Tween::SetEase(EaseType ease) {
    if (state_) state_->ease = ease;
    return *this;
}
Tween& Tween::SetEase(std::string_view easeName) {
    return SetEase(EaseFromName(easeName));
}
Tween& Tween::SetDelay(float seconds) {
    // Ignored once the tween has started, since the wait is over by then. Negative and NaN delays
    // become 0.
    if (state_ && !state_->started) state_->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}
Tween& Tween::SetTime(float seconds) {
    // Unlike the delay, the duration can also be changed while the tween runs.
    if (state_) state_->duration = Duration(seconds);
    return *this;
}
Tween& Tween::SetLocal(bool local) {
    return Rearm([&](TweenState& s) { s.local = local; });
}
Tween& Tween::SetAxes(TweenAxes axes) {
    return Rearm([&](TweenState& s) { s.axes = static_cast<uint8_t>(axes); });
}
// Also works on an ordinary tween, giving it an explicit start. fromTween stays unset in that
// case, so it is not armed early and its destination is kept.
Tween& Tween::SetFrom(const Vector3& from) {
    return Rearm([&](TweenState& s) {
        s.from = from;
        s.hasFrom = true;
    });
}
Tween& Tween::SetFrom(float from) {
    // Filling all three components lets one number serve whichever axis the tween uses, as well as
    // the x of a float value tween.
    return SetFrom(Vector3(from, from, from));
}
Tween& Tween::SetLoopType(LoopType loop) {
    if (state_) state_->loop = loop;
    return *this;
}
Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (state_) state_->ignoreTimeScale = ignore;
    return *this;
}
Tween& Tween::SetExclusive(bool exclusive) {
    if (state_) state_->exclusive = exclusive;
    return *this;
}
Tween& Tween::SetOnStart(std::function<void()> fn) {
    // Each callback setter replaces the function set before it; callbacks do not add up.
    if (state_) state_->onStart = std::move(fn);
    return *this;
}
Tween& Tween::SetOnUpdate(std::function<void(float)> fn) {
    if (state_) state_->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::SetOnComplete(std::function<void()> fn) {
    if (state_) state_->onComplete = std::move(fn);
    return *this;
}

bool Tween::IsActive() const {
    // hasTarget separates a tween that never had an object, which stays active until finished,
    // from one whose object has since gone, which counts as inactive at once.
    return state_ && !state_->finished && (!state_->hasTarget || state_->target);
}

// Stops this one tween, whereas Cancel works by object. With no system left to do it, the state is
// marked finished directly, so IsActive turns false either way.
void Tween::Stop() {
    if (!state_) return;
    if (TweenSystem* sys = ExistingSystem())
        sys->Stop(*state_);
    else
        state_->finished = true;
}
