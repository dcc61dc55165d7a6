// The engine side of the math and random built-ins: plain functions over
// numbers, free of the interpreter's values, so other subsystems call them too.
//
// Functions documented as single precision compute every step in float (the
// build forbids contraction into fused multiply-adds), because games rely on
// the exact results: lengthdir_x(3, 60) is 1.4999998807907104, not 1.5.
#pragma once

#include <cstdint>

// |v| below the math epsilon becomes exactly 0.
double Math_Snap(double v);
// The domain rule of the inverse sine and cosine: x within the math epsilon
// of [-1, 1] is clamped into it (true); anything else, NaN included, is false.
bool Math_ClampUnitDomain(double* x);
// Accepts 0 <= x < 1 (0 is stored as 1e-11); false, and no change, otherwise.
bool Math_SetEpsilon(double x);

double DegToRad(double degrees);
double RadToDeg(double radians);

float LengthDirX(float length, float direction);
float LengthDirY(float length, float direction);
float PointDistance(float x1, float y1, float x2, float y2);
float PointDistance3D(float x1, float y1, float z1, float x2, float y2, float z2);
// Degrees counter-clockwise with y pointing down, in [0, 360).
float PointDirection(float x1, float y1, float x2, float y2);
// a - b brought into [-180, 180).
float AngleDifference(float a, float b);
float DotProductNormalised(float x1, float y1, float x2, float y2);
float DotProduct3DNormalised(float x1, float y1, float z1, float x2, float y2, float z2);

// Sorts the values ascending (NaN last) and gives the one at count / 2; 0 for
// no values.
double Math_Median(double* values, int32_t count);

// Two generator outputs r1, r2 make v = (r2 & 0x7FFFFFFF) * 2^32 + r1; the
// result is v mod |m| carrying the sign of m. m = 0 is an empty range: 0
// (both outputs are still drawn).
int64_t Random_Int64(int64_t m);
// An integer in [0, n] (n >= 0) or [n, 0] (n < 0), from Random_Int64.
int64_t Random_IRandom(int64_t n);
// An integer in [min(a, b), max(a, b)].
int64_t Random_IRandomRange(int64_t a, int64_t b);
// Seeds the generator from the clock and gives the seed.
uint32_t Random_Randomize();
