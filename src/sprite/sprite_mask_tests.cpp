// The precise tests of a sprite's masks: a point, a rectangle, an ellipse and
// a segment against one sprite, and two sprites against each other. Room
// pixels are mapped into the frame's pixel grid through the instance's
// position, scales and angle, in single precision, and sampled there.
#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "sprite/sprite.h"
#include "vm/builtins_math.h"
#include "debug/profiler.h"

namespace {

// In degrees. Angles are not reduced first, so 360 counts as rotated.
constexpr float kAngleEpsilon = 0.0001f;

// Sine and cosine of -angle, rounded to single precision.
struct Rotation {
    float s, c;
    explicit Rotation(float angle)
    {
        // Degrees to radians, negated: an angle of 90 gives s = -1 and c close to 0.
        const float theta = -angle * kPiF / 180.0f;
        s = static_cast<float>(std::sin(static_cast<double>(theta)));
        c = static_cast<float>(std::cos(static_cast<double>(theta)));
    }
};

// The frame's pixel grid of one mask (null mask: every frame pixel solid).
struct MaskGrid {
    const uint8_t* bytes;
    int32_t width, height;

    bool Solid(int64_t u, int64_t v) const
    {
        // The coordinates are 64-bit so that callers can pass sums of positions and origins;
        // whatever lies off the frame is empty, even with a null mask.
        if (u < 0 || u >= width || v < 0 || v >= height) return false;
        return bytes == nullptr || bytes[size_t(v) * size_t(width) + size_t(u)] == 1;
    }
    // floor(u), floor(v) sampled: inside exactly when 0 <= u < width (NaN is outside).
    bool SolidFloor(float u, float v) const
    {
        // The range is tested before the conversion, since converting a NaN or a huge float to an
        // integer is undefined. Negating the whole condition is what makes NaN fail.
        if (!(u >= 0.0f && u < float(width) && v >= 0.0f && v < float(height))) return false;
        return Solid(int64_t(u), int64_t(v));
    }
    // Truncated toward zero, then sampled (-0.5 samples 0).
    bool SolidTruncated(float u, float v) const
    {
        // The lower bound is -1 because all values above it truncate to 0 or more.
        if (!(u > -1.0f && u < float(width) && v > -1.0f && v < float(height))) return false;
        return Solid(int64_t(u), int64_t(v));
    }
};

bool UnitTransform(float xscale, float yscale, float angle)
{
    return xscale == 1.0f && yscale == 1.0f && std::fabs(angle) < kAngleEpsilon;
}

// The general mapping of a room point relative to the pixel-centred origin.
struct FrameMapping {
    float originX, originY, xscale, yscale;
    Rotation r;
    bool Solid(const MaskGrid& grid, float dx, float dy) const
    {
        // Turns the room offset back by the sprite's angle, then undoes the scale. At 90 degrees
        // the offset (0, -5) gives u = 5 before scaling, so the frame's right side points towards
        // smaller room y.
        const float u = (dy * r.s + dx * r.c) / xscale + originX;
        const float v = (dy * r.c - dx * r.s) / yscale + originY;
        return grid.SolidFloor(u, v);
    }
};

}  // namespace

// Shared by the single-sprite tests: unpack, then the masks decide when
// present. Returns the grid through `grid`; false in *decided means go on.
#define KV_MASK_TEST_START(grid)                                     \
    UnpackMasks(imageIndex);                                         \
    if (!masksPresent) return true;                                  \
    if (frameCount <= 0) return false;                               \
    const SpriteMask* chosen = MaskForImage(imageIndex);             \
    const MaskGrid grid{chosen ? chosen->bytes.get() : nullptr, width, height}

bool CSprite::PointInMask(int32_t imageIndex, const int32_t*, int32_t x, int32_t y, float xscale, float yscale,
                          float angle, int32_t pointX, int32_t pointY)
{
    // Returns true without sampling when the sprite has no unpacked masks, and false when it has
    // masks but no frames. If no usable mask can be chosen, the grid is null and the whole frame
    // is solid.
    KV_MASK_TEST_START(grid);
    // Half a pixel is added so that pixel centres are sampled. With x = 10, scale 2 and origin 0,
    // points 10 and 11 give 0.25 and 0.75, both column 0, and point 12 gives 1.25, column 1.
    const float dx = float(pointX) - (float(x) - 0.5f);
    const float dy = float(pointY) - (float(y) - 0.5f);
    if (std::fabs(angle) < kAngleEpsilon)
        return grid.SolidFloor(dx / xscale + float(xOrigin), dy / yscale + float(yOrigin));
    const Rotation r(angle);
    return grid.SolidFloor((dx * r.c + dy * r.s) / xscale + float(xOrigin),
                           (dy * r.c - dx * r.s) / yscale + float(yOrigin));
}

