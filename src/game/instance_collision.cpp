/*
 * Decides whether an instance touches a shape or another instance, going from cheap to exact tests
 * and leaving at the first certain answer. A shape test brings the instance's box up to date,
 * compares it with the shape's bounds, rejects destroyed instances and sprites without frames,
 * tests the rotated box if the sprite uses one, and last asks the skeleton or the sprite's mask.
 * Instance pairs go through similar stages, but a skeleton without a mask override is sent to
 * Instance_CollisionSkeleton. The tests can write to the instance, because refreshing a box
 * changes i_bbox and the flags.
 */
#include "game/instance_collision.h"

#include <algorithm>
#include <cmath>

#include "core/instance_services.h"
#include "game/collision_boxes.h"
#include "game/instance.h"
#include "game/instance_bbox.h"
#include "sprite/skeleton_instance.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"
#include "debug/profiler.h"
#include "vm/value_conversions.h"

namespace {

int32_t RoundFloat(float v) { return TruncateToInt32(std::nearbyint(double(v))); }

CSkeletonInstance* SkeletonOf(CInstance* i) { return static_cast<CSkeletonInstance*>(i->Instance_GetSkeleton()); }

SkeletonPose PoseOf(CInstance* i)
{
    return {i->Instance_GetImageIndex(), i->i_x, i->i_y, i->i_imagescalex, i->i_imagescaley, i->i_imageangle};
}

// The box from the instance's skeleton, when it has one and it answers.
void RefreshSkeletonBox(CInstance* i)
{
    CSkeletonInstance* skeleton = SkeletonOf(i);
    if (skeleton == nullptr) return;
    int32_t box[4];
    bool ok = false;
    {
        SkeletonInstanceScope scope(i);
        ok = skeleton->ComputeBounds(PoseOf(i), box);
    }
    if (!ok) return;
    std::copy(box, box + 4, i->i_bbox);
    // Clearing the dirty flag keeps RefreshCollisionBox from replacing the skeleton's box with the
    // sprite's. When the skeleton gives no box the flag is left as it was, and the sprite box
    // serves.
    i->flags = (i->flags & ~kInstBoxDirty) | kInstPreciseCollision;
}

void RefreshCollisionBox(CInstance* i)
{
    if (i->flags & kInstBoxDirty) Instance_ComputeBBox(i, true);
}

// Steps 1 and 2 of every shape test: the box is current afterwards.
void PrepareBox(CInstance* i)
{
    RefreshSkeletonBox(i);
    RefreshCollisionBox(i);
}

BoxCorners RotatedBoxOf(const CInstance* i)
{
    BoxCorners b;
    Instance_RotatedBox(i, &b);
    return b;
}

BoxCorners RectangleCorners(double x1, double y1, double x2, double y2)
{
    BoxCorners b;
    const double xs[4] = {x1, x2, x2, x1}, ys[4] = {y1, y1, y2, y2};
    std::copy(xs, xs + 4, b.x);
    std::copy(ys, ys + 4, b.y);
    return b;
}

bool BoxesMeet(const CInstance* a, const CInstance* b)
{
    const int32_t* p = a->i_bbox;
    const int32_t* q = b->i_bbox;
    // Both boxes are inclusive, so 0 to 15 meets 15 to 30 but not 16 to 30. The + 1 is done in 64
    // bits because it would overflow at the largest int32_t.
    return !(int64_t(q[0]) >= int64_t(p[2]) + 1 || q[2] < p[0] || int64_t(q[1]) >= int64_t(p[3]) + 1 || q[3] < p[1]);
}

SpritePlacement PlacementOf(CInstance* i)
{
    SpritePlacement p;
    p.image = TruncateToInt32(i->Instance_GetImageIndex());
    std::copy(i->i_bbox, i->i_bbox + 4, p.box);
    p.x = i->i_x;
    p.y = i->i_y;
    p.xscale = i->i_imagescalex;
    p.yscale = i->i_imagescaley;
    p.angle = i->i_imageangle;
    return p;
}

// The common start of the shape tests with the rectangle's box test: false
// when the rectangle (corners in any order) misses the instance's current box
// or the instance is destroyed.
bool RectangleMeetsBox(CInstance* i, float x1, float y1, float x2, float y2)
{
    PrepareBox(i);
    const int32_t* b = i->i_bbox;
    // The far edges reach one past the last pixel: for a box of 0 to 15, a rectangle starting at
    // 15.9 meets it and one starting at 16 does not.
    if (!(std::min(x1, x2) < double(b[2]) + 1 && std::max(x1, x2) >= b[0] && std::min(y1, y2) < double(b[3]) + 1 &&
          std::max(y1, y2) >= b[1]))
        return false;
    return (i->flags & kInstDestroyed) == 0;
}

}  // namespace

