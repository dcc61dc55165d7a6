// π and the degree-to-radian factor, in the two precisions angles are
// computed in; the float ones are the doubles rounded once.
#pragma once

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr float kPiF = 3.1415927f;
inline constexpr double kDegreesToRadians = kPi / 180.0;
inline constexpr float kDegreesToRadiansF = 0.017453292f;
