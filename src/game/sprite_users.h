// The instances that show a sprite, for changes that move their boxes.
#pragma once

#include <cstdint>

// Every instance of the current room (the active list, then the deactivated
// one) whose sprite is `sprite` gets its box marked dirty and is queued for
// the instance tree's next update.
void Sprite_MarkInstancesDirty(int32_t sprite);
