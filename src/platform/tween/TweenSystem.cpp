/*
 * Runs the tweens: a flat list of shared states is stepped once per Tick, and each state goes from
 * waiting to started to finished. Tick counts the delay down, lets Begin fix the start and end
 * values, turns elapsed time into a fraction and hands that to Apply, which writes the transform,
 * the alpha or a value callback. Arm and Disarm work before the start, placing an object at its
 * from value and taking it back. Stopping just sets a flag, and Compact erases flagged entries
 * when no tick is running, so callbacks may stop or add tweens while the list is being walked.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/AlphaTarget.h"
#include "platform/core/CallbackGuard.h"
#include "platform/core/RunContext.h"
#include "platform/core/Time.h"

namespace {
// s; absorbs float rounding so a 1 s tween at 60 frames a second ends on frame 60, not 61.
constexpr float kTimeEpsilon = 1e-5f;

// Bit 0 is x, bit 1 is y and bit 2 is z. For XZ (5), i = 1 gives 5 >> 1 = 2, whose lowest bit is
// 0, so y is not driven.
bool Driven(uint8_t axes, int i) {
    return (axes >> i) & 1u;
}

// With axes XY (3), driven (-90, 0, 0) and rest (10, 20, 30) this gives (-90, 0, 30).
Vector3 Merge(const Vector3& driven, const Vector3& rest, uint8_t axes) {
    Vector3 v = rest;
    for (int i = 0; i < 3; ++i)
        if (Driven(axes, i)) v[i] = driven[i];
    return v;
}

// Exact at both ends: e = 0 gives a, e = 1 gives b.
float Mix(float a, float b, float e) {
    // The shorter a + (b - a) * e could miss b by a rounding step. The fraction is not clamped, so
    // an ease that overshoots passes the end: 0 to 10 at e = 1.1 gives 11.
    return a * (1.0f - e) + b * e;
}

bool IsVectorKind(TweenKind k) {
    return k == TweenKind::Position || k == TweenKind::Rotation || k == TweenKind::Scale;
}

// Tweens of the same property of one object conflict; value tweens drive nothing and never do.
int Property(TweenKind k) {
    // Both rotation kinds share a number, so either one stops the other. Punch and shake have
    // numbers of their own, so starting one leaves a plain scale or rotation tween running.
    switch (k) {
        case TweenKind::Position:
            return 1;
        case TweenKind::Rotation:
        case TweenKind::RotateAround:
            return 2;
        case TweenKind::Scale:
            return 3;
        case TweenKind::Alpha:
            return 4;
        case TweenKind::PunchScale:
            return 5;
        case TweenKind::ShakeRotation:
            return 6;
        case TweenKind::Value:
        case TweenKind::ValueVector:
            return 0;
    }
    return 0;
}

Vector3 ReadVector(TweenKind kind, const Transform& t, bool local) {
    switch (kind) {
        case TweenKind::Position:
            return local ? t.localPosition : t.position();
        case TweenKind::Rotation:
            return local ? t.localEulerAngles() : t.eulerAngles();
        case TweenKind::Scale:
            return t.localScale;
        default:
            return Vector3::zero;
    }
}

Vector3 ReadVector(const TweenState& s, const Transform& t) {
    return ReadVector(s.kind, t, s.local);
}

Quaternion ReadRotation(const TweenState& s, const Transform& t) {
    return s.local ? t.localRotation : t.rotation();
}

void WriteRotation(const TweenState& s, Transform& t, const Quaternion& q) {
    if (s.local)
        t.localRotation = q;
    else
        t.SetRotation(q);
}

// Takes the tween's object back to what it had before its own offset (punch, shake) was added.
void RemoveOffset(TweenState& s) {
    // A tween that has not started has added nothing yet, so it is left alone.
    GameObject* go = s.target.get();
    if (!go || !s.started) return;
    Transform& t = *go->transform();
    if (s.kind == TweenKind::PunchScale) {
        // If the scale is still the one last written, the stored start is put back, which avoids
        // the rounding of a subtraction. Otherwise someone else has changed it, and just this
        // tween's share is taken off.
        t.localScale = t.localScale == s.lastScale ? s.start : t.localScale - s.offset;
    } else if (s.kind == TweenKind::ShakeRotation) {
        // Apply multiplies the shake on the right of the base rotation, so its inverse must go on
        // the right too; quaternion products depend on their order.
        t.localRotation = t.localRotation == s.lastRot
                              ? s.startRot
                              : t.localRotation * Quaternion::Inverse(Quaternion::Euler(s.offset));
    }
    s.offset = Vector3::zero;
}

float NextRandom(uint32_t& state) {  // xorshift32, in -1..1
    // The state must never be 0, because shifts and xors of 0 stay 0. Add sets the lowest bit of
    // the seed for this reason.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483647.5f - 1.0f;
}
}  // namespace

void TweenSystem::LateFrame() {
    Tick(Time::deltaTime, Time::unscaledDeltaTime);
}

// Puts the tween in the list without starting it. The list and the caller share the state, so what
// the caller sets on the returned pointer before the next Tick takes effect. A null target is
// accepted and marks a tween without an owner.
std::shared_ptr<TweenState> TweenSystem::Add(TweenKind kind, GameObject* target) {
    auto s = std::make_shared<TweenState>();
    s->id = nextId_++;
    s->kind = kind;
    s->target = target;
    s->hasTarget = target != nullptr;
    s->rng = static_cast<uint32_t>(Run::Random().Stream(RandomPurpose::Effects)()) | 1u;
    tweens_.push_back({target, s});
    return s;
}

// Does nothing once the tween has started or for kinds other than position, rotation and scale.
// With capture false, the destination recorded earlier is kept, which matters because the object
// may by now stand at its from value.
void TweenSystem::Arm(TweenState& s, bool capture) {
    GameObject* go = s.target.get();
    if (!go || s.started || !IsVectorKind(s.kind)) return;
    Transform& t = *go->transform();
    // Read in the frame chosen by s.local, and Disarm writes it back in that same frame. A change
    // of s.local therefore has to come after Disarm and before the next Arm.
    s.preArm = ReadVector(s, t);
    s.preArmRot = ReadRotation(s, t);
    if (capture) {
        for (int f = 0; f < 2; ++f) {
            s.placeIn[f] = ReadVector(s.kind, t, f == 1);
            s.placeRotIn[f] = f == 1 ? t.localRotation : t.rotation();
        }
        // An entrance played again before the last one finished still goes back to the real place,
        // not to wherever the interrupted one had got to.
        for (auto& [key, o] : tweens_) {
            if (key != go || o.get() == &s || o->finished || !o->fromTween || !o->armed ||
                o->target.get() != go)
                continue;
            if (o->kind != s.kind) continue;
            for (int f = 0; f < 2; ++f) {
                s.placeIn[f] = o->placeIn[f];
                s.placeRotIn[f] = o->placeRotIn[f];
            }
        }
    }
    s.place = s.placeIn[s.local ? 1 : 0];
    s.placeRot = s.placeRotIn[s.local ? 1 : 0];
    // The first call ends running tweens of this property, which would otherwise overwrite the
    // from value on their next step. The second also ends from tweens still in their delay. Other
    // waiting tweens stay and start later. Both come after the loop above, which skips finished
    // tweens and so needs the earlier entrance unfinished to copy its destination.
    StopOthers(s, /*includeWaiting=*/false, /*onlyFromTweens=*/false);
    StopOthers(s, /*includeWaiting=*/true, /*onlyFromTweens=*/true);
    // Axes that are not driven take the destination's value. A from value of -152 on y with a
    // place of (10, 40, 0) puts the object at (10, -152, 0).
    const Vector3 v = Merge(s.from, s.place, s.axes);
    switch (s.kind) {
        case TweenKind::Position:
            if (s.local)
                t.localPosition = v;
            else
                t.SetPosition(v);
            break;
        case TweenKind::Rotation:
            WriteRotation(s, t, Quaternion::Euler(v));
            break;
        case TweenKind::Scale:
            t.localScale = v;
            break;
        default:
            break;
    }
    s.armed = true;
}

