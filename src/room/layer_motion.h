// Per-frame layer motion and element animation of the running room.
//
// Once per frame step, before the begin-step events, every layer of a
// version-2 game moves by its speeds (visible or not) and its background,
// sprite and tilemap elements advance their frames. Version-1 games scroll
// their legacy backgrounds in the frame's scroll section instead. Main thread
// only.
#pragma once

#include <cstdint>

class CRoom;
struct SpriteSequenceInfo;

void UpdateRoomLayers(CRoom* room);

// The sequence calls of sprite elements whose sprite embeds a sequence. They
// answer from the sequences; tests install recorders.
struct LayerSequenceServices {
    bool (*embedded)(int32_t sprite, SpriteSequenceInfo* out);
    bool (*wrapHead)(int32_t sprite, float* head, float step, float* direction);
    float (*frameAtHead)(int32_t sprite, float head);
    // direction: the element's head direction after the move.
    void (*queueEventKeys)(int32_t elementId, int32_t sprite, float rate, float playbackSpeed, float imageSpeed,
                           float direction, float from, float to);
};
extern LayerSequenceServices g_LayerSequenceServices;
// Puts the sequences' answers back.
void LayerSequenceServices_Reset();
