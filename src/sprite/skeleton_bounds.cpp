// The bounds queries of a skeleton instance: the bounding-box attachments'
// polygons and their box in the skeleton's current pose. They refresh the
// world transforms and bounds but do not pose.
#include "platform/skeleton.h"
#include "sprite/skeleton_instance.h"

namespace {

void Refresh(spSkeleton* skeleton, spSkeletonBounds* bounds)
{
    spSkeleton_updateWorldTransform(skeleton);
    spSkeletonBounds_update(bounds, skeleton, true);
}

}  // namespace

bool CSkeletonInstance::GetMinMax(float box[4])
{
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
    if (size_t(n) >= bounds->polygons.size()) return false;
    const spBoundingBoxAttachment* box =
        size_t(n) < bounds->boundingBoxes.size() ? bounds->boundingBoxes[size_t(n)] : nullptr;
    *name = box ? box->name : std::string();
    *points = bounds->polygons[size_t(n)].vertices;
    return true;
}
