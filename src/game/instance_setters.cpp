// The setters through which other code changes an instance's geometry,
// sprite, alarms and activation. A change that can move the bounding box
// marks it out of date and queues an instance-tree update; an unchanged value
// changes nothing (so the tree is not churned by redundant writes).
#include "game/instance.h"

#include <cmath>
#include "game/instance_access.h"
#include "game/instance_pass_notes.h"
#include "game/instance_tree.h"
#include "sequence/sprite_sequence.h"
#include "sprite/skeleton_instance.h"
#include "sprite/skeleton_sprite.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"

uint8_t LiveInstanceListsDirty[2] = {0, 0};

void CInstance::MarkBoxDirty()
{
    flags |= kInstBoxDirty;
    InstanceTree_QueueUpdate(this);
}

void CInstance::RecomputePlainDrawing()
{
    const bool plain = i_imagescalex == 1.0f && i_imagescaley == 1.0f && i_imageangle == 0.0f &&
                       i_imageblend == 0xFFFFFF && i_imagealpha == 1.0f;
    flags = plain ? (flags | kInstPlainDrawing) : (flags & ~kInstPlainDrawing);
}

void CInstance::Instance_SetPosition(float x, float y)
{
    if (!skeleton && x == i_x && y == i_y) return;
    i_x = x;
    i_y = y;
    MarkBoxDirty();
    // A skeleton is made on first need; no sprite index, no skeleton.
    if (!skeleton && i_spriteindex >= 0) Instance_GetSkeleton();
}

void CInstance::Instance_SetImageAngle(float angle)
{
    if (angle == i_imageangle) return;
    i_imageangle = angle;
    RecomputePlainDrawing();
    MarkBoxDirty();
}

void CInstance::Instance_SetImageXScale(float scale)
{
    if (scale == i_imagescalex) return;
    i_imagescalex = scale;
    RecomputePlainDrawing();
    MarkBoxDirty();
}

void CInstance::Instance_SetImageYScale(float scale)
{
    if (scale == i_imagescaley) return;
    i_imagescaley = scale;
    RecomputePlainDrawing();
    MarkBoxDirty();
}

void CInstance::Instance_SetMaskIndex(int32_t mask)
{
    if (mask == i_maskindex) return;
    flags |= kInstBoxDirty;
    i_maskindex = mask;
    InstanceTree_QueueUpdate(this);
}

void CInstance::Instance_SetSpriteIndex(int32_t sprite)
{
    if (sprite == i_spriteindex) return;
    seenFrameCount = -1.0f;
    i_spriteindex = sprite;
    if (sprite >= 0) InstancePassNotes_Sprites();
    int32_t frames = 0;
    if (Sprite_Exists(sprite)) {
        frames = Sprite_FrameCount(sprite);
        Instance_DeleteSkeleton();
        Instance_GetSkeleton();
    }
    if (static_cast<int64_t>(i_imageindex) >= frames) {
        // Frames timed by the sprite's own sequence start again at frame 0's head.
        float head = 0.0f;
        if (Sequence_HeadForImageIndex(sprite, 0.0f, frames, &head)) sequenceHead = head;
        i_imageindex = 0;
    }
    MarkBoxDirty();
}

void CInstance::Instance_SetDeactivated(bool deactivate)
{
    const uint32_t before = flags;
    if (!deactivate && (flags & kInstDeactivated)) {
        // Back before it rejoins the active list: the room draw may see it first.
        InstancePassNotes_All();
        InstanceTree_QueueUpdate(this);
        if (flags & kInstInDeactivatedList) ActivationQueue_HoldsUnlisted = true;
    }
    flags = deactivate ? (flags | kInstDeactivated) : (flags & ~kInstDeactivated);
    if (before != flags) LiveInstanceListsDirty[0] = LiveInstanceListsDirty[1] = 1;
}

int32_t CInstance::Instance_GetAlarm(int32_t i) const { return i >= 0 && i < 12 ? i_timer[i] : -1; }

void CInstance::Instance_SetAlarm(int32_t i, int32_t value)
{
    if (i >= 0 && i < 12) i_timer[i] = value;
}

float CInstance::Instance_GetImageIndex()
{
    if (kindTag != OBJECT_KIND_INSTANCE) return 0;
    auto* mine = static_cast<CSkeletonInstance*>(skeleton);
    if (mine == nullptr || !Sprite_Exists(i_spriteindex)) return i_imageindex;
    // The index keeps its relative place when the animation's length changes.
    CSprite* sprite = Sprite_Lookup(i_spriteindex);
    const float n = sprite && sprite->kind == SPRITE_KIND_SKELETON ? mine->GetTrackFrameCount(sprite, 0)
                                                                   : float(Sprite_FrameCount(i_spriteindex));
    if (n > 0) {
        if (seenFrameCount > 0 && n != seenFrameCount) {
            const float factor = n / seenFrameCount;
            i_imageindex *= factor;
            mine->lastFrame = std::trunc(mine->lastFrame * factor);
        }
        seenFrameCount = n;
    }
    return i_imageindex;
}

float CInstance::Instance_GetImageNumber()
{
    if (!Sprite_Exists(i_spriteindex)) return 0;
    if (auto* mine = static_cast<CSkeletonInstance*>(Instance_GetSkeleton()))
        return mine->GetTrackFrameCount(Sprite_Lookup(i_spriteindex), 0);
    return float(Sprite_FrameCount(i_spriteindex));
}

void* CInstance::Instance_GetSkeleton()
{
    if (skeleton != nullptr) return skeleton;
    CSprite* sprite = Sprite_Lookup(i_spriteindex);
    // A skeleton sprite whose data did not load is never used as a skeleton.
    if (sprite == nullptr || sprite->kind != SPRITE_KIND_SKELETON || sprite->skeleton == nullptr ||
        !sprite->skeleton->IsValid())
        return nullptr;
    skeleton = new CSkeletonInstance(sprite);
    InstancePassNotes_Motion();
    return skeleton;
}

void CInstance::Instance_DeleteSkeleton()
{
    delete static_cast<CSkeletonInstance*>(skeleton);
    skeleton = nullptr;
}

void CInstance::Instance_CopySkeletonFrom(const CInstance* source)
{
    Instance_DeleteSkeleton();
    const auto* theirs = static_cast<const CSkeletonInstance*>(source->skeleton);
    if (theirs == nullptr) return;
    auto* mine = new CSkeletonInstance();
    mine->CopyFrom(*theirs);
    skeleton = mine;
    InstancePassNotes_Motion();
}
