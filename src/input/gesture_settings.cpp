#include "input/gesture_settings.h"

#include <cmath>

GestureSettings g_GestureSettings;

int64_t Gesture_SecondsToMicros(double seconds)
{
    const double micros = seconds * 1000000.0;
    if (std::isnan(micros)) return 0;
    // 2^63 is the first double past the range; the lowest end is exact.
    if (micros >= 9223372036854775808.0) return INT64_MAX;
    if (micros <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(micros);
}
