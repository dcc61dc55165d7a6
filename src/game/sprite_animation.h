// The per-frame image step of an instance. Plain sprites advance the image
// index by the image speed (scaled by the sprite's playback speed in
// version-2 games) and wrap it at the frame count, raising the animation-end
// event ("other" 7); sprites with an embedded sequence advance a play head
// through the sequence instead, and the image index follows the head.
#pragma once

#include "game/instance.h"

void UpdateSpriteAnimation(CInstance* instance);
// Whether any object has the animation-end event (own or inherited).
bool SpriteAnimation_EndEventListed();
// The frame step's image step: an instance without a sprite has no frames to
// wrap at, so when no object has the animation-end event the whole step is
// the advance of its index.
inline void StepSpriteAnimation(CInstance* instance, bool animationEndListed)
{
    if (instance->i_spriteindex < 0 && !animationEndListed) instance->i_imageindex += instance->i_imagespeed;
    else UpdateSpriteAnimation(instance);
}
// Moves the sequence head; noEvents suppresses the sequence's event keys.
void Instance_AdvanceAnimation(CInstance* instance, float head, bool noEvents);
