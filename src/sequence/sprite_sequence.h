// A sprite's own sequence as the animation step reads it: its speed, whether
// its first track shows the sprite's frames, the frame at a head, the head
// for an image index, and the loop mode applied to a head.
#pragma once

#include <cstdint>

struct SpriteSequenceInfo {
    float playbackSpeed = 0.0f;
    int32_t speedType = 0;           // 0 frames per second, 1 frames per game frame
    bool spriteFramesTrack = false;  // the first track shows the sprite's frames
    bool reportsEvents = false;      // message or moment keyframes to report
};
// False when the index names no sprite or the sprite has no sequence.
bool Sprite_EmbeddedSequence(int32_t sprite, SpriteSequenceInfo* out);
// The frame the sprite-frames track shows at the head; -1 when no keyframe
// holds it, 0 without such a track.
float Sequence_FrameAtHead(int32_t sprite, float head);
// The head that shows the image index (frameCount frames per loop); false
// when there is no sprite-frames track or it has no keys.
bool Sequence_HeadForImageIndex(int32_t sprite, float imageIndex, int32_t frameCount, float* head);
// The keyframes of the sprite-frames track (0 without one), and the position
// on the timeline and length of keyframe k of it (0 and 0 for a k it lacks).
int32_t Sequence_SpriteFramesKeyframeCount(int32_t sprite);
void Sequence_SpriteFramesKeyframe(int32_t sprite, int32_t k, float* position, float* length);
// Applies the sequence's loop mode to the head; true when a one-shot
// finished. A ping-pong mode sets *direction when one is given (sprite
// elements); otherwise the direction is the sign of the step.
bool Sequence_WrapHeadPosition(int32_t sprite, float* head, float step, float* direction = nullptr);