// Restores the transform but leaves placeIn and placeRotIn alone, so Arm can follow with capture
// false and still know the destination.
void TweenSystem::Disarm(TweenState& s) {
    GameObject* go = s.target.get();
    if (!go || !s.armed || s.started) return;
    Transform& t = *go->transform();
    switch (s.kind) {
        case TweenKind::Position:
            if (s.local)
                t.localPosition = s.preArm;
            else
                t.SetPosition(s.preArm);
            break;
        case TweenKind::Rotation:
            WriteRotation(s, t, s.preArmRot);
            break;
        case TweenKind::Scale:
            t.localScale = s.preArm;
            break;
        default:
            break;
    }
    s.armed = false;
}

// The caller must hold its own shared_ptr to the state: outside a tick, Compact drops the list's
// reference before this returns.
void TweenSystem::Stop(TweenState& s) {
    if (s.finished) return;
    RemoveOffset(s);
    s.finished = true;
    if (tickDepth_ == 0) Compact();
}

void TweenSystem::StopOthers(const TweenState& s, bool includeWaiting, bool onlyFromTweens) {
    const int prop = Property(s.kind);
    if (prop == 0 || !s.hasTarget) return;
    GameObject* go = s.target.get();
    for (auto& [key, o] : tweens_) {
        if (key != go || o.get() == &s || o->finished || o->target.get() != go || Property(o->kind) != prop)
            continue;
        if (!includeWaiting && !o->started) continue;
        if (onlyFromTweens && !o->fromTween) continue;
        RemoveOffset(*o);
        o->finished = true;
    }
}

