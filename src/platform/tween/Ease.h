#pragma once
// Named easing curves for tweens.
#include <string_view>

enum class EaseType {
    linear,
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    punch,   // a decaying wobble around the start: 0 at both ends
    spring,  // overshoots and settles on the end
};

inline constexpr int kEaseTypeCount = static_cast<int>(EaseType::spring) + 1;

// Fraction of the way from start to end at time fraction t (0..1). Every curve gives exactly 0 at t = 0
// and exactly 1 at t = 1, except punch, which gives 0 at both ends. Back, elastic and spring overshoot
// in between. t outside 0..1 is clamped.
float Ease(EaseType type, float t);

// The curve's name as content files spell it ("easeOutExpo").
std::string_view EaseName(EaseType type);
// Parses a curve name (case-insensitive). An unknown name logs a warning and gives linear.
EaseType EaseFromName(std::string_view name);
