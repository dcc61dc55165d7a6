// Equality and ordering of script values in the object model's terms.
#pragma once

#include "core/value.h"

// status 0: result is the real 1.0 (equal) or 0.0; non-zero: an exception was raised.
int LooseEquals(RValue* result, const RValue& x, const RValue& y);
bool StrictEquals(const RValue& x, const RValue& y);
// status 0: result is 1.0, 0.0, or undefined when either side is NaN.
int CompareLessThan(RValue* result, const RValue& x, const RValue& y, bool leftFirst);
