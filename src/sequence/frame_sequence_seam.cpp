#include "sequence/frame_sequence_seam.h"

void Sequence_PerformEventAll(int32_t, int32_t) {}
void SequenceManager_UpdateAll() {}
void Sequence_PostSpriteEvents() {}
void Sequence_ClearEventQueue() {}
void Sequence_QueueEventKeys(CInstance*, int32_t, float, float, float, float, float) {}
void Sequence_QueueEventKeys(int32_t, int32_t, float, float, float, float, float) {}
