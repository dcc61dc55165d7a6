/*
 * Keeps sequences, sequence instances and animation curves in three growing slot arrays, through
 * one set of templates that work on a Table view of the array meant. CreateIn puts an object in a
 * slot and, while the collector runs, in the root container too. Removal takes two steps: LeaveIn
 * clears the slot, then HandBack gives the object up. Objects do not move between slots, so an id
 * holds as long as its object stays in the table.
 */
#include "sequence/sequence_tables.h"
#include "sequence/sequence_chunks.h"

#include <cstring>

#include "core/memory_manager.h"
#include "core/object_container.h"
#include "sequence/anim_curve.h"
#include "sequence/eval_node.h"
#include "sequence/seq_path.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_instance.h"
#include "sequence/sequence_tracks.h"

SequenceManagerTables SequenceManager;
AnimCurveManagerTable AnimCurveManager;

namespace {

// While the root container exists the collector owns table objects.
bool CollectorEnabled() { return RootObjectContainer != nullptr; }

// A table view: the array, its occupied count and its length.
template <class T>
struct Table {
    // References to the manager's own fields, so a Table passed by value still changes the real
    // array and counts.
    T**& items;
    int32_t& count;
    int32_t& capacity;
};

Table<CSequence> Sequences() { return {SequenceManager.sequences, SequenceManager.sequenceCount, SequenceManager.sequenceCapacity}; }
Table<CSequenceInstance> Instances()
{
    return {SequenceManager.instances, SequenceManager.instanceCount, SequenceManager.instanceCapacity};
}
Table<CAnimCurve> Curves() { return {AnimCurveManager.curves, AnimCurveManager.count, AnimCurveManager.capacity}; }

template <class T>
T* CreateIn(Table<T> t)
{
    T* object = new T();
    if (t.count == t.capacity) {
        const int32_t grown = t.capacity == 0 ? 1 : t.capacity * 2;
        t.items = static_cast<T**>(KV_REALLOC(t.items, sizeof(T*) * size_t(grown)));
        // The search below takes null for a free slot, so the added part must be zeroed. A full
        // table of 4 grows to 8, slots 4 to 7 are cleared and the new object gets id 4.
        std::memset(t.items + t.capacity, 0, sizeof(T*) * size_t(grown - t.capacity));
        t.capacity = grown;
    }
    // Starts at slot 0, so the lowest freed slot is used again and an old id can come to name a
    // new object.
    for (int32_t i = 0; i < t.capacity; ++i) {
        if (t.items[i] != nullptr) continue;
        t.items[i] = object;
        object->id = i;
        t.count += 1;
        if (CollectorEnabled()) ObjectContainer_Add(object);
        return object;
    }
    // The count said there was room, the slots did not.
    delete object;
    return nullptr;
}

template <class T>
T* GetIn(Table<T> t, int32_t index)
{
    // Bounded by capacity, not count, because removals leave gaps: with only slots 0 and 3 of 4 in
    // use the count is 2, yet index 3 is valid.
    return index >= 0 && index < t.capacity ? t.items[index] : nullptr;
}

// Compares addresses and never reads the object, so the pointer may be one whose object is already
// gone.
template <class T>
bool IsIn(Table<T> t, const T* object)
{
    if (object == nullptr) return false;
    for (int32_t i = 0; i < t.capacity; ++i)
        if (t.items[i] == object) return true;
    return false;
}

// Clears the first slot that holds the object; false when none does.
template <class T>
bool LeaveIn(Table<T> t, const T* object)
{
    // Free slots hold null, so a null object would match one and wrongly lower the count.
    if (object == nullptr) return false;
    for (int32_t i = 0; i < t.capacity; ++i) {
        if (t.items[i] != object) continue;
        t.items[i] = nullptr;
        t.count -= 1;
        return true;
    }
    return false;
}

// Call only once the slot is cleared: without the collector the object is gone on return.
template <class T>
void HandBack(T* object)
{
    if (CollectorEnabled()) ObjectContainer_Remove(object);
    else delete object;
}

template <class T>
void ClearTable(Table<T> t)
{
    for (int32_t i = 0; i < t.capacity; ++i) {
        T* object = t.items[i];
        if (object == nullptr) continue;
        t.items[i] = nullptr;
        HandBack(object);
    }
    KV_FREE(t.items);
    t.items = nullptr;
    t.count = 0;
    t.capacity = 0;
}

}  // namespace

