// What layer_sprite_index needs from a sprite's own sequence: the keyframes
// of its first track when that track shows the sprite's frames. The
// sequence subsystem answers (sequence/sprite_sequence.h); tests may install
// their own answers and put the subsystem's back with the reset.
#pragma once

#include <cstdint>

struct SpriteFrameTrackServices {
    // Keyframes of the sprite's sprite-frames track, 0 when it has none.
    int32_t (*keyframeCount)(int32_t sprite) = nullptr;
    // Position on the timeline and length of keyframe k.
    void (*keyframe)(int32_t sprite, int32_t k, float* position, float* length) = nullptr;
};
extern SpriteFrameTrackServices g_SpriteFrameTrackServices;
void SpriteFrameTrackServices_Reset();
