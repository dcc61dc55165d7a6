// Drawing the tracks of a sequence element: graphic tracks draw sprite
// frames, instance tracks the instances the sequence placed, sequence tracks
// their nested sequences, clip-mask tracks mask one subtree by another
// through the stencil buffer. The evaluation nodes the per-frame sequence
// update wrote are read in step with the tracks; the evaluation path is
// pushed and popped as the update does, so per-path state is found again.
// Main thread only.
#pragma once

#include <cstdint>

struct DrawRect;
struct RoomLayer;
struct SequenceElement;
class CSequence;
class IKeyframeStore;
class TrackEvalNode;

// How long keyframe `index` lasts: its length, or for a stretched one up to
// the next keyframe (the last one to the sequence length). 0 for an index
// outside the store.
float Keyframe_GetSpan(const IKeyframeStore* store, int32_t index, float sequenceLength);

// The tracks of `sequence` with the node list `nodes`; a top-level sequence
// with an origin draws moved by minus its origin.
void DrawSequenceTracks(const DrawRect& rect, RoomLayer* layer, SequenceElement* element, TrackEvalNode* nodes,
                        float head, float previousHead, float direction, CSequence* sequence, bool nested);

// The stencil levels of clip masks being drawn (0 between frames).
int32_t ClipMask_ActiveLevels();
// Drops every level without touching render states (tests, device reset).
void ClipMask_Reset();
