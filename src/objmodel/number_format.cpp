/*
 * Turns doubles into text, either digit by digit for an arbitrary radix or through the printf
 * conversions. The radix path splits the magnitude into integer and fraction, writes the integer
 * digits backwards and reverses them, then multiplies out the fraction until it is zero or its
 * digit budget is used up. The functions keep no state and write straight into the caller's
 * buffer.
 */
#include "objmodel/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

bool IsPowerOfTwo(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

// Digits of a non-terminating expansion worth printing: enough to carry the
// 53 bits of a double in that radix, plus one.
int32_t SignificantDigitBudget(int32_t radix)
{
    // Radix 10 gives ceil(15.95) + 1 = 17 digits, radix 3 gives ceil(33.44) + 1 = 35.
    return static_cast<int32_t>(std::ceil(53.0 / std::log2(static_cast<double>(radix)))) + 1;
}

}  // namespace

void FormatRadix(double value, int32_t radix, char* out)
{
    char* p = out;
    // Worst case: "-", 1,024 integer digits (radix 2), ".", 1,074 fraction
    // digits; both at once cannot happen (a fraction means |value| < 2^52).
    char* const end = out + kNumberFormatCapacity - 1;
    // Negative zero has its sign bit set but is written as plain "0".
    if (std::signbit(value) && value != 0) *p++ = '-';
    double magnitude = std::fabs(value);
    double integer = std::floor(magnitude);
    double fraction = magnitude - integer;

    int32_t significant = 0;  // digits written from the first non-zero one
    if (integer == 0) {
        *p++ = '0';
    } else {
        char* start = p;
        // The lowest digit comes out first: 26 in radix 16 yields "a", then "1", and the swap
        // below turns that into "1a".
        while (integer > 0 && p < end) {
            const double digit = std::fmod(integer, radix);
            *p++ = kDigits[static_cast<int32_t>(digit)];
            integer = std::floor(integer / radix);
            ++significant;
        }
        for (char *a = start, *b = p - 1; a < b; ++a, --b) {
            const char t = *a;
            *a = *b;
            *b = t;
        }
    }
    if (fraction != 0 && p < end) {
        *p++ = '.';
        const bool exact = IsPowerOfTwo(radix);
        const int32_t budget = SignificantDigitBudget(radix);
        while (fraction != 0 && p < end) {
            // Integer digits have already used part of the budget: 123.1 in radix 10 has 14 left
            // for its fraction.
            if (!exact && significant >= budget) break;
            fraction *= radix;
            const double digit = std::floor(fraction);
            fraction -= digit;
            *p++ = kDigits[static_cast<int32_t>(digit)];
            // Zeros ahead of the first non-zero digit cost nothing: 0.1 in radix 3 starts with 0,
            // 0, 2, and counting begins at the 2.
            if (significant > 0 || digit != 0) ++significant;
        }
    }
    *p = '\0';
}

void FormatFixed(double value, int32_t digits, char* out)
{
    std::snprintf(out, kNumberFormatCapacity, "%.*f", digits, value);
}

void FormatExponential(double value, int32_t digits, char* out)
{
    std::snprintf(out, kNumberFormatCapacity, "%.*e", digits, value);
}

void FormatPrecision(double value, int32_t precision, char* out)
{
    std::snprintf(out, kNumberFormatCapacity, "%.*g", precision, value);
    const auto length = static_cast<int32_t>(std::strlen(out));
    // Pads short texts: 42 with precision 5 gives "42" first, then "%.3f" makes it "42.000".
    if (precision > length && std::strchr(out, '.') == nullptr)
        std::snprintf(out, kNumberFormatCapacity, "%.*f", precision - length, value);
}
