#pragma once
// Keeps a prompt clear of the HUD pieces it must not cover (the timer, the speed panel, the prompts
// placed before it). Each frame it shows, it starts from its designed place and tries places further and
// further down and up the screen until its rect, `gap` pixels wider all round, meets none of the shown
// pieces and stays inside the screen; a prompt wider than the screen is shrunk to fit. Prompts avoid
// only those listed before them, so two prompts never chase each other.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

class RectTransform;

class KeepClear : public Behaviour {
public:
    KeepClear() { SetCallbacks(kLateUpdate); }

    std::vector<Ref<RectTransform>> avoid;  // shown ones are kept clear of; hidden ones are ignored
    float gap = 10.0f;                      // screen pixels between the prompt and what it avoids
    float step = 8.0f;                      // screen pixels between the places tried

    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit();

    // The vertical shift (screen pixels) nearest to 0 that puts `rect` inside `screen` clear of every
    // rect in `blocked` by `gap`, trying multiples of `step`; 0 when no place is clear.
    static float ClearShift(const Rect& rect, const Rect& screen, const std::vector<Rect>& blocked, float gap,
                            float step);

private:
    bool hasDesigned_ = false;
    Vector2 designed_;  // canvas units
};
