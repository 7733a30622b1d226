/*
 * Builds the graph of states and transitions that animators read. Names become indices at the
 * moment a transition or default is set, so the states must be added first. Transitions sit in one
 * list in the order added, and a per-source index over that list is rebuilt on lookup once the
 * counts show that something was added.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/core/Log.h"

AnimatorController& AnimatorController::AddParameter(const std::string& n,
                                                     AnimatorControllerParameterType type) {
    // A repeated name keeps the first parameter and its type, even if the new type differs.
    if (FindParameter(n) >= 0) return *this;
    AnimatorControllerParameter p;
    p.name = n;
    p.type = type;
    parameters_.push_back(p);
    return *this;
}

AnimatorState& AnimatorController::AddState(const std::string& n, PoseFunction pose, float length,
                                            bool loop) {
    AnimatorState s;
    s.name = n;
    s.pose = std::move(pose);
    // A zero, negative or NaN length becomes 1 s.
    s.length = length > 0.0f ? length : 1.0f;
    s.loop = loop;
    states_.push_back(std::move(s));
    // Points into the vector, so finish with it before the next AddState, which may move the
    // states.
    return states_.back();
}

AnimatorStateTransition& AnimatorController::Broken() {
    // One scratch object serves every failed call; the reset drops what an earlier caller wrote to
    // it.
    broken_ = AnimatorStateTransition{};
    broken_.from = -2;  // matches no state
    return broken_;
}

AnimatorStateTransition& AnimatorController::AddTransition(const std::string& from, const std::string& to,
                                                           std::vector<AnimatorCondition> conditions,
                                                           float duration) {
    const int a = FindState(from), b = FindState(to);
    if (a < 0 || b < 0) {
        // If both names are unknown, only the source is reported.
        Log::Error("AnimatorController '" + name + "': no state '" + (a < 0 ? from : to) +
                   "' for a transition");
        return Broken();
    }
    AnimatorStateTransition t;
    t.from = a;
    t.to = b;
    t.conditions = std::move(conditions);
    t.duration = duration;
    transitions_.push_back(std::move(t));
    return transitions_.back();
}

AnimatorStateTransition& AnimatorController::AddAnyStateTransition(const std::string& to,
                                                                   std::vector<AnimatorCondition> conditions,
                                                                   float duration) {
    const int b = FindState(to);
    if (b < 0) {
        Log::Error("AnimatorController '" + name + "': no state '" + to + "' for a transition");
        return Broken();
    }
    AnimatorStateTransition t;
    t.from = -1;
    t.to = b;
    t.conditions = std::move(conditions);
    t.duration = duration;
    transitions_.push_back(std::move(t));
    return transitions_.back();
}

AnimatorStateTransition& AnimatorController::AddExitTransition(const std::string& from, const std::string& to,
                                                               float exitTime, float duration) {
    // With an unknown name this is the scratch transition, so the writes below never reach the
    // list.
    AnimatorStateTransition& t = AddTransition(from, to, {}, duration);
    t.hasExitTime = true;
    t.exitTime = exitTime;
    return t;
}

// Bucket 0 holds the any-state transitions and bucket s + 1 those of state s: with 3 states there
// are 4 buckets, and state 2 uses bucket 3. Only counts are compared, so changing from on an
// already indexed transition goes unnoticed.
const std::vector<int>& AnimatorController::IndexTransitions(int state) const {
    if (indexedTransitions_ != transitions_.size() || fromIndex_.size() != states_.size() + 1) {
        fromIndex_.assign(states_.size() + 1, {});
        for (size_t i = 0; i < transitions_.size(); ++i) {
            const int from = transitions_[i].from;
            if (from >= -1 && from < static_cast<int>(states_.size()))
                fromIndex_[static_cast<size_t>(from + 1)].push_back(static_cast<int>(i));
        }
        indexedTransitions_ = transitions_.size();
    }
    static const std::vector<int> none;
    if (state < -1 || state >= static_cast<int>(states_.size())) return none;
    return fromIndex_[static_cast<size_t>(state + 1)];
}

void AnimatorController::SetDefaultState(const std::string& n) {
    const int i = FindState(n);
    // An unknown name leaves the earlier default in place.
    if (i >= 0)
        defaultState_ = i;
    else
        Log::Error("AnimatorController '" + name + "': no state '" + n + "' to make the default");
}

// The first match wins; AddState accepts duplicate names, so a later twin cannot be found by name.
int AnimatorController::FindState(const std::string& n) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& n) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == n) return static_cast<int>(i);
    return -1;
}

AnimatorCondition When(const std::string& p) {
    return {AnimatorConditionMode::If, p, 0.0f};
}
AnimatorCondition WhenNot(const std::string& p) {
    return {AnimatorConditionMode::IfNot, p, 0.0f};
}
AnimatorCondition WhenAbove(const std::string& p, float t) {
    return {AnimatorConditionMode::Greater, p, t};
}
AnimatorCondition WhenBelow(const std::string& p, float t) {
    return {AnimatorConditionMode::Less, p, t};
}
// The threshold is a float, so integers beyond 16777216 in size may be rounded.
AnimatorCondition WhenEquals(const std::string& p, int v) {
    return {AnimatorConditionMode::Equals, p, static_cast<float>(v)};
}
