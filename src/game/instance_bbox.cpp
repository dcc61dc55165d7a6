/*
 * Computes an instance's collision box from its collision sprite, position, scales and angle.
 * Instance_ComputeBBox stores an axis-aligned integer box in the instance and clears the dirty
 * flag, while Instance_RotatedBox returns the four turned corners as doubles and leaves the
 * instance unchanged. Both take the far edge as one past the sprite's last pixel; the integer box
 * then subtracts that one again to make right and bottom inclusive.
 */
#include "game/instance_bbox.h"

#include <algorithm>
#include <cmath>

#include "game/instance.h"
#include "game/instance_motion.h"
#include "game/instance_tree.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"
#include "debug/profiler.h"
#include "vm/value_conversions.h"

namespace {

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t Round(double v) { return TruncateToInt32(std::nearbyint(v)); }

// The sprite's box relative to its origin, scaled: x1 <= x2 before scaling.
struct LocalExtents {
    double x1, x2, y1, y2;
};

// Subtracting in 64 bits keeps extreme box and origin values from overflowing. A negative scale
// leaves x1 above x2, so ComputeBox takes the min and max of the products again.
LocalExtents Extents(const CSprite* s, const CInstance* i)
{
    const double xs = i->i_imagescalex, ys = i->i_imagescaley;
    return {double(int64_t(std::min(s->bboxLeft, s->bboxRight)) - s->xOrigin) * xs,
            double(int64_t(std::max(s->bboxLeft, s->bboxRight)) - s->xOrigin + 1) * xs,
            double(int64_t(std::min(s->bboxTop, s->bboxBottom)) - s->yOrigin) * ys,
            double(int64_t(std::max(s->bboxTop, s->bboxBottom)) - s->yOrigin + 1) * ys};
}

void ComputeBox(CInstance* i, const CSprite* s)
{
    int32_t* box = i->i_bbox;
    const double x = i->i_x, y = i->i_y;
    if (i->i_imageangle == 0.0f) {
        const double xs = i->i_imagescalex, ys = i->i_imagescaley;
        // Example: sprite box 0 to 15, origin 8, scale 1 and x 100 give left 92 and right 108,
        // stored as 92 to 107. At scale -1 left is 108 and right 92, and the swap leads to the
        // same stored box.
        int32_t left = Round((double(s->bboxLeft) - s->xOrigin) * xs + x);
        int32_t right = Round((double(s->bboxRight) - s->bboxLeft + 1) * xs + left);
        if (right < left) std::swap(left, right);
        int32_t top = Round((double(s->bboxTop) - s->yOrigin) * ys + y);
        int32_t bottom = Round((double(s->bboxBottom) - s->bboxTop + 1) * ys + top);
        if (bottom < top) std::swap(top, bottom);
        box[0] = left;
        box[1] = top;
        box[2] = TruncateToInt32(double(right) - 1);
        box[3] = TruncateToInt32(double(bottom) - 1);
        return;
    }
    const LocalExtents e = Extents(s, i);
    const double r = Motion_Radians(i->i_imageangle);
    const double c = std::cos(r), n = std::sin(r);
    // A local point (px, py) turns to (c*px + n*py, c*py - n*px), so each side adds the extremes
    // of its two terms. In y the n term is subtracted, which is why its max goes with the top and
    // its min with the bottom.
    box[0] = Round(std::min(c * e.x1, c * e.x2) + x + std::min(n * e.y1, n * e.y2));
    box[2] = TruncateToInt32(double(Round(std::max(c * e.x1, c * e.x2) + x + std::max(n * e.y1, n * e.y2))) - 1);
    box[1] = Round(std::min(c * e.y1, c * e.y2) + y - std::max(n * e.x1, n * e.x2));
    box[3] = TruncateToInt32(double(Round(std::max(c * e.y1, c * e.y2) + y - std::min(n * e.x1, n * e.x2))) - 1);
}

}  // namespace

CSprite* Instance_CollisionSprite(const CInstance* instance)
{
    return Sprite_Lookup(instance->i_maskindex >= 0 ? instance->i_maskindex : instance->i_spriteindex);
}

CSprite* Instance_CollisionSpriteWithFrames(const CInstance* instance)
{
    CSprite* s = Instance_CollisionSprite(instance);
    return s != nullptr && s->frameCount > 0 ? s : nullptr;
}

void Instance_ComputeBBox(CInstance* instance, bool updateTree)
{
    // Read once so that Begin and End stay paired even if ProfilerOn changes in between.
    const bool profiling = ProfilerOn;
    if (profiling) Profiler_Begin(kProfileKindMarker, kProfileMarkerComputeBoundingBox);
    // Saved before ComputeBox overwrites it, since InstanceTree_Move is given the old box.
    const int32_t previous[4] = {instance->i_bbox[0], instance->i_bbox[1], instance->i_bbox[2], instance->i_bbox[3]};
    const CSprite* s = Instance_CollisionSprite(instance);
    if (s == nullptr) {
        const int32_t x = TruncateToInt32(instance->i_x), y = TruncateToInt32(instance->i_y);
        instance->i_bbox[0] = instance->i_bbox[2] = x;
        instance->i_bbox[1] = instance->i_bbox[3] = y;
        instance->flags &= ~(kInstPreciseCollision | kInstBoxDirty);
        if (profiling) Profiler_End();
        return;
    }
    ComputeBox(instance, s);
    instance->flags = s->precise ? (instance->flags | kInstPreciseCollision) : (instance->flags & ~kInstPreciseCollision);
    instance->flags &= ~kInstBoxDirty;
    if (updateTree) InstanceTree_Move(instance, previous);
    if (profiling) Profiler_End();
}

void Instance_RotatedBox(const CInstance* instance, BoxCorners* out)
{
    *out = BoxCorners{};
    const CSprite* s = Instance_CollisionSprite(instance);
    if (s == nullptr) return;
    const LocalExtents e = Extents(s, instance);
    // With the angle negated, the usual rotation formula below turns the same way as ComputeBox.
    // The corners keep their fractions and are placed half a pixel up and left of the instance
    // position.
    const double t = -double(Motion_Radians(instance->i_imageangle));
    const double c = std::cos(t), n = std::sin(t);
    const double ox = double(instance->i_x) - 0.5, oy = double(instance->i_y) - 0.5;
    const double px[4] = {e.x1, e.x2, e.x2, e.x1};
    const double py[4] = {e.y1, e.y1, e.y2, e.y2};
    for (int k = 0; k < 4; ++k) {
        out->x[k] = ox + c * px[k] - n * py[k];
        out->y[k] = oy + c * py[k] + n * px[k];
    }
}