void SequenceManagerTables::Clear()
{
    ClearTable(Sequences());
    ClearTable(Instances());
}

void AnimCurveManagerTable::Clear() { ClearTable(Curves()); }

CSequence* Sequence_Create() { return CreateIn(Sequences()); }
CSequenceInstance* Sequence_CreateInstance() { return CreateIn(Instances()); }
CAnimCurve* AnimCurve_Create() { return CreateIn(Curves()); }

CSequence* IntArray_Get(int32_t index) { return GetIn(Sequences(), index); }
CSequenceInstance* PtrArray_Get(int32_t id) { return GetIn(Instances(), id); }
CAnimCurve* ObjectArray_Get(int32_t index) { return GetIn(Curves(), index); }

CSequence* Sequence_FindByName(const char* name)
{
    if (name == nullptr) return nullptr;
    for (int32_t i = 0; i < SequenceManager.sequenceCapacity; ++i) {
        CSequence* s = SequenceManager.sequences[i];
        if (s != nullptr && s->name != nullptr && std::strcmp(s->name, name) == 0) return s;
    }
    return nullptr;
}

bool Sequence_Exists(int32_t index) { return IntArray_Get(index) != nullptr; }

int32_t Sequence_FindIndexByName(const char* name)
{
    const CSequence* s = Sequence_FindByName(name);
    return s != nullptr ? s->id : -1;
}

const char* Sequence_GetName(int32_t index)
{
    const CSequence* s = IntArray_Get(index);
    // Null also for a sequence without a name, so Sequence_Exists is the test for an empty slot.
    return s != nullptr ? s->name : nullptr;
}

bool Sequence_IsRegistered(const CSequence* sequence) { return IsIn(Sequences(), sequence); }
bool AnimCurve_IsRegistered(const CAnimCurve* curve) { return IsIn(Curves(), curve); }

void Sequence_Remove(CSequence* sequence)
{
    // Only the call that clears the slot goes on, so removing the same sequence twice hands it
    // back once.
    if (!LeaveIn(Sequences(), sequence)) return;
    HandBack(sequence);
}

void AnimCurve_Remove(CAnimCurve* curve)
{
    if (!LeaveIn(Curves(), curve)) return;
    HandBack(curve);
}

void AnimCurve_Release(CAnimCurve* curve) { AnimCurve_Remove(curve); }

void AnimCurve_LeaveTable(CAnimCurve* curve)
{
    if (LeaveIn(Curves(), curve) && CollectorEnabled()) ObjectContainer_Remove(curve);
}

void Sequence_DestroyInstance(CSequenceInstance* instance)
{
    // The instance is read before its slot is looked for, so unlike Sequence_Remove this needs a
    // live pointer. Spawned instances and audio go first because the hand-back may delete the
    // instance.
    if (instance == nullptr) return;
    instance->ReleaseSpawnedInstances();
    instance->StopAudio();
    // An instance already gone from the table was handed back before.
    if (LeaveIn(Instances(), instance)) HandBack(instance);
}

CSequenceInstance* Sequence_FindInstance(int32_t id) { return PtrArray_Get(id); }

int32_t SequenceInstance_Id(const CSequenceInstance* instance) { return instance != nullptr ? instance->id : -1; }

void SequenceInstance_Start(CSequenceInstance* instance, int32_t sequenceIndex, float head, float speedScale)
{
    if (instance == nullptr) return;
    instance->sequence = sequenceIndex;
    instance->headPosition = head;
    instance->previousHeadPosition = head;
    // The index is stored even when it names no sequence; the old speed scale then stays.
    if (IntArray_Get(sequenceIndex) != nullptr) instance->speedScale = speedScale;
}

void Sequences_FreeAll()
{
    SequenceManager.Clear();
    AnimCurveManager.Clear();
    AnimCurvesFromData = 0;
    SequencesFromData = 0;
    // Tracks freed after this meet an empty curve table and a null TrackIdMap, both of which
    // ReleaseTables accepts.
    TrackIdMap_Reset();
    SeqPath_Reset();
    PendingMessageEvents.Free();
    PendingMomentEvents.Free();
    PendingSpriteEvents.Free();
}
