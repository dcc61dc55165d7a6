/*
 * Looks for a gap between shapes along a few directions: EdgeNormal gives a direction, Project
 * reduces a box to its span on it, and one direction with separate spans rules the overlap out.
 * When no tried direction shows a gap, the overlap tests answer true. BoxContainsPoint works the
 * other way round and needs the point strictly inside both spans.
 */
#include "game/collision_boxes.h"

#include <algorithm>
#include <cmath>

namespace {

struct Axis {
    double x, y;
    bool valid;
};

// The unit normal of the edge from corner i to corner i + 1; a box squashed
// to a point along that edge has none.
Axis EdgeNormal(const BoxCorners& b, int i)
{
    const double dx = b.x[i + 1] - b.x[i], dy = b.y[i + 1] - b.y[i];
    const double length = std::sqrt(dx * dx + dy * dy);
    // The negated test also catches a NaN length. A box with corners (0,0), (4,0), (4,2), (0,2)
    // has the normals (0,1) and (-1,0).
    if (!(length > 0.0)) return {0, 0, false};
    return {-dy / length, dx / length, true};
}

struct BoxSpan {
    double min, max;
};

BoxSpan Project(const BoxCorners& b, const Axis& a)
{
    BoxSpan s{b.x[0] * a.x + b.y[0] * a.y, b.x[0] * a.x + b.y[0] * a.y};
    for (int k = 1; k < 4; ++k) {
        const double p = b.x[k] * a.x + b.y[k] * a.y;
        s.min = std::min(s.min, p);
        s.max = std::max(s.max, p);
    }
    return s;
}

bool Separated(const BoxSpan& a, const BoxSpan& b) { return a.max <= b.min || b.max <= a.min; }

}  // namespace

bool BoxesOverlap(const BoxCorners& a, const BoxCorners& b)
{
    for (const BoxCorners* box : {&a, &b}) {
        for (int i = 0; i < 2; ++i) {
            const Axis axis = EdgeNormal(*box, i);
            // An invalid axis must be skipped: projected on (0,0) both spans would be 0 to 0,
            // which Separated takes for a gap.
            if (axis.valid && Separated(Project(a, axis), Project(b, axis))) return false;
        }
    }
    return true;
}

bool BoxOverlapsEllipse(const BoxCorners& box, double centreX, double centreY, double rx, double ry)
{
    // Squeezing x by |ry / rx| makes the ellipse a circle of radius |ry|.
    const double k = std::fabs(ry / rx);
    // An rx of 0 makes k infinite, or NaN if ry is 0 too.
    if (!std::isfinite(k)) return true;  // a flat ellipse: no axis can be scaled
    const double radius = std::fabs(ry);
    BoxCorners scaled = box;
    for (double& x : scaled.x) x *= k;
    const double cx = centreX * k;
    for (int i = 0; i < 2; ++i) {
        // Normals are taken from the scaled box, since uneven scaling turns slanted edges. With rx
        // 10 and ry 5, k is 0.5 and the circle has radius 5.
        const Axis axis = EdgeNormal(scaled, i);
        if (!axis.valid) continue;
        const BoxSpan s = Project(scaled, axis);
        const double c = cx * axis.x + centreY * axis.y;
        if (s.max <= c - radius || c + radius <= s.min) return false;
    }
    return true;
}

bool BoxOverlapsSegment(const BoxCorners& box, double x1, double y1, double x2, double y2)
{
    Axis axes[3] = {EdgeNormal(box, 0), EdgeNormal(box, 1), {0, 0, false}};
    const double dx = x2 - x1, dy = y2 - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    // A segment of no length has no normal and is tested as a point on the box's axes.
    if (length > 0.0) axes[2] = {-dy / length, dx / length, true};
    for (const Axis& axis : axes) {
        if (!axis.valid) continue;
        const BoxSpan s = Project(box, axis);
        const double p1 = x1 * axis.x + y1 * axis.y, p2 = x2 * axis.x + y2 * axis.y;
        if (Separated(s, {std::min(p1, p2), std::max(p1, p2)})) return false;
    }
    return true;
}

bool BoxContainsPoint(const BoxCorners& box, double x, double y)
{
    for (int i = 0; i < 2; ++i) {
        const Axis axis = EdgeNormal(box, i);
        if (!axis.valid) return false;  // a flat box holds no point strictly inside
        const BoxSpan s = Project(box, axis);
        const double p = x * axis.x + y * axis.y;
        if (!(s.min < p && p < s.max)) return false;
    }
    return true;
}
