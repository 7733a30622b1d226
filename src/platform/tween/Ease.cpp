/*
 * Maps a time fraction to a progress fraction for each named easing curve, and converts between
 * curves and their names. Ease handles the two ends and input outside the range, then hands the
 * open interval to Curve, whose formulas may miss 0 or 1 slightly at the ends. The name table is
 * indexed by the enum's numeric value, and both name functions depend on that order. Nothing here
 * keeps state, so the result depends on the arguments alone.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;  // in units of the duration

// Entries must stand in the order of EaseType, since a name's index is cast straight to the enum
// and back. A new curve needs its name at the same position; too few entries would still compile
// and leave empty names at the end.
constexpr std::array<std::string_view, kEaseTypeCount> kNames = {
    "linear",           "easeInQuad",  "easeOutQuad",  "easeInOutQuad",  "easeInCubic",   "easeOutCubic",
    "easeInOutCubic",   "easeInQuart", "easeOutQuart", "easeInOutQuart", "easeInQuint",   "easeOutQuint",
    "easeInOutQuint",   "easeInSine",  "easeOutSine",  "easeInOutSine",  "easeInExpo",    "easeOutExpo",
    "easeInOutExpo",    "easeInCirc",  "easeOutCirc",  "easeInOutCirc",  "easeInBounce",  "easeOutBounce",
    "easeInOutBounce",  "easeInBack",  "easeOutBack",  "easeInOutBack",  "easeInElastic", "easeOutElastic",
    "easeInOutElastic", "punch",       "spring",
};

float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// A sine whose size grows from about 0.001 to 1. The shift s of a quarter period puts the sine at
// -1 when t = 1, so the leading minus makes the curve arrive at 1.
float InElastic(float t, float period) {
    const float s = period / 4.0f;
    const float u = t - 1.0f;
    return -std::pow(2.0f, 10.0f * u) * std::sin((u - s) * (2.0f * kPi) / period);
}

// InElastic turned around: at t = 0 the sine is -1 at full size, and the added 1 brings the result
// to 0. The swing then dies away around 1.
float OutElastic(float t, float period) {
    const float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / period) + 1.0f;
}

// The curves on the open interval (0, 1); the ends are pinned by Ease.
float Curve(EaseType type, float t) {
    switch (type) {
        case EaseType::linear:
            return t;
        case EaseType::easeInQuad:
            return t * t;
        case EaseType::easeOutQuad:
            return t * (2.0f - t);
        case EaseType::easeInOutQuad:
            // The in-out power curves join two mirrored halves at 0.5. The factor is 2 to the
            // power minus one, so both sides meet: here 2 * 0.25 = 0.5, for the cubic 4 * 0.125 =
            // 0.5.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case EaseType::easeInCubic:
            return t * t * t;
        case EaseType::easeOutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case EaseType::easeInOutCubic: {
            const float u = 1.0f - t;
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
        }
        case EaseType::easeInQuart:
            return t * t * t * t;
        case EaseType::easeOutQuart: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u * u;
        }
        case EaseType::easeInOutQuart: {
            const float u = 1.0f - t;
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
        }
        case EaseType::easeInQuint:
            return t * t * t * t * t;
        case EaseType::easeOutQuint: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u * u * u;
        }
        case EaseType::easeInOutQuint: {
            const float u = 1.0f - t;
            return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - 16.0f * u * u * u * u * u;
        }
        case EaseType::easeInSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case EaseType::easeOutSine:
            return std::sin(t * kPi / 2.0f);
        case EaseType::easeInOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case EaseType::easeInExpo:
            // Near t = 0 this is still about 0.001 rather than 0, one reason Ease sets the ends
            // itself.
            return std::pow(2.0f, 10.0f * (t - 1.0f));
        case EaseType::easeOutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case EaseType::easeInOutExpo:
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case EaseType::easeInCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case EaseType::easeOutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case EaseType::easeInOutCirc: {
            // Doubling t gives each half its own quarter circle. For t = 0.75, u is 1.5 and v is
            // -0.5, which yields 0.5 * (0.866 + 1) = 0.933.
            const float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * (1.0f - std::sqrt(1.0f - u * u));
            const float v = u - 2.0f;
            return 0.5f * (std::sqrt(1.0f - v * v) + 1.0f);
        }
        case EaseType::easeInBounce:
            return 1.0f - OutBounce(1.0f - t);
        case EaseType::easeOutBounce:
            return OutBounce(t);
        case EaseType::easeInOutBounce:
            // Each half plays a full bounce at double speed and half height: the first half
            // reversed, the second lifted by 0.5.
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                            : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
        case EaseType::easeInBack: {
            const float s = kBackOvershoot;
            // Negative while t is below s / (s + 1), about 0.63, which is the pull back behind the
            // start: t = 0.5 gives about -0.088.
            return t * t * ((s + 1.0f) * t - s);
        }
        case EaseType::easeOutBack: {
            const float s = kBackOvershoot;
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case EaseType::easeInOutBack: {
            // Each half is scaled by 0.5, which would halve the overshoot too. The larger s makes
            // up for it and keeps the dip at about 0.1, as in easeInBack.
            const float s = kBackOvershoot * 1.525f;
            float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case EaseType::easeInElastic:
            return InElastic(t, kElasticPeriod);
        case EaseType::easeOutElastic:
            return OutElastic(t, kElasticPeriod);
        case EaseType::easeInOutElastic: {
            // The two halves each run over half the duration with a longer period, as is customary.
            const float p = kElasticPeriod * 1.5f;
            const float s = p / 4.0f;
            // u runs from -1 to 1 with the halves meeting at 0. There the sine is -1, so both
            // formulas give 0.5 and the curve has no jump.
            const float u = 2.0f * t - 1.0f;
            if (u < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * (2.0f * kPi) / p);
            return 0.5f * std::pow(2.0f, -10.0f * u) * std::sin((u - s) * (2.0f * kPi) / p) + 1.0f;
        }
        case EaseType::punch:
            // Without the phase shift and the added 1 of OutElastic, the swing starts at 0 and
            // stays around 0. Its first peak is about 0.59, near t = 0.075.
            return std::pow(2.0f, -10.0f * t) * std::sin(t * (2.0f * kPi) / kElasticPeriod);
        case EaseType::spring: {
            // A sine that speeds up with t and fades out as t nears 1 is laid over the straight
            // line t. The next line enlarges the result early on, by a factor that falls from 2.2
            // to 1, so the curve still ends at 1.
            const float v = std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t;
            return v * (1.0f + 1.2f * (1.0f - t));
        }
    }
    // Reached when the value is none of the enumerators, for instance after a cast from a bad
    // number; it then behaves as linear.
    return t;
}

// Folds ASCII letters alone and ignores the locale, which suffices for the names in the table.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}
}  // namespace

float Ease(EaseType type, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    // The end is set exactly because some formulas stop short: easeOutExpo would give about 0.999
    // at t = 1, leaving an object just off its target. Punch has to return to where it began.
    if (t >= 1.0f) return type == EaseType::punch ? 0.0f : 1.0f;
    return Curve(type, t);
}

std::string_view EaseName(EaseType type) {
    const int i = static_cast<int>(type);
    // The range check keeps a bad cast from reading outside the table.
    return (i >= 0 && i < kEaseTypeCount) ? kNames[i] : std::string_view("linear");
}

EaseType EaseFromName(std::string_view name) {
    for (int i = 0; i < kEaseTypeCount; ++i)
        if (SameIgnoringCase(kNames[i], name)) return static_cast<EaseType>(i);
    Log::Warning("Unknown ease type \"" + std::string(name) + "\"; using linear.");
    return EaseType::linear;
}