bool Instance_CollisionPoint(CInstance* i, float x, float y, bool precise)
{
    PrepareBox(i);
    const int32_t* b = i->i_bbox;
    // Written as a negated test so that a NaN coordinate, which fails its comparisons, counts as a
    // miss.
    if (!(b[0] <= x && x < double(b[2]) + 1 && b[1] <= y && y < double(b[3]) + 1)) return false;
    if (i->flags & kInstDestroyed) return false;
    CSprite* s = Instance_CollisionSpriteWithFrames(i);
    if (s == nullptr) return false;
    if (s->rotatedBox && !BoxContainsPoint(RotatedBoxOf(i), x, y)) return false;
    if (!precise || !s->precise) return true;
    if (CSkeletonInstance* skeleton = SkeletonOf(i)) {
        SkeletonInstanceScope scope(i);
        return skeleton->ContainsPoint(PoseOf(i), x, y);
    }
    // The mask is tested in whole pixels: position and point are rounded, while the image index is
    // truncated, so 2.9 still means frame 2.
    return s->PointInMask(TruncateToInt32(i->Instance_GetImageIndex()), b, RoundFloat(i->i_x), RoundFloat(i->i_y),
                          i->i_imagescalex, i->i_imagescaley, i->i_imageangle, RoundFloat(x), RoundFloat(y));
}

bool Instance_CollisionRectangle(CInstance* i, float x1, float y1, float x2, float y2, bool precise)
{
    if (!RectangleMeetsBox(i, x1, y1, x2, y2)) return false;
    const int32_t* b = i->i_bbox;
    const float left = std::min(x1, x2), right = std::max(x1, x2);
    const float top = std::min(y1, y2), bottom = std::max(y1, y2);
    CSprite* s = Instance_CollisionSpriteWithFrames(i);
    if (s == nullptr) return false;
    if (s->rotatedBox && !BoxesOverlap(RotatedBoxOf(i), RectangleCorners(x1, y1, x2, y2))) return false;
    // This flag is also set when a skeleton supplied the box, so with precise asked the skeleton
    // is then tested exactly even if the sprite itself is not precise.
    if (!precise || !(i->flags & kInstPreciseCollision)) return true;
    if (CSkeletonInstance* skeleton = SkeletonOf(i)) {
        SkeletonInstanceScope scope(i);
        return skeleton->IntersectsRect(PoseOf(i), x1, y1, x2, y2);
    }
    const int32_t rect[4] = {RoundFloat(left), RoundFloat(top), RoundFloat(right), RoundFloat(bottom)};
    return s->RectInMask(TruncateToInt32(i->Instance_GetImageIndex()), b, RoundFloat(i->i_x), RoundFloat(i->i_y),
                         i->i_imagescalex, i->i_imagescaley, i->i_imageangle, rect);
}

