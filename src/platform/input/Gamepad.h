#pragma once
// A game controller in the standard layout (a face-button diamond, two sticks, two triggers, shoulders and
// a D-pad), named by position as on the usual console pad: A is the bottom face button.
#include <cstddef>

enum class GamepadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight, Count };

// Sticks read -1..1 (+x right, +y up); triggers 0..1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

inline constexpr size_t kGamepadButtons = static_cast<size_t>(GamepadButton::Count);
inline constexpr size_t kGamepadAxes = static_cast<size_t>(GamepadAxis::Count);
inline constexpr float kGamepadStickDeadZone = 0.2f;  // stick readings nearer the centre count as 0
