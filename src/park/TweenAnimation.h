#pragma once
// A looping spin played by the tween library on its object: one turn of `degrees` about the local
// `axis` every `time` seconds, for ever. Changing the time restarts the loop from where the object is,
// so the spin speeds up without a jump.
#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"
#include "platform/tween/Tween.h"

class TweenAnimation : public Behaviour {
public:
    Vector3 axis = Vector3::up;  // local axis of the turn
    float degrees = 360.0f;      // per loop
    float time = 12.0f;          // s per loop; never below kShortestTime

    static constexpr float kShortestTime = 1.0f;

    TweenAnimation() { SetCallbacks(0); }

    void Start() override { Play(); }
    void OnDisable() override { tween_.Stop(); }
    void OnEnable() override {
        if (Internal_Started()) Play();
    }

    // Sets the loop's duration (clamped to kShortestTime) and carries on at the new speed.
    void SetTime(float seconds);
    [[nodiscard]] bool IsPlaying() const { return tween_.IsActive(); }

private:
    void Play();
    Tween tween_;
};