// The order matters. Others are stopped before any start value is read, because that takes a
// running punch's offset off. A button of scale 1 tapped again while at 1.2 is put back to 1
// first; read earlier, 1.2 would become its new resting scale. The callback comes last, so it
// finds the tween fully set up.
void TweenSystem::Begin(TweenState& s) {
    s.started = true;
    s.elapsed = 0.0f;
    GameObject* go = s.target.get();
    if (s.exclusive) StopOthers(s, /*includeWaiting=*/false, /*onlyFromTweens=*/false);
    switch (s.kind) {
        case TweenKind::Position:
        case TweenKind::Scale:
        case TweenKind::Rotation: {
            const Transform& t = *go->transform();
            const Vector3 base = s.fromTween ? s.place : ReadVector(s, t);
            s.start = s.hasFrom ? Merge(s.from, base, s.axes) : base;
            s.end = Merge(s.to, base, s.axes);
            // The end is moved to within half a turn of the start, so plain mixing goes the short
            // way. From 350 to 10 degrees the difference is 20, so the end becomes 370 instead of
            // running back through 340 degrees.
            if (s.kind == TweenKind::Rotation)
                for (int i = 0; i < 3; ++i) s.end[i] = s.start[i] + Mathf::DeltaAngle(s.start[i], s.end[i]);
            break;
        }
        case TweenKind::RotateAround:
            s.startRot = ReadRotation(s, *go->transform());
            break;
        case TweenKind::Alpha:
            s.start.x = s.hasFrom ? s.from.x : s.alpha->GetAlpha();
            s.end.x = s.to.x;
            break;
        case TweenKind::Value:
        case TweenKind::ValueVector:
            s.start = s.from;
            s.end = s.to;
            break;
        case TweenKind::PunchScale:
            s.start = s.lastScale = go->transform()->localScale;
            s.offset = Vector3::zero;
            break;
        case TweenKind::ShakeRotation:
            s.startRot = s.lastRot = go->transform()->localRotation;
            s.offset = Vector3::zero;
            break;
    }
    if (s.onStart) s.onStart();
}

