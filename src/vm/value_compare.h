// The three-way value comparison shared by every container and by the script
// engine's array comparison.
//
// RValue_DeepEquals(left, right, tolerance) gives 0 for equal, 1 or -1 for
// greater or less, and -2 for an undefined value against a number or struct.
// Numbers compare within the tolerance, strings by unsigned bytes, strings
// against numbers by converting the string, arrays, structs and pointers by
// identity, and every other pair by a fixed rule (1, or -1 when the left value
// is a real). Mixed-kind results are not antisymmetric, so callers fix their
// argument order. The nesting marks in the top bits of a kind word are ignored.
#pragma once

#include <cstdint>

#include "core/value.h"

// The tolerance containers pass; never negative.
extern double DsPrecision;
inline constexpr double kDefaultDsPrecision = 0.00000001;

// Stores |precision| (the sign bit cleared).
void DsSetPrecision(double precision);

int32_t RValue_DeepEquals(const RValue& left, const RValue& right, double tolerance);

// The text of a string value; null for other kinds and for a string without text.
const char* RValue_GetStringPtr(const RValue& value);
// The same, but a shared empty text where that gives null.
const char* RValue_GetStringOrEmpty(const RValue& value);
