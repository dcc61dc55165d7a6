// The garbage collector: one collection step per frame.
//
// Contract (the barrier, the context stack and the gray list themselves are in
// gc_generations.h):
//
// Generations. Every collected object carries a generation 0..4. Objects are
// born in generation 0 (4 while the game data loads); survivors move up only
// through the promotion that follows a collection of generation 2 or higher,
// by one generation at a time and never above 3. Collecting g traces and frees
// generations 0..g; generation 4 is collected only by a full collection.
//
// Roots. A collection of g starts from g's remembered set, which the write
// barrier keeps: younger targets stored into older objects, and owners for the
// generations in between. The global object sits in generation 4's set from
// load on, so a full collection traces everything reachable from it. While a
// room runs, the game's service objects are forced roots of every slice. The
// interpreter stack is not a root: no script runs inside a step, except the
// dispose methods the step calls itself.
//
// Barrier. Every store of a reference into a collected object is followed by
// GC_RecordReference(owner, target); value copies name the owner through the
// context stack. During an incremental collection the barrier also greys a
// target that the sweep would otherwise free behind an owner it will not trace
// again.
//
// Incremental marking. A collection fixes its sweep window (the index range of
// generations 0..g) at its start; new objects are kept out of it by the object
// table, so nothing made during the collection is swept by it. Marking runs in
// slices of GCBudgetMicroseconds, but each slice does at least the smoothed
// growth of the object population, so a busy game cannot outrun it.
//
// Dispose. An unreachable object with a dispose method gets it called once and
// the collection is abandoned; the object dies in a later cycle without a second
// call unless marking brought it back to life in between.
//
// Sweep. Unreachable objects leave the table; function objects, and every object
// while the collector thread is off, are freed at once on the main thread, the
// rest are handed to the collector thread (gc_thread.h). The main thread never
// sweeps while a previous hand-over pass is unfinished.
#pragma once

#include <cstdint>

#include "core/gc_generations.h"

// One bit per table index; sized to the table at the start of each slice.
extern uint32_t* MarkBitmap;
extern int32_t MarkBitmapWords;

extern int32_t GCNextGeneration;  // generation the next collection starts with
extern int32_t GCFrame;           // finished collections
extern bool GCFinishedThisStep;   // the last step ended a collection
extern float GCSmoothedGrowth;    // objects per step, smoothed
extern int32_t GCSliceWork;       // gray entries processed by the last slice

// One collection step; generation -1 lets the policy choose, 0..4 collects
// generations 0..generation in one step, ignoring the budget.
void GC_Collect(int32_t generation);
void GC_CollectGenerations(int32_t generation, int32_t frame, bool oneStep);
// Drops a collection in progress: window closed, gray list emptied.
void GC_AbandonCollection();
// The generation to collect after e, from e's statistics (step 5 of a step).
int32_t GC_ChooseNextGeneration(int32_t e);

// The dispose method the collector would call for the object, as a value the
// caller releases; unset when there is none.
void GC_DisposeMemberOf(QvObjectBase* object, RValue* out);

// ---- visitors for the Mark operations of other subsystems -------------------
// Greys the object of an array, object or accessor value.
void GC_MarkValueObject(const RValue& value);

// A growable list of objects (capacity doubling from 1).
struct GCObjectList {
    QvObjectBase** items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;

    GCObjectList() = default;
    ~GCObjectList();
    GCObjectList(const GCObjectList&) = delete;
    GCObjectList& operator=(const GCObjectList&) = delete;
};
// Appends the object of an object or accessor value.
void GC_CollectValueObject(const RValue& value, GCObjectList* list);
// Slot 4 (MarkSelf) on the object of an object or accessor value.
bool GC_MarkValueSelf(const RValue& value, uint32_t* bitmap, int32_t bitCount);

// Back to the start state (no collection, frame 0, growth estimate reset); for
// restarts and tests.
void GC_ResetCollectorState();
