// The instances that show a sprite, for changes that move their boxes.
#pragma once

#include <cstdint>

// Every instance of the current room (the active list, then the deactivated
// one) whose sprite is `sprite` gets its box marked dirty and is queued for
// the instance tree's next update.
void Sprite_MarkInstancesDirty(int32_t sprite);

// Every instance (of the current room and of every stored room) whose
// skeleton was made from `data` loses it before that data is freed; the next
// request makes a new one from whatever the sprite then holds.
void Sprite_DropInstanceSkeletons(const void* data);
