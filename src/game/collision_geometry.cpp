/*
 * Answers containment and overlap questions on float coordinates. The rectangle functions share
 * one result: 0 for no overlap, 1 when the first rectangle lies wholly inside the other shape, 2
 * for other overlaps, including the other shape lying inside the rectangle. RectangleInTriangle
 * first counts corners through PointInTriangle, then looks for a separating axis with Project.
 */
#include "game/collision_geometry.h"

#include <algorithm>

namespace {

bool Within(float v, float lo, float hi) { return lo <= v && v <= hi; }

struct Interval {
    float lo, hi;
};

Interval Project(const float* xs, const float* ys, int n, float ax, float ay)
{
    Interval r{xs[0] * ax + ys[0] * ay, xs[0] * ax + ys[0] * ay};
    for (int k = 1; k < n; ++k) {
        const float p = xs[k] * ax + ys[k] * ay;
        r.lo = std::min(r.lo, p);
        r.hi = std::max(r.hi, p);
    }
    return r;
}

}  // namespace

// Solves p = corner 1 + u * (edge to 2) + v * (edge to 3). The edges from corner 1 count as
// inside, the edge between 2 and 3 does not. For (0,0), (4,0), (0,4), point (1,1) gives u = v =
// 0.25 and is inside; (2,2) gives 0.5 twice, sum 1, and is not.
bool PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3)
{
    const float ax = x2 - x1, ay = y2 - y1;
    const float bx = x3 - x1, by = y3 - y1;
    const float cx = px - x1, cy = py - y1;
    const float aa = ax * ax + ay * ay, ab = ax * bx + ay * by, bb = bx * bx + by * by;
    const float ac = ax * cx + ay * cy, bc = bx * cx + by * cy;
    const float inv = 1.0f / (aa * bb - ab * ab);
    const float u = (bb * ac - ab * bc) * inv;
    const float v = (aa * bc - ab * ac) * inv;
    return u >= 0 && v >= 0 && u + v < 1;
}

int32_t RectangleInRectangle(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2)
{
    if (sx2 < sx1) std::swap(sx1, sx2);
    if (sy2 < sy1) std::swap(sy1, sy2);
    if (dx2 < dx1) std::swap(dx1, dx2);
    if (dy2 < dy1) std::swap(dy1, dy2);
    const bool sxIn1 = Within(sx1, dx1, dx2), sxIn2 = Within(sx2, dx1, dx2);
    const bool syIn1 = Within(sy1, dy1, dy2), syIn2 = Within(sy2, dy1, dy2);
    const int32_t sourceCorners = (sxIn1 && syIn1) + (sxIn1 && syIn2) + (sxIn2 && syIn1) + (sxIn2 && syIn2);
    if (sourceCorners == 4) return 1;
    if (sourceCorners > 0) return 2;
    const bool dxIn1 = Within(dx1, sx1, sx2), dxIn2 = Within(dx2, sx1, sx2);
    const bool dyIn1 = Within(dy1, sy1, sy2), dyIn2 = Within(dy2, sy1, sy2);
    if ((dxIn1 || dxIn2) && (dyIn1 || dyIn2)) return 2;
    // An edge of one crossing an edge of the other.
    if ((sxIn1 || sxIn2) && (dyIn1 || dyIn2)) return 2;
    // The mirrored cross: source (0,4)-(10,6) and destination (4,0)-(6,10) have no corner in each
    // other, yet they overlap.
    if ((dxIn1 || dxIn2) && (syIn1 || syIn2)) return 2;
    return 0;
}

int32_t RectangleInCircle(float sx1, float sy1, float sx2, float sy2, float cx, float cy, float radius)
{
    float nx = cx, ny = cy;
    // Clamping the centre gives the rectangle's nearest point, which needs sx1 <= sx2 and sy1 <=
    // sy2. For (0,0)-(10,10), centre (13,5) and radius 3 it is (10,5) at squared distance 9, so
    // touching counts.
    if (nx < sx1) nx = sx1;
    if (nx > sx2) nx = sx2;
    if (ny < sy1) ny = sy1;
    if (ny > sy2) ny = sy2;
    const float r2 = radius * radius;
    auto d2 = [&](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy); };
    if (d2(nx, ny) > r2) return 0;
    const bool all = d2(sx1, sy1) <= r2 && d2(sx2, sy1) <= r2 && d2(sx1, sy2) <= r2 && d2(sx2, sy2) <= r2;
    return all ? 1 : 2;
}

int32_t RectangleInTriangle(float sx1, float sy1, float sx2, float sy2, float x1, float y1, float x2, float y2,
                            float x3, float y3)
{
    const float rx[4] = {sx1, sx2, sx1, sx2}, ry[4] = {sy1, sy1, sy2, sy2};
    int32_t inside = 0;
    for (int k = 0; k < 4; ++k) inside += PointInTriangle(rx[k], ry[k], x1, y1, x2, y2, x3, y3);
    if (inside == 4) return 1;
    if (inside > 0) return 2;
    const float tx[3] = {x1, x2, x3}, ty[3] = {y1, y2, y3};
    // The rectangle's two directions and the normals of the triangle's edges, left unnormalised
    // because only the order of projections on one axis matters.
    const float axes[5][2] = {{1, 0}, {0, 1}, {-(y2 - y1), x2 - x1}, {-(y3 - y2), x3 - x2}, {-(y1 - y3), x1 - x3}};
    for (const auto& axis : axes) {
        const Interval a = Project(rx, ry, 4, axis[0], axis[1]);
        const Interval b = Project(tx, ty, 3, axis[0], axis[1]);
        if (a.hi <= b.lo || b.hi <= a.lo) return 0;
    }
    return 2;
}
