#include "core/instance_services.h"

#include <algorithm>

#include "core/gc_generations.h"

bool PointInEllipse(const int32_t rect[4], int32_t x, int32_t y) {
    // Sums in 64 bits so that extreme coordinates cannot overflow; the centre
    // and radii still truncate towards zero as int32 division does.
    const int64_t left = rect[0], top = rect[1], right = rect[2], bottom = rect[3];
    const int64_t cx = (left + right) / 2, cy = (top + bottom) / 2;
    const int64_t rx = (right - left) / 2, ry = (bottom - top) / 2;
    if (rx == 0 || ry == 0) return false;  // the division would give an infinity or a NaN
    const double dx = double(x - cx) / double(rx);
    const double dy = double(y - cy) / double(ry);
    return dx * dx + dy * dy <= 1.0;
}

