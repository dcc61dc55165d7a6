// The text forms of the Number prototype's formatting members, apart from
// the objects: radix text and the printf conversions with their rules.
//
// Every function writes a terminated text into a caller buffer of at least
// kNumberFormatCapacity bytes and never past it.
#pragma once

#include <cstddef>
#include <cstdint>

// Room for the longest text any of these produce: "%.20f" of -DBL_MAX is 331
// bytes; a radix-2 text of a subnormal ("0." and 1,074 digits) fits as well.
inline constexpr size_t kNumberFormatCapacity = 1280;

// value in radix 2..36 (not NaN or infinite): "-" for negatives, the integer
// digits, and while the fraction is not zero "." and one digit per step.
// Fractions that never end stop once the digits carry the double's
// precision (significant digits counted from the first non-zero one); power
// of two radices always end exactly.
void FormatRadix(double value, int32_t radix, char* out);

// "%.*f" with digits decimals (0..20).
void FormatFixed(double value, int32_t digits, char* out);
// "%.*e" with digits decimals (0..20): two exponent digits at least.
void FormatExponential(double value, int32_t digits, char* out);
// "%.*g" with precision 1..20; when the precision exceeds that text's length
// and the text has no ".", "%.*f" with (precision - length) decimals.
void FormatPrecision(double value, int32_t precision, char* out);
