// Drawing skeleton sprites for instances. An instance's own skeleton is
// posed at the instance's image index (wrapped by the length of track 0),
// which advances its animations and raises its animation events. Rendering
// the posed skeleton, its bounds, and skeletons drawn without an owning
// instance are not built yet (the skeleton drawing seam: `Render` below).
#include <cmath>

#include "game/instance.h"
#include "sprite/skeleton_instance.h"
#include "sprite/skeleton_sprite.h"
#include "sprite/sprite.h"

namespace {

// Skeleton drawing seam: the posed skeleton is not put on screen yet.
void Render(const CSkeletonInstance&, uint32_t, float) {}

}  // namespace

void CSkeletonSprite::DrawForInstance(CSprite& sprite, float frame, float x, float y, float xscale, float yscale,
                                      float angle, uint32_t colour, float alpha) const
{
    CInstance* owner = Skeleton_CurrentInstance;
    if (owner == nullptr || !IsValid()) return;
    auto* skeleton = static_cast<CSkeletonInstance*>(owner->Instance_GetSkeleton());
    if (skeleton == nullptr) return;
    skeleton->Pose(frame, x, y, xscale, yscale, angle, owner, &sprite);
    Render(*skeleton, colour, alpha);
}

void Skeleton_DrawInstance(CSprite& sprite, CInstance* instance, float xscale, float yscale, float angle,
                           uint32_t colour, float alpha)
{
    if (instance == nullptr || sprite.skeleton == nullptr) return;
    auto* skeleton = static_cast<CSkeletonInstance*>(instance->Instance_GetSkeleton());
    if (skeleton == nullptr) return;
    const float frame = Frame_Wrap(instance->Instance_GetImageIndex(), skeleton->GetTrackFrameCount(&sprite, 0));
    CInstance* const before = Skeleton_CurrentInstance;
    Skeleton_CurrentInstance = instance;
    sprite.skeleton->DrawForInstance(sprite, frame, instance->i_x, instance->i_y, xscale, yscale, angle, colour, alpha);
    Skeleton_CurrentInstance = before;
}
