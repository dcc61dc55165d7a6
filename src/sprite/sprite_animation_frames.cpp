/*
 * Looks a sprite up by number and asks skeleton sprites for their animation's length, since
 * LoadFromFile gives their frameCount a fixed constant.
 */
#include "sprite/sprite_animation_frames.h"

#include "sprite/skeleton_sprite.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"

int32_t Sprite_GetAnimationFrameCount(int32_t sprite)
{
    const CSprite* s = Sprite_Lookup(sprite);
    if (!s) return 0;
    if (s->kind != SPRITE_KIND_SKELETON) return s->frameCount;
    if (!s->skeleton || !s->skeleton->IsValid()) return 1;
    return s->skeleton->FirstAnimationFrameCount();
}
