// Stand-in until sequences are built: none runs and no sprite embeds one, so no
// handler, update or event is due and the head operations are never reached.
#pragma once

#include <cstdint>

class CInstance;

// Runs the sequences' handlers of an event (step with subtype 0, 1, 2; "other"
// with an asynchronous kind).
void Sequence_PerformEventAll(int32_t type, int32_t subtype);
void SequenceManager_UpdateAll();
void Sequence_PostSpriteEvents();
void Sequence_ClearEventQueue();

// The embedded sequence of a sprite as the animation step reads it.
struct SpriteSequenceInfo {
    float playbackSpeed = 0.0f;
    int32_t speedType = 0;        // 0 frames per second, 1 frames per game frame
    bool spriteFramesTrack = false;  // the first track shows the sprite's frames
    bool reportsEvents = false;      // an event track with keys to report
};
// False when the sprite has no embedded sequence.
bool Sprite_EmbeddedSequence(int32_t sprite, SpriteSequenceInfo* out);
// The frame the sprite-frames track shows at the head.
float Sequence_FrameAtHead(int32_t sprite, float head);
// The head that shows the image index (frameCount frames per loop); false
// when the track has no keys.
bool Sequence_HeadForImageIndex(int32_t sprite, float imageIndex, int32_t frameCount, float* head);
// Applies the playback mode to the head; true when a one-shot finished. A
// reflecting mode flips *direction when one is given (sprite elements).
bool Sequence_WrapHeadPosition(int32_t sprite, float* head, float step, float* direction = nullptr);
// Queues the moment and message keys the head crossed.
void Sequence_QueueEventKeys(CInstance* instance, int32_t sprite, float from, float to, float gameSpeed,
                             float sequenceSpeed, float step);
// The same for a sprite element of a room layer, by element id.
void Sequence_QueueEventKeys(int32_t elementId, int32_t sprite, float rate, float playbackSpeed, float imageSpeed,
                             float from, float to);
