// Separating-axis tests of a rotated box (BoxCorners) against another box, an
// ellipse, a segment and a point. A box's axes are the unit normals of its
// edges corner 0 to 1 and corner 1 to 2; shapes that only touch do not
// overlap.
#pragma once

#include "game/instance_bbox.h"

bool BoxesOverlap(const BoxCorners& a, const BoxCorners& b);
// Only the box's own axes are tried (after scaling x so the ellipse is a circle).
bool BoxOverlapsEllipse(const BoxCorners& box, double centreX, double centreY, double rx, double ry);
bool BoxOverlapsSegment(const BoxCorners& box, double x1, double y1, double x2, double y2);
bool BoxContainsPoint(const BoxCorners& box, double x, double y);
