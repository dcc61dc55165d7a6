// Stand-in until sequence events, audio and instance tracks are built: no
// handler or event is due, the keys a sprite's own sequence crosses are not
// queued, and audio and instance tracks neither play nor place anything.
#pragma once

#include <cstdint>

#include "sequence/sprite_sequence.h"

class CInstance;
class CSequence;
class CSequenceBaseTrack;
class CSequenceInstance;
class TrackEvalNode;
struct Matrix;

// Runs the sequences' handlers of an event (step with subtype 0, 1, 2; "other"
// with an asynchronous kind).
void Sequence_PerformEventAll(int32_t type, int32_t subtype);
void Sequence_PostSpriteEvents();
void Sequence_ClearEventQueue();

// Queues the moment and message keys the head crossed.
void Sequence_QueueEventKeys(CInstance* instance, int32_t sprite, float from, float to, float gameSpeed,
                             float sequenceSpeed, float step);
// The same for a sprite element of a room layer, by element id.
void Sequence_QueueEventKeys(int32_t elementId, int32_t sprite, float rate, float playbackSpeed, float imageSpeed,
                             float from, float to);

// The playback's calls into events, audio and instance tracks.
void SequenceInstance_SpawnTrackInstances(CSequenceInstance* instance, int32_t objectFilter, int32_t replacement,
                                          int32_t layerId);
void SequenceInstance_CreateAudioEmitters(CSequenceInstance* instance);
// Queues the message and moment keys the instance's head crossed this frame.
void SequenceInstance_QueueEvents(CSequenceInstance* instance, CSequence* sequence);
// Delivers the queued message events, then runs the queued moment events.
void Sequence_DeliverQueuedEvents();
void Sequence_UpdateAudioTrack(CSequenceInstance* instance, TrackEvalNode* node, CSequenceBaseTrack* track,
                               float head);
void Sequence_UpdateInstanceTrack(CSequenceInstance* instance, TrackEvalNode* node, CSequenceBaseTrack* track,
                                  const Matrix* world, float head);
