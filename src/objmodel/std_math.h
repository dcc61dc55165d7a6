// The Math object: its constants and functions over reals.
#pragma once

#include <cstdint>

#include "core/object_base.h"
#include "core/value.h"

// Math.round's rule: to the nearest integer with ties to even, as a 32-bit
// integer; NaN, the infinities, zeros and results outside int32 give 0.
double MathRoundHalfEven(double x);
// Math.pow's rules (ECMAScript 5 cases before the library pow; "integer" and
// "odd" decided on the 32-bit truncation of y).
double MathPow(double x, double y);
