// How many frames a sprite's animation wraps at, for the layer elements that
// show it.
#pragma once

#include <cstdint>

// 0 for an invalid sprite; a sprite's frame count; for a skeleton sprite 1
// without skeleton data, else the frames of its first animation.
int32_t Sprite_GetAnimationFrameCount(int32_t sprite);
