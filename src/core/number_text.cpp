/*
 * Turns a double into script text by taking digits and exponent from std::to_chars and laying them
 * out again in one of three forms. The sign is written separately, so the digit handling sees only
 * the magnitude.
 */
#include "core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

size_t CopyFixed(const char* text, char (&out)[kNumberTextCapacity])
{
    size_t length = std::strlen(text);
    std::memcpy(out, text, length + 1);
    return length;
}

}  // namespace

size_t NumberText_Format(double value, char (&out)[kNumberTextCapacity])
{
    if (std::isnan(value)) return CopyFixed("NaN", out);
    if (std::isinf(value)) return CopyFixed(value < 0 ? "-Infinity" : "Infinity", out);
    if (value == 0) return CopyFixed("0", out);  // -0 too

    // Scientific shortest form: "d[.ddd]e[+-]x".
    char sci[40];
    auto [end, ec] = std::to_chars(sci, sci + sizeof(sci), std::fabs(value), std::chars_format::scientific);
    (void)ec;  // cannot fail: 40 bytes hold any double in this form
    *end = '\0';

    // Not terminated; k holds the count, at most 17 for a double's shortest form.
    char digits[20];
    int k = 0;
    const char* p = sci;
    for (; *p != 'e'; ++p) {
        if (*p != '.') digits[k++] = *p;
    }
    int exponent = 0;
    // std::from_chars rejects a leading '+', so it is skipped, while a '-' is kept.
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
    const int n = exponent + 1;

    size_t o = 0;
    if (value < 0) out[o++] = '-';
    // 1e21 has k = 1 and n = 22, past k + 20 = 21, so it takes the exponent form; 1e-6 has n = -5
    // and stays plain.
    if (n < -5 || n > k + 20) {
        out[o++] = digits[0];
        if (k > 1) {
            out[o++] = '.';
            for (int i = 1; i < k; ++i) out[o++] = digits[i];
        }
        out[o++] = 'e';
        out[o++] = n - 1 < 0 ? '-' : '+';
        auto r = std::to_chars(out + o, out + kNumberTextCapacity, std::abs(n - 1));
        o = static_cast<size_t>(r.ptr - out);
    } else if (n > 0) {
        for (int i = 0; i < n; ++i) out[o++] = i < k ? digits[i] : '0';
        if (k > n) {
            out[o++] = '.';
            for (int i = n; i < k; ++i) out[o++] = digits[i];
        }
    } else {
        out[o++] = '0';
        out[o++] = '.';
        // 0.05 has n = -1, so one zero goes between the point and the 5.
        for (int i = 0; i < -n; ++i) out[o++] = '0';
        for (int i = 0; i < k; ++i) out[o++] = digits[i];
    }
    out[o] = '\0';
    return o;
}

std::string NumberText_ToString(double value)
{
    char buffer[kNumberTextCapacity];
    size_t length = NumberText_Format(value, buffer);
    return std::string(buffer, length);
}