bool CSprite::RectInMask(int32_t imageIndex, const int32_t box[4], int32_t x, int32_t y, float xscale, float yscale,
                         float angle, const int32_t rect[4])
{
    KV_MASK_TEST_START(grid);
    // Both rectangles are inclusive. If they do not meet, a start exceeds its end, no loop runs
    // and the answer is false. 64-bit counters can step past the largest int32_t and still end the
    // loop.
    const int64_t x0 = std::max(box[0], rect[0]), x1 = std::min(box[2], rect[2]);
    const int64_t y0 = std::max(box[1], rect[1]), y1 = std::min(box[3], rect[3]);
    const float cx = float(x) - 0.5f, cy = float(y) - 0.5f;
    // Without scale or rotation the offset and origin only have to be added: X = 12, x = 10 and
    // origin 4 give 6.5, column 6.
    if (UnitTransform(xscale, yscale, angle)) {
        for (int64_t X = x0; X <= x1; ++X)
            for (int64_t Y = y0; Y <= y1; ++Y)
                if (grid.SolidTruncated(float(X) - cx + float(xOrigin), float(Y) - cy + float(yOrigin))) return true;
        return false;
    }
    const FrameMapping map{float(xOrigin), float(yOrigin), xscale, yscale, Rotation(angle)};
    for (int64_t X = x0; X <= x1; ++X)
        for (int64_t Y = y0; Y <= y1; ++Y)
            if (map.Solid(grid, float(X) - cx, float(Y) - cy)) return true;
    return false;
}

bool CSprite::EllipseInMask(int32_t imageIndex, const int32_t box[4], int32_t x, int32_t y, float xscale,
                            float yscale, float angle, const int32_t rect[4])
{
    KV_MASK_TEST_START(grid);
    const int64_t x0 = std::max(box[0], rect[0]), x1 = std::min(box[2], rect[2]);
    const int64_t y0 = std::max(box[1], rect[1]), y1 = std::min(box[3], rect[3]);
    // Whole-number halves: a rectangle from 0 to 5 has centre 2 and radius 2, so column 5 gives
    // 1.5 and lies outside.
    const float ecx = float((int64_t(rect[0]) + rect[2]) / 2), erx = float((int64_t(rect[2]) - rect[0]) / 2);
    const float ecy = float((int64_t(rect[1]) + rect[3]) / 2), ery = float((int64_t(rect[3]) - rect[1]) / 2);
    // A zero radius gives infinite or undefined quotients: no pixel is inside.
    auto inside = [&](int64_t X, int64_t Y) {
        const float qx = (float(X) - ecx) / erx;
        const float qy = (float(Y) - ecy) / ery;
        return qx * qx + qy * qy <= 1.0f;
    };
    // Here the frame pixel follows from integers alone, so distant positions lose nothing to
    // single-precision rounding.
    if (UnitTransform(xscale, yscale, angle)) {
        for (int64_t X = x0; X <= x1; ++X)
            for (int64_t Y = y0; Y <= y1; ++Y)
                if (inside(X, Y) && grid.Solid(xOrigin + (X - x), yOrigin + (Y - y))) return true;
        return false;
    }
    const float cx = float(x) - 0.5f, cy = float(y) - 0.5f;
    const FrameMapping map{float(xOrigin), float(yOrigin), xscale, yscale, Rotation(angle)};
    for (int64_t X = x0; X <= x1; ++X)
        for (int64_t Y = y0; Y <= y1; ++Y)
            if (inside(X, Y) && map.Solid(grid, float(X) - cx, float(Y) - cy)) return true;
    return false;
}

