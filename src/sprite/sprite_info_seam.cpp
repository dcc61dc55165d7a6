/*
 * Reports every index as naming no sprite, leaving the output untouched.
 */
#include "sprite/sprite_info_seam.h"

int32_t FontTexturePageSize = 1024;

bool Sprite_Info(int32_t, SpriteInfo*) { return false; }
