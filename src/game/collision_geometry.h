// Geometry tests of points and rectangles against rectangles, circles and
// triangles, in float as scripts see them (the geometry built-ins and the
// sprite code).
#pragma once

#include <cstdint>

// Point in triangle (x1, y1), (x2, y2), (x3, y3) by its barycentric
// coordinates in float: the two edges at the first vertex are inside, the edge
// from the second to the third outside. Degenerate triangles contain nothing.
bool PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3);
// 0 apart, 1 source inside destination, 2 any other overlap (closed rectangles,
// corners in any order).
int32_t RectangleInRectangle(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2);
// 0 apart, 1 all four corners within the radius, 2 otherwise; the rectangle
// is taken as given (x1 <= x2, y1 <= y2).
int32_t RectangleInCircle(float sx1, float sy1, float sx2, float sy2, float cx, float cy, float radius);
// 0 apart (touching counts as apart), 1 all four corners inside, 2 otherwise.
int32_t RectangleInTriangle(float sx1, float sy1, float sx2, float sy2, float x1, float y1, float x2, float y2,
                            float x3, float y3);