bool CSprite::LineInMask(int32_t imageIndex, const int32_t box[4], int32_t x, int32_t y, float xscale, float yscale,
                         float angle, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // A level or upright segment, or a single point, is a rectangle one pixel thick. Taking these
    // out first also means neither span below is zero, so the slope divisions are defined.
    if (x1 == x2 || y1 == y2) {
        const int32_t rect[4] = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        return RectInMask(imageIndex, box, x, y, xscale, yscale, angle, rect);
    }
    KV_MASK_TEST_START(grid);
    const float cx = float(x) - 0.5f, cy = float(y) - 0.5f;
    const FrameMapping map{float(xOrigin), float(yOrigin), xscale, yscale, Rotation(angle)};
    const int64_t spanX = std::llabs(int64_t(x2) - x1), spanY = std::llabs(int64_t(y2) - y1);
    // Steps along the longer axis, so the other coordinate moves by at most one pixel a step and
    // the samples leave no gaps.
    if (spanX >= spanY) {
        // Both coordinates of the ends are exchanged together, so the loop counts upwards over the
        // same segment.
        const bool swap = x1 > x2;
        const int64_t xa = swap ? x2 : x1, xb = swap ? x1 : x2, ya = swap ? y2 : y1, yb = swap ? y1 : y2;
        const float slope = float(yb - ya) / float(xb - xa);
        // The box limits only the range of X; Y is still measured from the segment's own end, so
        // clipping does not shift the line. From (0, 0) to (10, 5), X = 3 gives Y = 1.5.
        for (int64_t X = std::max<int64_t>(xa, box[0]); X <= std::min<int64_t>(xb, box[2]); ++X) {
            const float Y = float(X - xa) * slope + float(ya);
            if (map.Solid(grid, float(X) - cx, Y - cy)) return true;
        }
        return false;
    }
    // The steep case: the same walk with the axes exchanged.
    const bool swap = y1 > y2;
    const int64_t ya = swap ? y2 : y1, yb = swap ? y1 : y2, xa = swap ? x2 : x1, xb = swap ? x1 : x2;
    const float slope = float(xb - xa) / float(yb - ya);
    for (int64_t Y = std::max<int64_t>(ya, box[1]); Y <= std::min<int64_t>(yb, box[3]); ++Y) {
        const float X = float(Y - ya) * slope + float(xa);
        if (map.Solid(grid, X - cx, float(Y) - cy)) return true;
    }
    return false;
}
#undef KV_MASK_TEST_START

namespace {

// False for NaN and infinities too, so the conversion to int64_t below stays defined.
bool PositionRepresentable(float v) { return std::fabs(v) < 1e15f; }

// Nearest whole number, halves to even; 0 for what no pixel loop can reach
// (the caller then takes the scaled path).
int64_t RoundedPosition(float v) { return PositionRepresentable(v) ? int64_t(std::nearbyint(double(v))) : 0; }

// One side of the sprite-against-sprite test.
struct OverlapSide {
    MaskGrid grid;
    float originX, originY;
    float x, y;            // position, shifted by 1 on a mirrored axis
    float invX, invY;      // reciprocal scales
    Rotation r;
    // Added to a room pixel this gives the frame pixel: origin 4 at position 100 gives -96, so
    // room column 98 is frame column 2.
    int64_t offsetU, offsetV;  // unscaled, unrotated: origin - rounded position