void TweenSystem::Apply(TweenState& s, float fraction) {
    GameObject* go = s.target.get();
    Transform* t = go ? go->transform() : nullptr;
    const float e = Ease(s.ease, fraction);
    switch (s.kind) {
        case TweenKind::Position: {
            // The position is read afresh and just the driven axes are replaced, so movement on
            // the other axes by other code survives. The rotation case below differs: it writes
            // all three angles.
            Vector3 v = s.local ? t->localPosition : t->position();
            for (int i = 0; i < 3; ++i)
                if (Driven(s.axes, i)) v[i] = Mix(s.start[i], s.end[i], e);
            if (s.local)
                t->localPosition = v;
            else
                t->SetPosition(v);
            break;
        }
        case TweenKind::Scale:
            for (int i = 0; i < 3; ++i)
                if (Driven(s.axes, i)) t->localScale[i] = Mix(s.start[i], s.end[i], e);
            break;
        case TweenKind::Rotation: {
            Quaternion q;
            // Using the stored quaternion avoids a trip through Euler angles. The test on e keeps
            // an ease that does not end at 1 from snapping to the destination.
            if (fraction >= 1.0f && s.fromTween && e == 1.0f) {
                q = s.placeRot;  // back exactly where it was placed
            } else {
                Vector3 v;
                for (int i = 0; i < 3; ++i) v[i] = Mix(s.start[i], s.end[i], e);
                q = Quaternion::Euler(v);
            }
            WriteRotation(s, *t, q);
            break;
        }
        case TweenKind::RotateAround: {
            // The angle is measured from the starting rotation, not added to the last frame's, so
            // rounding does not build up. Multiplying on the right turns about the object's own
            // axis, on the left about a world axis.
            const Quaternion q = Quaternion::AngleAxis(s.angle * e, s.axis);
            if (s.local)
                t->localRotation = s.startRot * q;
            else
                t->SetRotation(q * s.startRot);
            break;
        }
        case TweenKind::Alpha:
            s.alpha->SetAlpha(Mix(s.start.x, s.end.x, e));
            break;
        case TweenKind::Value:
            if (s.onValue) s.onValue(Mix(s.start.x, s.end.x, e));
            break;
        case TweenKind::ValueVector:
            if (s.onVector)
                s.onVector(Vector3(Mix(s.start.x, s.end.x, e), Mix(s.start.y, s.end.y, e),
                                   Mix(s.start.z, s.end.z, e)));
            break;
        case TweenKind::PunchScale: {
            // Someone else changed the scale since our last write: keep their change, swap our offset.
            const Vector3 base = t->localScale == s.lastScale ? s.start : t->localScale - s.offset;
            s.start = base;
            s.offset = s.to * Ease(EaseType::punch, fraction);
            t->localScale = s.lastScale = base + s.offset;
            break;
        }
        case TweenKind::ShakeRotation: {
            const Quaternion base = t->localRotation == s.lastRot
                                        ? s.startRot
                                        : t->localRotation * Quaternion::Inverse(Quaternion::Euler(s.offset));
            s.startRot = base;
            // The jitter's limit shrinks in a straight line: an amount of 10 degrees at fraction
            // 0.75 leaves at most 2.5 degrees either way.
            const float fade = 1.0f - Mathf::Clamp01(fraction);
            for (int i = 0; i < 3; ++i) s.offset[i] = s.to[i] * NextRandom(s.rng) * fade;
            t->localRotation = s.lastRot = fraction >= 1.0f ? base : base * Quaternion::Euler(s.offset);
            if (fraction >= 1.0f) s.offset = Vector3::zero;
            break;
        }
    }
}

