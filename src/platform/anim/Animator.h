#pragma once
// Plays an AnimatorController on an object: keeps its parameters, runs its state machine and writes the
// current state's pose (cross-faded during transitions) into the named child transforms.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Transform;

enum class AnimatorUpdateMode {
    Normal,          // game time: frozen while timeScale is 0
    AnimatePhysics,  // advanced in the fixed step
    UnscaledTime,    // real time: keeps moving in a paused game (menus)
};

enum class AnimatorCullingMode {
    AlwaysAnimate,         // poses are written every evaluation
    CullUpdateTransforms,  // while nothing is drawn, states and parameters run but no pose is written
};

class Animator final : public Behaviour {
public:
    Animator();

    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;  // multiplies the passage of time for states and cross-fades
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;

    // Unknown names (or the wrong kind) log a warning once per name and change nothing.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    // A trigger stays set until a transition that tests it fires (which clears it) or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // Jumps straight to a state (no cross-fade) at a normalized time.
    void Play(const std::string& stateName, float normalizedTime = 0.0f);
    std::string GetCurrentStateName() const;
    bool IsInState(const std::string& stateName) const;
    float GetCurrentStateNormalizedTime() const;
    bool IsInTransition() const { return fading_; }
    std::string GetNextStateName() const;  // empty unless in a transition

    // Advances by dt seconds (before speed), runs transitions and writes the pose. Update calls it.
    void Evaluate(float dt);
    // Puts every animated transform back to its rest pose and forgets the bindings.
    void Rebind();

    void Update() override;
    void FixedUpdate() override;

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Binding {
        bool looked = false;
        Ref<Transform> transform;
        Quaternion restRotation = Quaternion::identity;
        Vector3 restPosition;
    };
    struct Playhead {
        int state = -1;
        float time = 0.0f;  // s since the state began (speed-scaled)
    };

    bool Ensure();
    int Param(const std::string& name, AnimatorControllerParameterType type) const;
    bool Holds(const AnimatorCondition& c) const;
    bool TryTransitions();
    void Begin(const AnimatorStateTransition& t);
    float Normalized(const Playhead& p) const;
    void Sample(const Playhead& p, AnimatorPose& out) const;
    void ApplyPose();
    Binding* Bind(int bone);
    Transform* FindChild(const std::string& name) const;

    const AnimatorController* bound_ = nullptr;
    std::vector<Value> values_;
    Playhead current_, next_;
    bool fading_ = false;
    float fadeElapsed_ = 0.0f, fadeDuration_ = 0.0f;
    std::vector<Binding> bindings_;  // by bone id
    AnimatorPose poseA_, poseB_;
    mutable std::vector<std::string> warned_;
};
