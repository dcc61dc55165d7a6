/*
 * Most of these calls do nothing, but the audio and instance updates still store "none" ids in the
 * node, so the property getters that read those slots do not report ids left from earlier.
 */
#include "sequence/frame_sequence_seam.h"

#include "sequence/eval_node.h"

void Sequence_PerformEventAll(int32_t, int32_t) {}
void Sequence_PostSpriteEvents() {}
void Sequence_ClearEventQueue() {}
void Sequence_QueueEventKeys(CInstance*, int32_t, float, float, float, float, float) {}
void Sequence_QueueEventKeys(int32_t, int32_t, float, float, float, float, float) {}
void SequenceInstance_SpawnTrackInstances(CSequenceInstance*, int32_t, int32_t, int32_t) {}
void SequenceInstance_CreateAudioEmitters(CSequenceInstance*) {}
void SequenceInstance_QueueEvents(CSequenceInstance*, CSequence*) {}
void Sequence_DeliverQueuedEvents() {}
void Sequence_UpdateAudioTrack(CSequenceInstance*, TrackEvalNode* node, CSequenceBaseTrack*, float)
{
    node->assetId = -1;
    node->voiceId = -1;
}
void Sequence_UpdateInstanceTrack(CSequenceInstance*, TrackEvalNode* node, CSequenceBaseTrack*, const Matrix*, float)
{
    // Uses -4 where audio uses -1, matching the fallback of the node's "instanceID" property.
    node->assetId = -4;
}
