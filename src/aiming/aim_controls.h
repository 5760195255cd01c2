#pragma once
// The steps of a player's controls, as the human turn reads them: the mouse's 480 steps of
// elevation (90 degrees) and 640 steps of rotation (360 degrees), and the power in tenths. A
// computer player sets its aim on the same steps, so its read-outs show what a human could set.

#include "state/game.h"

namespace quadrake {

inline constexpr int kElevationSteps = 480;
inline constexpr int kRotationSteps = 640;
inline constexpr int kMaxPowerTenths = 500;

// The mouse is a two-axis dial: down the screen 0 to 89.8125 degrees of elevation, across it 0
// to 359.4375 degrees of rotation. Both are exact multiples of their steps in single precision.
inline float ElevationOfStep(int step) { return static_cast<float>(step) * 90 / 480; }
inline float RotationOfStep(int step) { return static_cast<float>(step) * 360 / 640; }
inline float PowerOfTenths(int tenths) { return static_cast<float>(tenths) / 10; }

inline int ElevationStep(float elevation) { return ToInt(elevation * kElevationSteps / 90); }
inline int RotationStep(float rotation) { return ToInt(rotation * kRotationSteps / 360); }
inline int PowerTenths(float power) { return ToInt(power * 10); }

}  // namespace quadrake
