// The math and random built-ins, and the registration of the math, type,
// array and string family (the "Math.." row of the function families).
#pragma once

#include <cstdint>

// The math epsilon: the snapping threshold of the trigonometric built-ins and
// the tolerance of the interpreter's and the array built-ins' comparisons.
// 1e-05 at start; math_set_epsilon changes it.
extern double MathEpsilon;

// Registers the math and random built-ins, then the type built-ins.
void InitMathFunctions();
