// The three global tables of sequence objects: sequences, sequence instances
// and animation curves. An object's id is its slot; a null slot is free.
// Every lookup is bounded by the capacity. While the collector runs, objects
// in a table also sit in the root container, and leaving the table hands them
// back to the collector; without it, leaving deletes them at once.
#pragma once

#include <cstdint>

class CAnimCurve;
class CRoom;
class CSequence;
class CSequenceInstance;
class CSequenceBaseTrack;

struct SequenceManagerTables {
    CSequence** sequences = nullptr;
    CSequenceInstance** instances = nullptr;
    int32_t sequenceCount = 0;
    int32_t sequenceCapacity = 0;
    int32_t instanceCount = 0;
    int32_t instanceCapacity = 0;

    // A "Sequence" layer at depth 0 holding an element for each index that
    // names a sequence (none without indices).
    void AddRoomSequenceElements(CRoom* room, const int32_t* list, int32_t count);
    // Every object leaves the root container; arrays freed, counts 0.
    void Clear();
};
struct AnimCurveManagerTable {
    int32_t count = 0;
    int32_t capacity = 0;
    CAnimCurve** curves = nullptr;

    void Clear();
};
extern SequenceManagerTables SequenceManager;
extern AnimCurveManagerTable AnimCurveManager;

// New objects in the first free slot (capacity doubling from 1); null when no
// slot can be had.
CSequence* Sequence_Create();
CSequenceInstance* Sequence_CreateInstance();
CAnimCurve* AnimCurve_Create();

// Null for an index below 0, not below the capacity, or a free slot.
CSequence* IntArray_Get(int32_t index);
CSequenceInstance* PtrArray_Get(int32_t id);
CAnimCurve* ObjectArray_Get(int32_t index);

// First named sequence, in slot order, whose name equals the text exactly.
CSequence* Sequence_FindByName(const char* name);
// The asset view of the table: a slot holding a sequence; the own index of
// the first sequence with exactly that name (case-sensitive), -1 when none;
// a sequence's name, null for an index outside the table or an empty slot.
bool Sequence_Exists(int32_t index);
int32_t Sequence_FindIndexByName(const char* name);
const char* Sequence_GetName(int32_t index);
bool Sequence_IsRegistered(const CSequence* sequence);
bool AnimCurve_IsRegistered(const CAnimCurve* curve);

// Leave the table, then go back to the collector (or are deleted at once).
void Sequence_Remove(CSequence* sequence);
void AnimCurve_Remove(CAnimCurve* curve);
// The release of a curve a track owned: the same as AnimCurve_Remove.
void AnimCurve_Release(CAnimCurve* curve);
// Clears the curve's slot and takes it out of the root container, nothing
// more (the collector's free operations of a curve).
void AnimCurve_LeaveTable(CAnimCurve* curve);

// Releases the spawned instances (destroying those the sequence made), stops
// and frees the audio, clears the slot and hands the instance back.
void Sequence_DestroyInstance(CSequenceInstance* instance);

// ---- what a room's sequence element needs ------------------------------------
CSequenceInstance* Sequence_FindInstance(int32_t id);
int32_t SequenceInstance_Id(const CSequenceInstance* instance);
// Points the instance at the sequence and head position; when the sequence
// exists it also takes the speed scale.
void SequenceInstance_Start(CSequenceInstance* instance, int32_t sequenceIndex, float head, float speedScale);

// Shutdown: both managers cleared, the track ids, the evaluation path and the
// pending event lists freed.
void Sequences_FreeAll();