bool Instance_CollisionEllipse(CInstance* i, float x1, float y1, float x2, float y2, bool precise)
{
    if (!RectangleMeetsBox(i, x1, y1, x2, y2)) return false;
    const int32_t* b = i->i_bbox;
    const float left = std::min(x1, x2), right = std::max(x1, x2);
    const float top = std::min(y1, y2), bottom = std::max(y1, y2);
    // Bounds that round to zero width or height, such as x from 3.2 to 3.4, are tested as a
    // rectangle with the unrounded corners.
    if (RoundFloat(x1) == RoundFloat(x2) || RoundFloat(y1) == RoundFloat(y2))
        return Instance_CollisionRectangle(i, x1, y1, x2, y2, precise);
    CSprite* s = Instance_CollisionSpriteWithFrames(i);
    if (s == nullptr) return false;
    const int32_t rect[4] = {RoundFloat(left), RoundFloat(top), RoundFloat(right), RoundFloat(bottom)};
    const double cx = (double(x1) + x2) / 2, cy = (double(y1) + y2) / 2;
    // If the centre lies within the box's columns or rows, the ellipse's full height or width
    // reaches the box, so meeting bounds are enough. Otherwise the bounds can meet while the
    // ellipse misses: with bounds 0,0 to 10,10 and a box starting at 9,9, the box corner is about
    // 5.7 from the centre, beyond the radius of 5.
    const bool beside = cx < b[0] || cx > b[2];
    const bool aboveOrBelow = cy < b[1] || cy > b[3];
    if (beside && aboveOrBelow) {
        // Diagonally outside: only a corner of the box can lie in the ellipse.
        const bool corner = PointInEllipse(rect, b[0], b[1]) || PointInEllipse(rect, b[0], b[3]) ||
                            PointInEllipse(rect, b[2], b[1]) || PointInEllipse(rect, b[2], b[3]);
        if (!corner) return false;
    }
    if (s->rotatedBox &&
        !BoxOverlapsEllipse(RotatedBoxOf(i), cx, cy, std::fabs(double(x1) - x2) / 2, std::fabs(double(y2) - y1) / 2))
        return false;
    if (!precise || !(i->flags & kInstPreciseCollision)) return true;
    if (CSkeletonInstance* skeleton = SkeletonOf(i)) {
        SkeletonInstanceScope scope(i);
        return skeleton->CollidesWithEllipse(PoseOf(i), x1, y1, x2, y2);
    }
    return s->EllipseInMask(TruncateToInt32(i->Instance_GetImageIndex()), b, RoundFloat(i->i_x), RoundFloat(i->i_y),
                            i->i_imagescalex, i->i_imagescaley, i->i_imageangle, rect);
}

bool Instance_CollisionLine(CInstance* i, float x1, float y1, float x2, float y2, bool precise)
{
    if (!RectangleMeetsBox(i, x1, y1, x2, y2)) return false;
    const int32_t* b = i->i_bbox;
    CSprite* s = Instance_CollisionSpriteWithFrames(i);
    if (s == nullptr) return false;
    // Orders the ends left to right, which the clipping needs; y is swapped along with x to keep
    // the same segment.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const float left = float(b[0]), rightEdge = float(double(b[2]) + 1);
    // Clips to the box's columns. The divisor cannot be 0 here: the bounds test ensured x2 >=
    // left, so x1 < left means x1 < x2. For (0,0) to (10,20) and a box of columns 5 to 7, the left
    // clip gives (5,10) and the right clip, at 8, gives (8,16).
    if (x1 < left) {
        y1 += (left - x1) * (y2 - y1) / (x2 - x1);
        x1 = left;
    }
    if (x2 > rightEdge) {
        y2 += (rightEdge - x2) * (y2 - y1) / (x2 - x1);
        x2 = rightEdge;
    }
    // Catches slanted segments whose bounds meet the box but which pass by its corner: once
    // clipped, both ends lie above it or both below.
    if ((y1 < b[1] && y2 < b[1]) || (y1 >= double(b[3]) + 1 && y2 >= double(b[3]) + 1)) return false;
    if (s->rotatedBox && !BoxOverlapsSegment(RotatedBoxOf(i), x1, y1, x2, y2)) return false;
    if (!precise || !(i->flags & kInstPreciseCollision)) return true;
    if (CSkeletonInstance* skeleton = SkeletonOf(i)) {
        SkeletonInstanceScope scope(i);
        return skeleton->IntersectsSegment(PoseOf(i), x1, y1, x2, y2);
    }
    return s->LineInMask(TruncateToInt32(i->Instance_GetImageIndex()), b, RoundFloat(i->i_x), RoundFloat(i->i_y),
                         i->i_imagescalex, i->i_imagescaley, i->i_imageangle, RoundFloat(x1), RoundFloat(y1), RoundFloat(x2),
                         RoundFloat(y2));
}

