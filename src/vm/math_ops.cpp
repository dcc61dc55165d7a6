/*
 * Provides the angle, vector, median and random arithmetic behind the built-ins. Most functions
 * depend on their arguments alone; the shared state is MathEpsilon, which Math_SetEpsilon changes
 * for the snapping and domain checks, and the random generator. The ranged random functions all
 * take exactly two generator outputs per call, whatever the range, so changing that count would
 * shift every later result.
 */
#include "vm/math_ops.h"

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/random.h"
#include "core/timing.h"
#include "vm/builtins_math.h"

namespace {

// A float constant keeps the expressions that use it in single precision; a double would promote
// them and change the results.
constexpr float kPiFloat = 3.1415927f;

// Below 0.0001 of an integer, a direction vector component is that integer.
float SnapNearInteger(float r)
{
    // trunc rounds toward zero, so 2.00005 becomes 2 while 1.99995 stays as it is.
    const float whole = std::trunc(r);
    return std::fabs(r - whole) < 0.0001f ? whole : r;
}

// The 63 random bits behind Random_Int64.
uint64_t RandomBits63()
{
    // Two statements fix the order of the draws; inside one expression the compiler could choose
    // either order.
    const uint32_t r1 = Random_Next();
    const uint32_t r2 = Random_Next();
    return (uint64_t(r2 & 0x7FFFFFFFu) << 32) + r1;
}

// v mod span, negated when negative is set. Spans are unsigned so that the
// extreme arguments (a span of 2^63 and more) need no signed overflow; span 0
// stands for the whole 64-bit range and keeps v.
int64_t RandomInSpan(uint64_t span, bool negative)
{
    const uint64_t v = RandomBits63();
    // Span 0 must be caught first, as a remainder by zero is undefined. With v = 17 and span 5 the
    // result is 2, or -2 when negative.
    const uint64_t r = span == 0 ? v : v % span;
    return negative ? int64_t(0 - r) : int64_t(r);
}

uint64_t Magnitude(int64_t m)
{
    // Negating in unsigned arithmetic gives 2^63 for the lowest int64, whose signed negation would
    // overflow.
    return m < 0 ? 0 - uint64_t(m) : uint64_t(m);
}

}  // namespace

double Math_Snap(double v)
{
    return std::fabs(v) < MathEpsilon ? 0.0 : v;
}

bool Math_ClampUnitDomain(double* x)
{
    // The negated range test also refuses NaN, which fails every comparison; *x is then left
    // unchanged.
    if (!(*x >= -1.0 - MathEpsilon && *x <= 1.0 + MathEpsilon)) return false;
    *x = std::clamp(*x, -1.0, 1.0);
    return true;
}

bool Math_SetEpsilon(double x)
{
    if (!(x >= 0.0 && x < 1.0)) return false;
    MathEpsilon = x == 0.0 ? 0.00000000001 : x;
    return true;
}

double DegToRad(double degrees)
{
    return degrees * kPi / 180.0;
}

double RadToDeg(double radians)
{
    return radians * 180.0 / kPi;
}

float LengthDirX(float length, float direction)
{
    return SnapNearInteger(length * std::cos(direction * kPiFloat / 180.0f));
}

float LengthDirY(float length, float direction)
{
    // The sign is flipped because y points down: length 1 at 90 degrees gives -1.
    return SnapNearInteger(-(length * std::sin(direction * kPiFloat / 180.0f)));
}

float PointDistance(float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

float PointDistance3D(float x1, float y1, float z1, float x2, float y2, float z2)
{
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    const float dz = z2 - z1;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float PointDirection(float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    // Vertical directions are answered exactly, without rounding from atan2; two equal points give
    // 0.
    if (dx == 0.0f) {
        if (dy > 0.0f) return 270.0f;
        if (dy < 0.0f) return 90.0f;
        return 0.0f;
    }
    const float a = std::atan2(dy, dx) * 180.0f / kPiFloat;
    // atan2 turns the other way when y points down, so the angle is mirrored: from (0, 0) to (1,
    // 1) a is about 45 and the result about 315.
    return a <= 0.0f ? -a : 360.0f - a;
}

float AngleDifference(float a, float b)
{
    const float d = a - b;
    float r = std::fmod(d, 360.0f);
    // Adding 540 makes the value positive before the second fmod: for 350 and 10, 340 + 540 = 880
    // leaves 160, and the result is -20.
    r = std::fmod(r + 540.0f, 360.0f);
    return r - 180.0f;
}

float DotProductNormalised(float x1, float y1, float x2, float y2)
{
    const float dot = x1 * x2 + y1 * y2;
    const float lengths = std::sqrt(x1 * x1 + y1 * y1) * std::sqrt(x2 * x2 + y2 * y2);
    return dot / lengths;
}

float DotProduct3DNormalised(float x1, float y1, float z1, float x2, float y2, float z2)
{
    const float dot = x1 * x2 + y1 * y2 + z1 * z2;
    const float lengths = std::sqrt(x1 * x1 + y1 * y1 + z1 * z1) * std::sqrt(x2 * x2 + y2 * y2 + z2 * z2);
    return dot / lengths;
}

// The caller's array is reordered. An even count gives the upper middle value: 3 for 1, 2, 3, 4.
double Math_Median(double* values, int32_t count)
{
    if (count <= 0) return 0.0;
    // NaN placed last keeps the order strict and weak, which the sort needs.
    std::sort(values, values + count, [](double a, double b) {
        return a < b || (!std::isnan(a) && std::isnan(b));
    });
    return values[count / 2];
}

int64_t Random_Int64(int64_t m)
{
    // Zero needs its own case because RandomInSpan reads span 0 as the whole range.
    if (m == 0) {
        RandomBits63();
        return 0;
    }
    return RandomInSpan(Magnitude(m), m < 0);
}

int64_t Random_IRandom(int64_t n)
{
    // Random_Int64(n + 1) or Random_Int64(n - 1), without overflowing at the ends.
    if (n >= 0) return RandomInSpan(uint64_t(n) + 1, false);
    // For n = -3 the span is 4, so 0 to 3 is drawn and negated.
    return RandomInSpan(Magnitude(n) + 1, true);
}

int64_t Random_IRandomRange(int64_t a, int64_t b)
{
    const int64_t lo = std::min(a, b);
    const int64_t hi = std::max(a, b);
    // For 5 and -2 the span is 8, and an offset of 0 to 7 is added to -2.
    const uint64_t span = uint64_t(hi) - uint64_t(lo) + 1;  // 0: the whole range
    return int64_t(uint64_t(lo) + uint64_t(RandomInSpan(span, false)));
}

uint32_t Random_Randomize()
{
    const uint64_t t = uint64_t(Timing_Microseconds()) + uint64_t(Timing_StartStamp());
    const uint32_t lo = uint32_t(t);
    const uint32_t hi = uint32_t(t >> 32);
    // The two shifts together swap the halves of lo, so its fast-changing low bits also reach the
    // top of the seed.
    const uint32_t seed = (lo + hi) ^ (lo >> 16) ^ (lo << 16);
    Random_SetSeed(seed);
    return seed;
}
