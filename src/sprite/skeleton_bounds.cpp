// The bounds queries of a skeleton instance: the bounding-box attachments'
// polygons and their box in the skeleton's current pose. They refresh the
// world transforms and bounds but do not pose. Then the collision tests
// of the pose against points, segments, rectangles, ellipses, other
// skeletons and sprite masks.
#include <algorithm>
#include <cmath>

#include "sprite/skeleton.h"
#include "sprite/skeleton_instance.h"
#include "sprite/sprite.h"

namespace {

// Answers bounds queries and collision tests for a skeleton instance from its bounding-box
// polygons. The plain queries go through Refresh, which updates the world transforms before the
// bounds and keeps the current pose. The tests first pose the instance through PoseForTest, and
// ComputeBounds poses it directly, so both leave the new pose behind in the skeleton and bounds
// that all these methods share. Polygon hits are then decided by the spSkeletonBounds functions,
// with loops over whole pixels for ellipses and sprite masks.
void Refresh(spSkeleton* skeleton, spSkeletonBounds* bounds)
{
    spSkeleton_updateWorldTransform(skeleton);
    spSkeletonBounds_update(bounds, skeleton, true);
}

}  // namespace

bool CSkeletonInstance::GetMinMax(float box[4])
{
    // Judged by the polygons of the last update. When it fails, box is left unwritten.
    if (!skeleton || !bounds || bounds->polygons.empty()) return false;
    Refresh(skeleton, bounds);
    box[0] = bounds->minX;
    box[1] = bounds->minY;
    box[2] = bounds->maxX;
    box[3] = bounds->maxY;
    return true;
}

int32_t CSkeletonInstance::GetNumBounds()
{
    if (!skeleton || !bounds) return 0;
    Refresh(skeleton, bounds);
    return int32_t(bounds->polygons.size());
}

bool CSkeletonInstance::GetBounds(int32_t n, std::string* name, std::vector<float>* points)
{
    if (!skeleton || !bounds || n < 0 || size_t(n) >= bounds->polygons.size()) return false;
    Refresh(skeleton, bounds);
    // Refreshing may change the polygon list, so the index is checked again before use.
    if (size_t(n) >= bounds->polygons.size()) return false;
    const spBoundingBoxAttachment* box =
        size_t(n) < bounds->boundingBoxes.size() ? bounds->boundingBoxes[size_t(n)] : nullptr;
    *name = box ? box->name : std::string();
    *points = bounds->polygons[size_t(n)].vertices;
    return true;
}

// ---- collision ---------------------------------------------------------------------------

namespace {

// Poses for a test: y down as drawn, no update event.
bool PoseForTest(CSkeletonInstance& s, const SkeletonPose& pose)
{
    if (!s.skeleton || !s.bounds) return false;
    // This flag is global to all skeletons and is not put back afterwards.
    spBone_setYDown(true);
    s.Pose(pose.imageIndex, pose.x, pose.y, pose.xscale, pose.yscale, pose.angle, nullptr, nullptr);
    // Looked at again after Pose, so that callers can use bounds without checks of their own.
    return s.skeleton != nullptr && !s.bounds->polygons.empty();
}

int32_t RoundHalfUp(float v) { return int32_t(v + 0.5f); }

}  // namespace

bool CSkeletonInstance::ComputeBounds(const SkeletonPose& pose, int32_t box[4])
{
    // Without polygons at the last update the sprite's box stands.
    if (!skeleton || !bounds || bounds->polygons.empty()) return false;
    spBone_setYDown(true);
    // The instance's update event may change its sprite and so delete this.
    if (!Pose(pose.imageIndex, pose.x, pose.y, pose.xscale, pose.yscale, pose.angle, Skeleton_CurrentInstance, nullptr))
        return false;
    // The update event has run by now and may have changed the skeleton or its polygons, so the
    // first check no longer counts.
    if (!skeleton || !bounds || bounds->polygons.empty()) return false;
    box[0] = RoundHalfUp(bounds->minX);
    box[1] = RoundHalfUp(bounds->minY);
    box[2] = RoundHalfUp(bounds->maxX);
    box[3] = RoundHalfUp(bounds->maxY);
    return true;
}

bool CSkeletonInstance::ContainsPoint(const SkeletonPose& pose, float x, float y)
{
    // The order matters: the polygons hold the requested pose only after PoseForTest has run.
    return PoseForTest(*this, pose) && spSkeletonBounds_containsPoint(bounds, x, y) != nullptr;
}

bool CSkeletonInstance::IntersectsSegment(const SkeletonPose& pose, float x1, float y1, float x2, float y2)
{
    return PoseForTest(*this, pose) && spSkeletonBounds_intersectsSegment(bounds, x1, y1, x2, y2) != nullptr;
}

bool CSkeletonInstance::IntersectsRect(const SkeletonPose& pose, float x1, float y1, float x2, float y2)
{
    if (!PoseForTest(*this, pose)) return false;
    // The diagonal comes first, then the four sides. The diagonal can hit a polygon that lies
    // inside the rectangle and meets no side: in a square from 0 to 10, one from 4 to 6 is met at
    // (4, 4).
    const float segments[5][4] = {
        {x1, y1, x2, y2}, {x1, y1, x2, y1}, {x2, y1, x2, y2}, {x2, y2, x1, y2}, {x1, y2, x1, y1}};
    for (const auto& s : segments)
        if (spSkeletonBounds_intersectsSegment(bounds, s[0], s[1], s[2], s[3])) return true;
    return false;
}

