/*
 * Plays a controller's state machine and writes the resulting poses to the bones below its object.
 * Setters store parameter values; Evaluate advances the playheads, finishes a running cross-fade,
 * looks for a transition and then applies the pose. Ensure ties the parameter values and playheads
 * to the current controller, and everything that changes state passes through it first. Poses are
 * offsets from each bone's rest transform, which Bind records the first time the bone is used and
 * Rebind restores. During a fade current_ is still the old state and next_ the new one, and they
 * merge when the fade ends.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

using ParamType = AnimatorControllerParameterType;

Animator::Animator() {
    SetCallbacks(kUpdate | kFixedUpdate);
}

// False means there is nothing to play, and callers must stop there because they index the states.
// Controllers are compared by pointer, so assigning another one resets values, playhead and fade
// at the next call.
bool Animator::Ensure() {
    if (!controller || controller->states().empty()) return false;
    if (bound_ == controller.get()) return true;
    // A new controller starts from its defaults.
    bound_ = controller.get();
    values_.assign(controller->parameters().size(), Value{});
    for (size_t i = 0; i < values_.size(); ++i) {
        const auto& p = controller->parameters()[i];
        values_[i] = Value{p.defaultFloat, p.defaultInt, p.defaultBool};
    }
    current_ = Playhead{
        std::clamp(controller->defaultState(), 0, static_cast<int>(controller->states().size()) - 1), 0.0f};
    fading_ = false;
    return true;
}

// Answers the parameter's index, or -1 when the name is unknown or has another type. Each name is
// warned about once per animator, so a call made every frame does not flood the log.
int Animator::Param(const std::string& name, ParamType type) const {
    const int i = controller ? controller->FindParameter(name) : -1;
    if (i >= 0 && controller->parameters()[static_cast<size_t>(i)].type == type) return i;
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.push_back(name);
        Log::Warning("Animator: parameter '" + name + "' does not exist" + (i >= 0 ? " with that type" : ""),
                     gameObject());
    }
    return -1;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (!Ensure()) return;
    if (int i = Param(name, ParamType::Bool); i >= 0) values_[static_cast<size_t>(i)].b = value;
}

// The getters are const and cannot bind, so until something has called Ensure they answer false or
// 0, even if the controller's default differs.
bool Animator::GetBool(const std::string& name) const {
    if (!controller || bound_ != controller.get()) return false;
    const int i = Param(name, ParamType::Bool);
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (!Ensure()) return;
    if (int i = Param(name, ParamType::Float); i >= 0) values_[static_cast<size_t>(i)].f = value;
}

float Animator::GetFloat(const std::string& name) const {
    if (!controller || bound_ != controller.get()) return 0.0f;
    const int i = Param(name, ParamType::Float);
    return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.0f;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (!Ensure()) return;
    if (int i = Param(name, ParamType::Int); i >= 0) values_[static_cast<size_t>(i)].i = value;
}

int Animator::GetInteger(const std::string& name) const {
    if (!controller || bound_ != controller.get()) return 0;
    const int i = Param(name, ParamType::Int);
    return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}

void Animator::SetTrigger(const std::string& name) {
    if (!Ensure()) return;
    // Triggers share the bool slot. A trigger stays set until a transition that names it begins or
    // ResetTrigger clears it, so it can wait out a running cross-fade.
    if (int i = Param(name, ParamType::Trigger); i >= 0) values_[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(const std::string& name) {
    if (!Ensure()) return;
    if (int i = Param(name, ParamType::Trigger); i >= 0) values_[static_cast<size_t>(i)].b = false;
}

// Jumps without a cross-fade and drops any that is running. A normalizedTime of 0.5 in a 2 s state
// starts at 1 s. The pose is written at once instead of at the next evaluation.
void Animator::Play(const std::string& stateName, float normalizedTime) {
    if (!Ensure()) return;
    const int s = controller->FindState(stateName);
    if (s < 0) {
        Log::Warning("Animator: no state named '" + stateName + "' to play", gameObject());
        return;
    }
    fading_ = false;
    current_ = Playhead{s, normalizedTime * controller->states()[static_cast<size_t>(s)].length};
    ApplyPose();
}

// Before binding, this answers the state the controller would start in. During a cross-fade it is
// still the state being left; GetNextStateName gives the other.
std::string Animator::GetCurrentStateName() const {
    if (!controller || bound_ != controller.get()) {
        if (controller && !controller->states().empty())
            return controller->states()[static_cast<size_t>(controller->defaultState())].name;
        return {};
    }
    return controller->states()[static_cast<size_t>(current_.state)].name;
}

bool Animator::IsInState(const std::string& stateName) const {
    return GetCurrentStateName() == stateName;
}

std::string Animator::GetNextStateName() const {
    if (!fading_ || !controller || bound_ != controller.get()) return {};
    return controller->states()[static_cast<size_t>(next_.state)].name;
}

// Not wrapped for looping states: 2.5 means halfway through the third round.
float Animator::Normalized(const Playhead& p) const {
    return p.time / controller->states()[static_cast<size_t>(p.state)].length;
}

float Animator::GetCurrentStateNormalizedTime() const {
    if (!controller || bound_ != controller.get()) return 0.0f;
    return Normalized(current_);
}

bool Animator::Holds(const AnimatorCondition& c) const {
    // The lookup by name is cached in the condition together with the controller it was made for,
    // so another controller sharing the condition looks it up afresh.
    if (c.parameterIndexOf != controller.get() || c.parameterIndex < 0) {
        c.parameterIndex = controller->FindParameter(c.parameter);
        c.parameterIndexOf = controller.get();
    }
    const int i = c.parameterIndex;
    // A condition on an unknown parameter fails in every mode, IfNot included.
    if (i < 0) return false;
    const Value& v = values_[static_cast<size_t>(i)];
    const ParamType type = controller->parameters()[static_cast<size_t>(i)].type;
    const float number = type == ParamType::Int ? static_cast<float>(v.i) : v.f;
    switch (c.mode) {
        case AnimatorConditionMode::If:
            return v.b;
        case AnimatorConditionMode::IfNot:
            return !v.b;
        case AnimatorConditionMode::Greater:
            return number > c.threshold;
        case AnimatorConditionMode::Less:
            return number < c.threshold;
        case AnimatorConditionMode::Equals:
            return number == c.threshold;
        case AnimatorConditionMode::NotEqual:
            return number != c.threshold;
    }
    return false;
}

// Starts the first transition whose tests all pass and answers whether there was one. Order
// decides between several that could fire: any-state transitions, stored with from = -1, win over
// those of the current state.
bool Animator::TryTransitions() {
    // Any-state transitions are looked at first, then those leaving the current state, in the order added.
    const auto& all = controller->transitions();
    for (int pass = 0; pass < 2; ++pass)
        for (int index : controller->TransitionsFrom(pass == 0 ? -1 : current_.state)) {
            const AnimatorStateTransition& t = all[static_cast<size_t>(index)];
            if (pass == 0 ? t.from != -1 : t.from != current_.state) continue;
            // Without this, an any-state transition whose condition stays true would restart its
            // own target state over and over.
            if (pass == 0 && t.to == current_.state && !t.canTransitionToSelf) continue;
            // With exitTime 0.9 a 2 s state can be left from 1.8 s on; a looping state stays past
            // that point in later rounds, because the time is not wrapped.
            if (t.hasExitTime && Normalized(current_) < t.exitTime) continue;
            if (t.conditions.empty() && !t.hasExitTime) continue;  // would fire every frame
            bool all = true;
            for (const AnimatorCondition& c : t.conditions) all = all && Holds(c);
            if (!all) continue;
            Begin(t);
            return true;
        }
    return false;
}

// Only the triggers this transition names are used up; others stay set for later. With no duration
// the switch is immediate, so fading_ is true only with a fadeDuration_ above 0, which ApplyPose
// relies on when it divides by it.
void Animator::Begin(const AnimatorStateTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        const int i = controller->FindParameter(c.parameter);
        if (i >= 0 && controller->parameters()[static_cast<size_t>(i)].type == ParamType::Trigger)
            values_[static_cast<size_t>(i)].b = false;  // consumed
    }
    if (t.duration <= 0.0f) {
        fading_ = false;
        current_ = Playhead{t.to, 0.0f};
        return;
    }
    fading_ = true;
    next_ = Playhead{t.to, 0.0f};
    fadeElapsed_ = 0.0f;
    fadeDuration_ = t.duration;
}

// One step of the state machine. The playheads move before the transitions are tested, so exit
// times see this step's time, and a transition that fires already shows in the pose written below.
void Animator::Evaluate(float dt) {
    if (!Ensure()) return;
    const float step = dt * speed;
    const auto& states = controller->states();
    current_.time += step * states[static_cast<size_t>(current_.state)].speed;
    if (fading_) {
        next_.time += step * states[static_cast<size_t>(next_.state)].speed;
        // The fade runs on the animator's speed but not on the states' own: 0.25 s at speed 2
        // takes 0.125 s. The absolute value lets a fade finish when speed is negative.
        fadeElapsed_ += std::fabs(step);
        if (fadeElapsed_ >= fadeDuration_) {
            // next_ has been advancing all through the fade, so its playhead is carried over
            // rather than restarted.
            current_ = next_;
            fading_ = false;
        }
    }
    // A transition fires at most once per evaluation; a cross-fade in progress is not interrupted.
    if (!fading_) TryTransitions();
    // Only the bone writes are skipped; time and transitions have already moved on, so game code
    // sees the same states with or without drawing.
    if (cullingMode == AnimatorCullingMode::CullUpdateTransforms && Renderer::NothingDrawn()) return;
    ApplyPose();
}

// Update and FixedUpdate split the work by updateMode, so an animator is never advanced by both in
// the same mode.
void Animator::Update() {
    if (updateMode == AnimatorUpdateMode::AnimatePhysics) return;
    Evaluate(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

void Animator::FixedUpdate() {
    if (updateMode == AnimatorUpdateMode::AnimatePhysics) Evaluate(Time::fixedDeltaTime);
}

void Animator::Sample(const Playhead& p, AnimatorPose& out) const {
    // Cleared first, so a state without a pose function yields no entries and its bones go to
    // rest.
    out.Clear();
    const AnimatorState& s = controller->states()[static_cast<size_t>(p.state)];
    if (!s.pose) return;
    float t = p.time;
    if (s.loop) {
        // fmod keeps the sign, so negative times are moved up: in a 2 s loop, 5 becomes 1 and -0.5
        // becomes 1.5.
        t = std::fmod(t, s.length);
        if (t < 0.0f) t += s.length;
    } else {
        t = std::clamp(t, 0.0f, s.length);
    }
    s.pose(t, out);
}

Transform* Animator::FindChild(const std::string& name) const {
    // Depth first below this object; the object itself is moved by game code, never by poses.
    std::vector<Transform*> stack(transform()->children().rbegin(), transform()->children().rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject()->name == name) return t;
        // Pushed in reverse so the first child is popped first; among bones of the same name, the
        // first in hierarchy order wins.
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

Animator::Binding* Animator::Bind(int bone) {
    if (bone < 0) return nullptr;
    if (bone >= static_cast<int>(bindings_.size())) bindings_.resize(static_cast<size_t>(bone) + 1);
    Binding& b = bindings_[static_cast<size_t>(bone)];
    // The search runs once per bone, found or not, so a child added later is not picked up until
    // Rebind clears the list.
    if (!b.looked) {
        b.looked = true;
        if (Transform* t = FindChild(AnimatorBones::Name(bone))) {
            b.transform = t;
            b.restRotation = t->localRotation;
            b.restPosition = t->localPosition;
        }
    }
    return b.transform ? &b : nullptr;
}

// Both poses' bones are bound before anything is written, so a bone's rest is recorded before its
// first pose. At 0.1 s of a 0.25 s fade the weight w is 0.4.
void Animator::ApplyPose() {
    if (!transform()) return;
    Sample(current_, poseA_);
    const float w = fading_ ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 0.0f;
    if (fading_) Sample(next_, poseB_);
    for (int i = 0; i < poseA_.count; ++i) Bind(poseA_.entries[i].bone);
    if (fading_)
        for (int i = 0; i < poseB_.count; ++i) Bind(poseB_.entries[i].bone);
    // Every bone any pose has touched is written, so limbs a state leaves alone return to rest.
    for (size_t bone = 0; bone < bindings_.size(); ++bone) {
        Binding& b = bindings_[bone];
        Transform* t = b.transform.get();
        if (!t) continue;
        const auto* a = poseA_.Find(static_cast<int>(bone));
        Quaternion rot = a ? a->rotation : Quaternion::identity;
        Vector3 off = a ? a->offset : Vector3::zero;
        if (fading_) {
            const auto* n = poseB_.Find(static_cast<int>(bone));
            // A bone that only one of the two poses moves blends with the identity, which is its
            // rest, instead of snapping.
            rot = Quaternion::Slerp(rot, n ? n->rotation : Quaternion::identity, w);
            off = Vector3::Lerp(off, n ? n->offset : Vector3::zero, w);
        }
        t->localRotation = b.restRotation * rot;
        t->localPosition = b.restPosition + off;
    }
}

// The rest values go back before the bindings are dropped; otherwise the next Bind would record a
// posed bone as its rest.
void Animator::Rebind() {
    for (Binding& b : bindings_)
        if (Transform* t = b.transform.get()) {
            t->localRotation = b.restRotation;
            t->localPosition = b.restPosition;
        }
    bindings_.clear();
}