void TweenSystem::Tick(float scaledDt, float unscaledDt) {
    // A counter and not a flag, so a Tick called from a callback does not compact the list under
    // the outer loop's index.
    ++tickDepth_;
    // Tweens made by callbacks during this tick wait for the next one.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenState> keep = tweens_[i].state;  // callbacks may grow the list
        TweenState& s = *keep;
        if (s.finished) continue;
        GameObject* go = s.target.get();
        // The target of an ownerless value tween is null as well, so hasTarget is needed to tell
        // it from one whose object was destroyed.
        if ((s.hasTarget && !go) || (s.kind == TweenKind::Alpha && !s.alphaComponent)) {
            s.finished = true;  // its object is gone: end quietly, without onComplete
            continue;
        }
        // This comes before the delay is counted, so the delay of an inactive object stands still
        // too.
        if (go && !go->activeInHierarchy()) continue;  // paused with its object

        float dt = s.ignoreTimeScale ? unscaledDt : scaledDt;
        if (!s.started) {
            s.delay -= dt;
            if (s.delay > kTimeEpsilon) continue;
            // A delay of 0.01 s met by a 0.016 s frame leaves -0.006, so the tween starts 0.006 s
            // in and staggered tweens keep their spacing at any frame rate.
            dt = s.delay < 0.0f ? -s.delay : 0.0f;  // the part of this frame after the delay ended
            s.delay = 0.0f;
            Begin(s);
            // The start callback may have stopped the tween or destroyed its object, and Apply
            // would then use a null transform.
            if (s.finished || (s.hasTarget && !s.target)) continue;
        }

        s.elapsed += dt;
        float fraction = 1.0f;
        bool complete = false;
        // Tested before the loop type because the branches below divide by the duration.
        if (s.duration <= 0.0f) {
            complete = true;
        } else if (s.loop == LoopType::none) {
            complete = s.elapsed >= s.duration - kTimeEpsilon;
            fraction = complete ? 1.0f : s.elapsed / s.duration;
        } else {
            const float cycles = std::floor(s.elapsed / s.duration);
            const float within = s.elapsed / s.duration - cycles;
            // Odd cycles run backwards. With a duration of 1, an elapsed 1.25 gives cycle 1 and
            // 0.25 within it, so the fraction is 0.75.
            const bool backwards = s.loop == LoopType::pingPong && std::fmod(cycles, 2.0f) >= 1.0f;
            fraction = backwards ? 1.0f - within : within;
            // Keep elapsed small so long loops do not lose float precision.
            if (s.loop == LoopType::loop || !backwards) s.elapsed -= cycles * s.duration;
        }

        Apply(s, fraction);
        if (s.onUpdate && !s.finished)
            GuardedCallback(nullptr, "a tween's update", [&] { s.onUpdate(Ease(s.ease, fraction)); });
        if (complete && !s.finished) {
            // Set before the callback, so inside it this tween no longer counts as active and
            // stopping it does nothing.
            s.finished = true;
            if (s.onComplete && (!s.hasTarget || s.target))
                GuardedCallback(nullptr, "a tween's completion", [&] { s.onComplete(); });
        }
    }
    --tickDepth_;
    if (tickDepth_ == 0) Compact();
}

void TweenSystem::Compact() {
    std::erase_if(tweens_, [](const Entry& e) { return e.state->finished; });
}

void TweenSystem::Cancel(const GameObject* obj) {
    // Without this check, null would match the ownerless value tweens, whose key and target are
    // both null, and end them all.
    if (!obj) return;
    for (auto& [key, s] : tweens_)
        if (key == obj && !s->finished && s->target.get() == obj) {
            RemoveOffset(*s);
            s->finished = true;
        }
    if (tickDepth_ == 0) Compact();
}

void TweenSystem::CancelAll() {
    for (auto& e : tweens_) {
        if (e.state->finished) continue;
        RemoveOffset(*e.state);
        e.state->finished = true;
    }
    if (tickDepth_ == 0) Compact();
}

bool TweenSystem::IsTweening(const GameObject* obj) const {
    if (!obj) return false;
    // Finished entries can still be listed during a tick, so the flag has to be checked as well as
    // the object.
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Entry& e) {
        return e.key == obj && !e.state->finished && e.state->target.get() == obj;
    });
}

int TweenSystem::activeCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const Entry& e) {
        // A tween whose object was destroyed is not flagged until the next Tick reaches it, so it
        // is left out here by its dead target.
        return !e.state->finished && (!e.state->hasTarget || e.state->target);
    }));
}
