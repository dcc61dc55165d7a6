// Equality and ordering of script values in the object model's terms: the
// `==` family (LooseEquals), the `===` family (StrictEquals) and the abstract
// relational comparison behind `<`, `>`, `<=` and `>=` (CompareLessThan).
//
// Status codes: 0 done; 1 a conversion had no value and the TypeError has
// been raised; any other code is a conversion's own (an exception is already
// unwinding). On a non-zero status the result is not meaningful.
#pragma once

#include "core/value.h"

// status 0: result is the real 1.0 (equal) or 0.0.
int LooseEquals(RValue* result, const RValue& x, const RValue& y);
// Never raises.
bool StrictEquals(const RValue& x, const RValue& y);
// status 0: result is 1.0 (x < y), 0.0, or undefined when either side is NaN
// after conversion. leftFirst: x is converted to a primitive before y.
int CompareLessThan(RValue* result, const RValue& x, const RValue& y, bool leftFirst);
