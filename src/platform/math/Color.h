/*
 * A four-float colour value with blending, tinting, contrast and text output. The arithmetic
 * operators treat alpha like the other channels and do not clamp, so results can leave 0..1; only
 * the luminance calculation clamps components, and it does so on copies. ContrastRatio builds on
 * RelativeLuminance, which decodes each component before weighting it, while grayscale weights the
 * stored values directly.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include "platform/math/MathFormat.h"
#include "platform/math/Mathf.h"

// Linear RGBA colour, components nominally 0..1 (not clamped: HDR and tinting may exceed 1).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    // Only declared here, because Color is still incomplete inside its own body; the constexpr
    // definitions follow the struct.
    static const Color white;
    static const Color black;
    static const Color clear;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color gray;
    static const Color grey;
    static const Color cyan;
    static const Color magenta;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    // 0xRRGGBB, e.g. FromHex(0xFF8800) for orange.
    static constexpr Color FromHex(std::uint32_t rgb, float alpha = 1.0f) {
        // The masks drop anything above the low 24 bits. 0xFF8800 splits into 255, 136 and 0, so g
        // becomes about 0.533.
        return {static_cast<float>((rgb >> 16) & 0xFFu) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xFFu) / 255.0f, static_cast<float>(rgb & 0xFFu) / 255.0f,
                alpha};
    }
    static constexpr Color FromBytes(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8,
                                     std::uint8_t a8 = 255) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }

    // A t outside 0..1 extrapolates: from 0.2 to 0.6, t = 1.5 gives 0.8, where Lerp would stop at
    // 0.6.
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }

    // Perceptual brightness.
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // This colour drawn over an opaque `below` with its alpha; the result is opaque.
    constexpr Color Over(const Color& below) const {
        // Expects components not yet multiplied by alpha: red with alpha 0.25 over blue gives
        // (0.25, 0, 0.75).
        return {r * a + below.r * (1.0f - a), g * a + below.g * (1.0f - a), b * a + below.b * (1.0f - a),
                1.0f};
    }
    // Relative luminance 0..1 of the colour as the screen shows it (its components taken as sRGB-encoded,
    // alpha ignored), the measure readability guidelines compare.
    float RelativeLuminance() const;
    // (lighter + 0.05) / (darker + 0.05) of two colours' luminances: 1 for equal ones, 21 for black on
    // white. Text wants at least 4.5.
    static float ContrastRatio(const Color& x, const Color& y);

    // Three decimals can make close but unequal colours print the same; the stream operator below
    // keeps enough digits to tell them apart.
    std::string ToString() const { return "RGBA" + MathFormat::Tuple({r, g, b, a}, 3); }
};

inline float Color::RelativeLuminance() const {
    auto lin = [](float c) {
        // An HDR component of 2 counts as 1 here, which keeps the luminance within 0..1.
        c = Mathf::Clamp01(c);
        // The sRGB decoding curve: linear near black, a power curve above. A stored 0.5 decodes to
        // about 0.214.
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    // The weights add up to 1, so white gives 1.
    return 0.2126f * lin(r) + 0.7152f * lin(g) + 0.0722f * lin(b);
}

inline float Color::ContrastRatio(const Color& x, const Color& y) {
    const float lx = x.RelativeLuminance(), ly = y.RelativeLuminance();
    // Max and Min make the argument order irrelevant, and the 0.05 keeps the divisor above zero
    // for black. Mid gray against black gives about 0.264 / 0.05 = 5.3.
    return (Mathf::Max(lx, ly) + 0.05f) / (Mathf::Min(lx, ly) + 0.05f);
}

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
// A warm yellow rather than pure (1, 1, 0), which reads as greenish on screen.
inline constexpr Color Color::yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
// A separate object from gray, so a change to one value has to be made to both.
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};

// Alpha is summed too: adding two opaque colours gives an alpha of 2.
constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Component-wise tint.
constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
// Scales alpha as well: an opaque colour times 0.5 comes out half transparent. Follow with
// WithAlpha to dim the colour alone.
constexpr Color operator*(const Color& x, float d) {
    return {x.r * d, x.g * d, x.b * d, x.a * d};
}
constexpr Color operator*(float d, const Color& x) {
    return x * d;
}
constexpr Color operator/(const Color& x, float d) {
    return {x.r / d, x.g / d, x.b / d, x.a / d};
}
// Exact comparison without tolerance, so colours computed in different ways may differ in the last
// bit, and a NaN component makes a colour unequal even to itself.
constexpr bool operator==(const Color& x, const Color& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color& x, const Color& y) {
    return !(x == y);
}

inline std::ostream& operator<<(std::ostream& os, const Color& c) {
    return MathFormat::Stream(os, {c.r, c.g, c.b, c.a});
}
