// The collector's contract, as far as stores and marking go.
//
// Generations: every collected object carries a generation 0..4. New objects
// are born in GC_CurrentAllocGeneration() (4 while the game data loads, then 0);
// survivors move up through promotion. A collection of generation g traces the
// objects of generations 0..g only (MarkLimit = g), starting from the remembered
// set of g.
//
// Write barrier: every store of a reference to t into o calls
// GC_RecordReference(o, t) on the line after the store. When o is older than t,
// t goes into the remembered set of t's generation and o into the sets of every
// generation strictly between them, so that remembered set g holds exactly what
// must be treated as roots when g is the highest generation collected. Stores
// done by value copies name their owner through the context stack: code that
// fills an object pushes it first (ContextStackPush) and pops it after.
//
// Incremental marking: while a collection is in progress the sweep will visit
// SweepWindow. A target stored into an already marked owner (or one outside the
// window) is greyed at once, since the owner will not be traced again.
//
// Gray list: objects queued for tracing (flags bit 4 while queued). Each
// collected type marks its references in its Mark operation, which queues them
// with GCMarkObject / GCMarkValue.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/hash_map.h"
#include "core/object_base.h"
#include "core/object_table.h"
#include "core/value.h"

constexpr int kGCGenerationCount = 5;

struct GCRootEntry {
    QvObjectBase* object;
    bool force;
};

struct GCGeneration {
    RememberedSet* rememberedSet = nullptr;  // capacity 16 when made
    GCRootEntry* rootItems = nullptr;        // forced roots of each slice
    int32_t rootCount = 0;
    int32_t rootCapacity = 0;
    int32_t number = 0;
    int32_t lowIndex = 0x7FFFFFFF;  // empty range is (0x7FFFFFFF, -1)
    int32_t highIndex = -1;
    int32_t lastCollected = -1;     // GCFrame of its last collection
    int32_t touchedBaseline = 0;
    int32_t collectedBaseline = 0;
    int32_t touched = 0;
    int32_t collected = 0;
    float ratio = 4096.0f;
    int32_t previousAge = 0;
    int32_t age = 0;
    int32_t statisticsGeneration = 0;
    int64_t traversalTime = 0;      // microseconds

    explicit GCGeneration(int32_t n);
    ~GCGeneration();
    GCGeneration(const GCGeneration&) = delete;
    GCGeneration& operator=(const GCGeneration&) = delete;

    void AddObject(QvObjectBase* object) {
        object->flags |= kObjectFlagRemembered;
        rememberedSet->Insert(object, object);
    }
    void RemoveRemembered(QvObjectBase* object) {
        if (object != nullptr) rememberedSet->Remove(object);
    }
    void AddRoot(QvObjectBase* object, bool force);
    // Empties the remembered set and the root list and returns every other
    // field to its made state, except the traversal time.
    void Reset();
};

// The five records, numbered 0..4; made on first use. Inline: every object
// registration and every free reaches a record.
extern std::atomic<GCGeneration*> GCGenerations;
GCGeneration* GC_MakeGenerations();
inline GCGeneration& GC_Generation(int g) {
    GCGeneration* generations = GCGenerations.load(std::memory_order_acquire);
    if (generations == nullptr) [[unlikely]] generations = GC_MakeGenerations();
    return generations[g];
}

// Removes the object from the remembered sets of generations 0 up to its own.
void GC_ForgetObject(QvObjectBase* object);

// ---- collector state read by the barrier and the Mark operations ----------
extern uint32_t MarkFrame;     // collection cycle counter
extern int32_t MarkLimit;      // highest generation traced; 5 outside a collection
extern bool MarkForce;         // the next Mark ignores MarkLimit
extern bool GCCollectionInProgress;
extern int32_t GCCollectedGeneration;
extern int32_t GCTouchedCount;  // objects marked in the collection in progress

extern int32_t GCAllocGeneration;  // read inline: every object registration reads it
inline int32_t GC_CurrentAllocGeneration() { return GCAllocGeneration; }
void GC_SetCurrentAllocGeneration(int32_t generation);

// ---- context stack ---------------------------------------------------------
// Inline: every variable push and value store goes through the stack.
struct ContextStackState {
    QvObjectBase** items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};
