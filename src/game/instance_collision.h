// The exact collision tests of one instance: against a point, a rectangle,
// an ellipse, a segment and another instance. Each runs the cheap box test
// first, then the rotated-box test for rotated-rectangle sprites, and last,
// when precise is asked and applies, the sprite's mask test (or the
// skeleton's). Coordinates are room pixels; corners may come in any order.
// Main thread only.
#pragma once

class CInstance;

bool Instance_CollisionPoint(CInstance* instance, float x, float y, bool precise);
bool Instance_CollisionRectangle(CInstance* instance, float x1, float y1, float x2, float y2, bool precise);
// The ellipse inscribed in the rectangle.
bool Instance_CollisionEllipse(CInstance* instance, float x1, float y1, float x2, float y2, bool precise);
bool Instance_CollisionLine(CInstance* instance, float x1, float y1, float x2, float y2, bool precise);
// With refreshBoxes, out-of-date boxes are recomputed first.
bool Instance_CollisionInstance(CInstance* a, CInstance* b, bool precise, bool refreshBoxes);
// `a` has a skeleton instance.
bool Instance_CollisionSkeleton(CInstance* a, CInstance* b, bool precise);
