// The playback facts of a sprite that the animation step reads, answered by
// the table the sprite code installs; with none installed no sprite is given.
#pragma once

#include <cstdint>

struct SpritePlayback {
    float speed = 1.0f;
    int32_t speedType = 1;  // 0 frames per second, 1 frames per game frame
};
struct SpritePlaybackServices {
    bool (*playback)(int32_t sprite, SpritePlayback* out) = nullptr;
};
extern SpritePlaybackServices g_SpritePlaybackServices;

// False (out untouched) when the index names no sprite.
bool Sprite_GetPlayback(int32_t sprite, SpritePlayback* out);
