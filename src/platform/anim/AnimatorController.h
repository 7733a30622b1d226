#pragma once
// A small animation state machine defined in code: parameters, states (each a procedural pose) and
// transitions on conditions over the parameters. Shared by every Animator that uses it.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimatorPose.h"

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode {
    If,        // bool or trigger is set
    IfNot,     // bool is clear
    Greater,   // float/int above threshold
    Less,      // float/int below threshold
    Equals,    // int equals threshold
    NotEqual,  // int differs from threshold
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
    // Where the parameter sits in the controller that last looked it up; parameters are only ever
    // appended, so the place stays right for that controller.
    mutable int parameterIndex = -1;
    mutable const void* parameterIndexOf = nullptr;
};

struct AnimatorState {
    std::string name;
    PoseFunction pose;
    float length = 1.0f;  // s of one cycle at speed 1
    bool loop = true;     // a one-shot state holds its last pose
    float speed = 1.0f;
};

struct AnimatorStateTransition {
    int from = -1;  // state index; -1 = from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;  // all must hold; triggers among them are consumed
    bool hasExitTime = false;
    float exitTime = 1.0f;             // normalized time of the source state the transition waits for
    float duration = 0.1f;             // s of cross-fade (scaled by the animator's speed)
    bool canTransitionToSelf = false;  // for any-state transitions
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = "Controller") : name(std::move(name)) {}

    std::string name;

    AnimatorController& AddParameter(const std::string& name, AnimatorControllerParameterType type);
    // The first state added is the default state.
    AnimatorState& AddState(const std::string& name, PoseFunction pose, float length = 1.0f,
                            bool loop = true);
    // Unknown state names log an error and return a transition that never fires.
    AnimatorStateTransition& AddTransition(const std::string& from, const std::string& to,
                                           std::vector<AnimatorCondition> conditions, float duration = 0.1f);
    AnimatorStateTransition& AddAnyStateTransition(const std::string& to,
                                                   std::vector<AnimatorCondition> conditions,
                                                   float duration = 0.1f);
    // Leaves a state once it has played to exitTime (normalized).
    AnimatorStateTransition& AddExitTransition(const std::string& from, const std::string& to,
                                               float exitTime = 1.0f, float duration = 0.1f);
    void SetDefaultState(const std::string& name);

    int FindState(const std::string& name) const;
    int FindParameter(const std::string& name) const;
    int defaultState() const { return defaultState_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorStateTransition>& transitions() const { return transitions_; }
    // Indices into transitions(), in the order added: those from any state (state -1), or those leaving
    // the given state. Rebuilt when transitions or states were added since the last call.
    const std::vector<int>& TransitionsFrom(int state) const {
        if (indexedTransitions_ == transitions_.size() && fromIndex_.size() == states_.size() + 1 && state >= -1 &&
            state < static_cast<int>(states_.size()))
            return fromIndex_[static_cast<size_t>(state + 1)];
        return IndexTransitions(state);
    }
    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }

private:
    AnimatorStateTransition& Broken();
    const std::vector<int>& IndexTransitions(int state) const;
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorStateTransition> transitions_;
    AnimatorStateTransition broken_;
    int defaultState_ = 0;
    // [0]: from any state; [1 + s]: from state s.
    mutable std::vector<std::vector<int>> fromIndex_;
    mutable size_t indexedTransitions_ = 0;
};

// Condition shorthands: When("iswalk"), WhenNot("iswalk"), WhenAbove("speed", 0.5f) ...
AnimatorCondition When(const std::string& parameter);
AnimatorCondition WhenNot(const std::string& parameter);
AnimatorCondition WhenAbove(const std::string& parameter, float threshold);
AnimatorCondition WhenBelow(const std::string& parameter, float threshold);
AnimatorCondition WhenEquals(const std::string& parameter, int value);
