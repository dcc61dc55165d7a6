#include "sequence/frame_sequence_seam.h"

void Sequence_PerformEventAll(int32_t, int32_t) {}
void SequenceManager_UpdateAll() {}
void Sequence_PostSpriteEvents() {}
void Sequence_ClearEventQueue() {}
bool Sprite_EmbeddedSequence(int32_t, SpriteSequenceInfo*) { return false; }
float Sequence_FrameAtHead(int32_t, float) { return 0.0f; }
bool Sequence_HeadForImageIndex(int32_t, float, int32_t, float*) { return false; }
bool Sequence_WrapHeadPosition(int32_t, float*, float, float*) { return false; }
void Sequence_QueueEventKeys(CInstance*, int32_t, float, float, float, float, float) {}
void Sequence_QueueEventKeys(int32_t, int32_t, float, float, float, float, float) {}