namespace {

bool CollideInstances(CInstance* a, CInstance* b, bool precise, bool refresh)
{
    // Tested before the skeleton branch, as Instance_CollisionSkeleton does not look at the
    // destroyed flag itself.
    if (a == b || (a->flags & kInstDestroyed) || (b->flags & kInstDestroyed)) return false;
    if (SkeletonOf(a) != nullptr && a->i_maskindex < 0) return Instance_CollisionSkeleton(a, b, precise);
    // The arguments are swapped so that the instance with the skeleton comes first. A mask index
    // of 0 or more overrides the skeleton, and such a pair goes on to the sprite tests.
    if (SkeletonOf(b) != nullptr && b->i_maskindex < 0) return Instance_CollisionSkeleton(b, a, precise);
    if (refresh) {
        RefreshCollisionBox(b);
        RefreshCollisionBox(a);
    }
    if (!BoxesMeet(a, b)) return false;
    CSprite* sa = Instance_CollisionSpriteWithFrames(a);
    CSprite* sb = Instance_CollisionSpriteWithFrames(b);
    if (sa == nullptr || sb == nullptr) return false;
    // When neither sprite needs a rotated or mask test, the meeting boxes are the final answer.
    // One precise sprite is enough to go on to the masks.
    if (!sa->rotatedBox && !sb->rotatedBox && (!precise || (!sa->precise && !sb->precise))) return true;
    if (!BoxesOverlap(RotatedBoxOf(a), RotatedBoxOf(b))) return false;
    if (!precise || (!sa->precise && !sb->precise)) return true;
    return sa->MasksOverlap(PlacementOf(a), sb, PlacementOf(b));
}

}  // namespace

bool Instance_CollisionInstance(CInstance* a, CInstance* b, bool precise, bool refreshBoxes)
{
    if (!ProfilerOn) return CollideInstances(a, b, precise, refreshBoxes);
    Profiler_Begin(kProfileKindMarker, kProfileMarkerCollisionInstance);
    const bool hit = CollideInstances(a, b, precise, refreshBoxes);
    Profiler_End();
    return hit;
}

bool Instance_CollisionSkeleton(CInstance* a, CInstance* b, bool precise)
{
    if (SkeletonOf(a) == nullptr) return false;
    // The refreshBoxes choice of Instance_CollisionInstance has no effect here: skeleton boxes are
    // computed anew on each call, and sprite boxes where the dirty flag is still set.
    RefreshSkeletonBox(a);
    if (SkeletonOf(b) != nullptr) RefreshSkeletonBox(b);
    // The update events of the box refreshes may have changed either sprite.
    CSkeletonInstance* skeleton = SkeletonOf(a);
    CSkeletonInstance* other = SkeletonOf(b);
    if (skeleton == nullptr) return false;
    RefreshCollisionBox(a);
    RefreshCollisionBox(b);
    if (!BoxesMeet(a, b)) return false;
    CSprite* sb = Instance_CollisionSpriteWithFrames(b);
    if (sb == nullptr) return false;
    const CSprite* own = Sprite_Lookup(a->i_spriteindex);
    // A missing own sprite counts as not precise; the exact test runs when either side is precise.
    if (!precise || ((own == nullptr || !own->precise) && !sb->precise)) return true;
    SkeletonInstanceScope scope(a);
    if (other != nullptr) return skeleton->CollidesWith(PoseOf(a), other, PoseOf(b));
    // Without a skeleton of its own, b takes part through its collision sprite's mask, placed by
    // its pose and current box.
    return skeleton->CollidesWithMask(PoseOf(a), sb, PoseOf(b), b->i_bbox);
}
