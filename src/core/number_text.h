// Text of a number as script code sees it (String(x), ""+x).
//
// Finite values print their shortest round-trip digits d1..dk with decimal
// exponent n (value = 0.d1..dk x 10^n): plain digits while -5 <= n <= k + 20,
// the exponent form ("1e+21", "1.5e-7") beyond. NaN, the infinities and both
// zeros have fixed texts. The digits come from std::to_chars, whose shortest
// form is exactly the fewest digits that read back to the same double.
#pragma once

#include <cstddef>
#include <string>

// Longest text the rules can produce ("-" + 17 digits + 20 zeros, or the
// exponent form), with its terminator and room to spare.
inline constexpr size_t kNumberTextCapacity = 64;

// Writes the text and its terminator into out; returns the length.
size_t NumberText_Format(double value, char (&out)[kNumberTextCapacity]);

std::string NumberText_ToString(double value);