bool CSkeletonInstance::CollidesWith(const SkeletonPose& pose, CSkeletonInstance* other, const SkeletonPose& otherPose)
{
    if (other == nullptr || !PoseForTest(*other, otherPose) || !PoseForTest(*this, pose)) return false;
    for (const spPolygon& p : other->bounds->polygons) {
        const size_t n = p.vertices.size() / 2;
        for (size_t i = 0; i < n; ++i) {
            // Wraps round to the first vertex, so the closing edge is tested as well.
            const size_t j = (i + 1) % n;
            if (spSkeletonBounds_intersectsSegment(bounds, p.vertices[2 * i], p.vertices[2 * i + 1], p.vertices[2 * j],
                                                   p.vertices[2 * j + 1]))
                return true;
        }
    }
    return false;
}

bool CSkeletonInstance::CollidesWithEllipse(const SkeletonPose& pose, float x1, float y1, float x2, float y2)
{
    if (!PoseForTest(*this, pose)) return false;
    // The corners may come in either order. Only the overlap of the ellipse's box and the
    // skeleton's box is searched.
    const float left = std::max(std::min(x1, x2), bounds->minX), right = std::min(std::max(x1, x2), bounds->maxX);
    const float top = std::max(std::min(y1, y2), bounds->minY), bottom = std::min(std::max(y1, y2), bounds->maxY);
    if (left > right || top > bottom) return false;
    const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    const float rx = std::fabs(x2 - x1) / 2, ry = std::fabs(y2 - y1) / 2;
    // A flat ellipse has no inside, and its radius would be a zero divisor below.
    if (rx <= 0 || ry <= 0) return false;
    // Samples points at whole coordinates, beginning with the first one inside the overlap: a top
    // of 2.3 starts at 3.
    for (int32_t y = int32_t(std::ceil(top)); float(y) <= bottom; ++y)
        for (int32_t x = int32_t(std::ceil(left)); float(x) <= right; ++x) {
            const float dx = (float(x) - cx) / rx, dy = (float(y) - cy) / ry;
            // In units of the radii the ellipse is a unit circle. For a box from (0, 0) to (10,
            // 4), the point (8, 3) gives 0.6 and 0.5, whose squares sum to 0.61, so it is inside.
            // The polygon test runs only for such points.
            if (dx * dx + dy * dy <= 1 && spSkeletonBounds_containsPoint(bounds, float(x), float(y))) return true;
        }
    return false;
}

bool CSkeletonInstance::CollidesWithMask(const SkeletonPose& pose, CSprite* sprite, const SkeletonPose& otherPose,
                                           const int32_t otherBox[4])
{
    if (sprite == nullptr || sprite->frameCount <= 0 || !PoseForTest(*this, pose)) return false;
    sprite->UnpackMasks(0);
    // The image index may carry a fraction; 2.7 uses image 2.
    const SpriteMask* mask = sprite->MaskForImage(int32_t(std::floor(otherPose.imageIndex)));
    if (mask == nullptr || !mask->bytes) return false;
    // Rounds the skeleton's box outwards so that pixels on its border are searched too.
    const int32_t left = std::max(otherBox[0], int32_t(std::floor(bounds->minX)));
    const int32_t right = std::min(otherBox[2], int32_t(std::ceil(bounds->maxX)));
    const int32_t top = std::max(otherBox[1], int32_t(std::floor(bounds->minY)));
    const int32_t bottom = std::min(otherBox[3], int32_t(std::ceil(bounds->maxY)));
    // A zero scale would be a divisor below, and a sprite without extent cannot be hit.
    if (left > right || top > bottom || otherPose.xscale == 0 || otherPose.yscale == 0) return false;
    // With an angle of 90, c is 0 and s is -1. A point 10 above the sprite's position (dy = -10)
    // then gives rx = 10 and ry = 0, which lies on the sprite's own x axis.
    const float radians = -otherPose.angle * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    // Computed in 64 bits so that the product of width and height cannot overflow.
    const int64_t cells = int64_t(sprite->width) * int64_t(sprite->height);
    for (int32_t y = top; y <= bottom; ++y)
        for (int32_t x = left; x <= right; ++x) {
            // Into the sprite's frame: undo the other's rotation (y down)
            // and scales, then add its origin.
            const float dx = float(x) - otherPose.x, dy = float(y) - otherPose.y;
            const float rx = dx * c + dy * s, ry = -dx * s + dy * c;
            // floor keeps positions just outside apart from column 0: -0.3 becomes -1 and is
            // skipped, where a plain cast would give 0.
            const int32_t mx = int32_t(std::floor(rx / otherPose.xscale + float(sprite->xOrigin)));
            const int32_t my = int32_t(std::floor(ry / otherPose.yscale + float(sprite->yOrigin)));
            if (mx < 0 || my < 0 || mx >= sprite->width || my >= sprite->height) continue;
            const int64_t at = int64_t(my) * sprite->width + mx;
            // The mask holds one byte per pixel, row after row, and zero means no hit. The index
            // must stay below both the sprite's area and the mask's own size.
            if (at >= cells || at >= mask->size || mask->bytes[size_t(at)] == 0) continue;
            if (spSkeletonBounds_containsPoint(bounds, float(x), float(y))) return true;
        }
    return false;
}
