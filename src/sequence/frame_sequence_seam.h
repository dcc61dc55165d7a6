// Stand-in until sequence playback and events are built: no sequence runs, so
// no handler, update or event is due, and the keys a sprite's own sequence
// crosses are not queued.
#pragma once

#include <cstdint>

#include "sequence/sprite_sequence.h"

class CInstance;

// Runs the sequences' handlers of an event (step with subtype 0, 1, 2; "other"
// with an asynchronous kind).
void Sequence_PerformEventAll(int32_t type, int32_t subtype);
void SequenceManager_UpdateAll();
void Sequence_PostSpriteEvents();
void Sequence_ClearEventQueue();

// Queues the moment and message keys the head crossed.
void Sequence_QueueEventKeys(CInstance* instance, int32_t sprite, float from, float to, float gameSpeed,
                             float sequenceSpeed, float step);
// The same for a sprite element of a room layer, by element id.
void Sequence_QueueEventKeys(int32_t elementId, int32_t sprite, float rate, float playbackSpeed, float imageSpeed,
                             float from, float to);