    // Needs nonzero scales for the reciprocals and masks already unpacked, as MaskForImage returns
    // null before that; MasksOverlap sees to both.
    OverlapSide(CSprite* sprite, const SpritePlacement& p)
        : grid{nullptr, sprite->width, sprite->height},
          originX(float(sprite->xOrigin)),
          originY(float(sprite->yOrigin)),
          x(p.x),
          y(p.y),
          invX(1.0f / p.xscale),
          invY(1.0f / p.yscale),
          r(p.angle),
          offsetU(int64_t(sprite->xOrigin) - RoundedPosition(p.x)),
          offsetV(int64_t(sprite->yOrigin) - RoundedPosition(p.y))
    {
        const SpriteMask* mask = sprite->MaskForImage(p.image);
        grid.bytes = mask ? mask->bytes.get() : nullptr;
        // A mirrored sprite covers the pixels before its position. At x = 10 with scale -1 and
        // origin 0, the shift to 9 makes room column 9 sample frame column 0, and column 10 gives
        // -1, which is outside.
        if (invX < 0.0f) x -= 1.0f;
        if (invY < 0.0f) y -= 1.0f;
    }
    bool SolidUnit(int64_t X, int64_t Y) const { return grid.Solid(offsetU + X, offsetV + Y); }
    bool SolidScaled(int64_t X, int64_t Y) const
    {
        return grid.SolidTruncated((float(X) - x) * invX + originX, (float(Y) - y) * invY + originY);
    }
    bool SolidRotated(int64_t X, int64_t Y) const
    {
        const float dx = float(X) - x, dy = float(Y) - y;
        const float u = (dy * r.s + dx * r.c) * invX + originX;
        const float v = (dy * r.c - dx * r.s) * invY + originY;
        // Unlike the scaled test, values between -1 and 0 are rejected here before they could
        // truncate to 0.
        if (!(u >= 0.0f && u < float(grid.width) && v >= 0.0f && v < float(grid.height))) return false;
        return grid.Solid(int64_t(u), int64_t(v));
    }
};

bool WithinScale(float scale, double epsilon)
{
    // The limits are narrowed to the precision of the scale; an epsilon of 1e-9 would leave
    // exactly 1 as the only match.
    return scale >= static_cast<float>(1.0 - epsilon) && scale <= static_cast<float>(1.0 + epsilon);
}

bool OutsideAngle(float angle, double epsilon)
{
    const double a = angle;
    // A NaN angle fails both comparisons and so counts as unrotated.
    return a < -epsilon || a > epsilon;
}

}  // namespace

bool CSprite::MasksOverlap(const SpritePlacement& a, CSprite* other, const SpritePlacement& b)
{
    if (other == nullptr || frameCount < 1 || other->frameCount < 1) return false;
    // A zero scale covers no pixels, and its reciprocal would be infinite.
    if (a.xscale == 0.0f || a.yscale == 0.0f || b.xscale == 0.0f || b.yscale == 0.0f) return false;
    // The flag is read once so that begin and end stay paired even if it changes meanwhile. For
    // the same reason no return may be added between the two calls.
    const bool profiling = ProfilerOn;
    if (profiling) Profiler_Begin(kProfileKindMarker, kProfileMarkerPreciseCollision);
    // Both sprites are unpacked before the sides are built, because each side fetches its mask
    // pointer in its constructor.
    UnpackMasks(a.image);
    other->UnpackMasks(b.image);
    const OverlapSide sa(this, a), sb(other, b);
    // Only pixels inside both boxes are tried. A sprite without a usable mask is solid over its
    // whole frame here.
    const int64_t x0 = std::max(a.box[0], b.box[0]), x1 = std::min(a.box[2], b.box[2]);
    const int64_t y0 = std::max(a.box[1], b.box[1]), y1 = std::min(a.box[3], b.box[3]);
    const double eps = MathEpsilon;
    const bool unscaled = WithinScale(a.xscale, eps) && WithinScale(a.yscale, eps) && WithinScale(b.xscale, eps) &&
                          WithinScale(b.yscale, eps);
    const bool rotated = OutsideAngle(a.angle, eps) || OutsideAngle(b.angle, eps);
    bool hit = false;
    // Integer offsets serve only when both sprites are unscaled and unrotated. The position checks
    // keep out values that RoundedPosition turned into 0, which would put the sprite in the wrong
    // place.
    if (unscaled && !rotated && PositionRepresentable(a.x) && PositionRepresentable(a.y) &&
        PositionRepresentable(b.x) && PositionRepresentable(b.y)) {
        for (int64_t X = x0; X <= x1 && !hit; ++X)
            for (int64_t Y = y0; Y <= y1 && !hit; ++Y) hit = sa.SolidUnit(X, Y) && sb.SolidUnit(X, Y);
    } else if (!rotated) {
        for (int64_t X = x0; X <= x1 && !hit; ++X)
            for (int64_t Y = y0; Y <= y1 && !hit; ++Y) hit = sa.SolidScaled(X, Y) && sb.SolidScaled(X, Y);
    } else {
        for (int64_t X = x0; X <= x1 && !hit; ++X)
            for (int64_t Y = y0; Y <= y1 && !hit; ++Y) hit = sa.SolidRotated(X, Y) && sb.SolidRotated(X, Y);
    }
    if (profiling) Profiler_End();
    return hit;
}