extern ContextStackState ContextStack;
void ContextStack_Grow();
inline void ContextStackPush(QvObjectBase* object) {
    if (ContextStack.count == ContextStack.capacity) ContextStack_Grow();
    ContextStack.items[ContextStack.count++] = object;
}
inline void ContextStackPop(int32_t n) {  // count = max(0, count - n)
    ContextStack.count = ContextStack.count > n ? ContextStack.count - n : 0;
}
QvObjectBase* ContextStackTop();
int32_t ContextStackCount();

// Pushes for the lifetime of the scope.
class ContextStackScope {
public:
    explicit ContextStackScope(QvObjectBase* object) { ContextStackPush(object); }
    ~ContextStackScope() { ContextStackPop(1); }
    ContextStackScope(const ContextStackScope&) = delete;
    ContextStackScope& operator=(const ContextStackScope&) = delete;
};

// ---- gray list -------------------------------------------------------------
struct GrayEntry {
    void* pointer;
    uint8_t isValue;
    uint8_t force;
};

struct GrayListState {
    GrayEntry* items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;  // doubles from 1
    int32_t cursor = 0;
};
extern GrayListState GrayList;

// Queues an object for tracing unless it is queued, already marked in this
// cycle, or (not forced) of a generation above MarkLimit.
void GCMarkObject(QvObjectBase* object, bool force);
// Array, object and accessor values with a non-null payload.
void GCMarkValue(const RValue& value);
// Empties the list, clearing the queued flag of every object still on it.
void GC_ClearGrayList();

// ---- write barrier ---------------------------------------------------------
void GC_RecordReference_Slow(QvObjectBase* owner, QvObjectBase* target);

// The fast case (no collection running, owner not older) is two compares.
inline void GC_RecordReference(QvObjectBase* owner, QvObjectBase* target) {
    if (owner == nullptr || target == nullptr) return;
    if (!GCCollectionInProgress && owner->generation <= target->generation) return;
    GC_RecordReference_Slow(owner, target);
}

// Installs the barrier that value copies call (owner = ContextStackTop()).
void GC_InstallValueWriteBarrier();
// That barrier. Under no owner it records nothing.
void GC_ValueCopyBarrier(const RValue& stored);

// The barrier of a copy into no object (a stack slot): the hook runs under
// no owner, which the collector's own barrier ignores, so only another hook
// (a test's) is called. GC_NoOwnerCopyBarrierRuns says whether one is.
inline bool GC_NoOwnerCopyBarrierRuns() {
    // The collector's own barrier (the usual hook) first.
    return ValueWriteBarrierHook != GC_ValueCopyBarrier && ValueWriteBarrierHook != nullptr;
}
inline void GC_BarrierUnderNoOwner(const RValue& stored) {
    if (!GC_NoOwnerCopyBarrierRuns()) return;
    ContextStackScope noOwner(nullptr);
    ValueWriteBarrierHook(stored);
}

// Back to the start state (generations reset, context stack and gray list
// empty, MarkFrame 0); for restarts and tests.
void GC_ResetBarrierState();

// ---- free context ----------------------------------------------------------
// What a free pass on the collector thread could not do itself: member blocks
// to return, string and array references to release, arrays to destroy. The
// main thread completes it after the pass.
struct GCFreeContext {
    void* blockHead = nullptr;  // member blocks, linked through their first word
    void* blockTail = nullptr;
    int32_t blockCount = 0;
    // Emptied member maps this pass left on pooled objects (their bound).
    int32_t keptMemberMaps = 0;
    RValue** deferredValues = nullptr;
    uint8_t* deferredFlags = nullptr;
    int32_t deferredCapacity = 0;
    int32_t deferredCount = 0;
    RefDynamicArrayOfRValue** deferredArrays = nullptr;
    int32_t arrayCapacity = 0;
    int32_t arrayCount = 0;
    void** deferredBuffers = nullptr;  // slot arrays holding deferred values
    int32_t bufferCapacity = 0;
    int32_t bufferCount = 0;

    GCFreeContext() = default;
    ~GCFreeContext();
    GCFreeContext(const GCFreeContext&) = delete;
    GCFreeContext& operator=(const GCFreeContext&) = delete;

    // Once per member of every object the thread frees.
    void PushBlock(void* block) {
        *static_cast<void**>(block) = blockHead;
        if (blockHead == nullptr) blockTail = block;
        blockHead = block;
        blockCount += 1;
    }
    // flag 1: the value lives in a member block, returned after the release.
    void DeferRelease(RValue* value, uint8_t flag);
    void DeferArray(RefDynamicArrayOfRValue* array);
    // Freed with KV_FREE after the deferred values, some of which live in it.
    void DeferBuffer(void* buffer);
};
