/*
 * Holds the state that stores and marking share, and the slow half of the write barrier. A store
 * that fails the header's quick test lands in GC_RecordReference_Slow, which fills the remembered
 * sets and, during a collection, may queue the target on the gray list. Value copies take the same
 * path, with the top of the context stack as owner. Marking and barrier both queue through
 * GCMarkObject, whose flag and frame tests keep an object from being queued twice.
 */
#include "core/gc_generations.h"

#include <atomic>
#include <new>

#include "core/array_ref.h"
#include "core/memory_manager.h"

uint32_t MarkFrame = 0;
int32_t MarkLimit = 5;
bool MarkForce = false;
bool GCCollectionInProgress = false;
int32_t GCCollectedGeneration = 0;
int32_t GCTouchedCount = 0;
GrayListState GrayList;
ContextStackState ContextStack;

int32_t GCAllocGeneration = 0;

namespace {

// Grows a tracked array by doubling from 1.
template <class T>
void GrowDoubling(T*& items, int32_t& capacity) {
    // Capacities run 0, 1, 2, 4, 8; callers compare count with capacity before each write, so one
    // doubling always makes enough room.
    const int32_t next = capacity == 0 ? 1 : capacity * 2;
    items = static_cast<T*>(KV_REALLOC(items, sizeof(T) * size_t(next)));
    capacity = next;
}

// Step 2 of the barrier: greys a target that the sweep in progress would
// otherwise free although an owner that will not be traced again holds it.
bool GreyIfSweptUnseen(QvObjectBase* owner, QvObjectBase* target) {
    // With MarkFrame 7 and generation 1 being collected, a generation 0 target in the window with
    // markFrame 6 is greyed if its owner has markFrame 7 or lies outside the window. An unmarked
    // owner inside the window needs nothing: if marking reaches it later, its trace finds the
    // target.
    if (SweepWindow.Contains(target->tableIndex) && target->markFrame < MarkFrame &&
        target->generation <= GCCollectedGeneration &&
        (!(owner->markFrame < MarkFrame) || !SweepWindow.Contains(owner->tableIndex))) {
        GCMarkObject(target, false);
        return true;
    }
    return false;
}

// The collected object a value refers to (arrays, objects, accessors), or null.
QvObjectBase* ReferencedObject(const RValue& value) {
    switch (value.Kind()) {
    case VALUE_ARRAY: return value.arr;
    case VALUE_OBJECT:
    case VALUE_ACCESSOR: return value.obj;
    default: return nullptr;
    }
}

}  // namespace

// A number or string gives a null target, which GC_RecordReference ignores just like a null owner.
void GC_ValueCopyBarrier(const RValue& stored) { GC_RecordReference(ContextStackTop(), ReferencedObject(stored)); }

// ---- generations -------------------------------------------------------------------

GCGeneration::GCGeneration(int32_t n) : rememberedSet(new RememberedSet()), number(n), statisticsGeneration(n) {}

GCGeneration::~GCGeneration() {
    delete rememberedSet;
    KV_FREE(rootItems);
}

void GCGeneration::AddRoot(QvObjectBase* object, bool force) {
    if (rootCount == rootCapacity) GrowDoubling(rootItems, rootCapacity);
    rootItems[rootCount++] = GCRootEntry{object, force};
}

// Objects that were in the old set keep kObjectFlagRemembered, so the flag means "may be in a
// set", not "is in one".
void GCGeneration::Reset() {
    delete rememberedSet;
    rememberedSet = new RememberedSet();
    KV_FREE(rootItems);
    rootItems = nullptr;
    rootCount = 0;
    rootCapacity = 0;
    lowIndex = 0x7FFFFFFF;
    highIndex = -1;
    lastCollected = -1;
    touchedBaseline = 0;
    collectedBaseline = 0;
    touched = 0;
    collected = 0;
    ratio = 4096.0f;
    previousAge = 0;
    age = 0;
    statisticsGeneration = number;
}

std::atomic<GCGeneration*> GCGenerations{nullptr};

GCGeneration* GC_MakeGenerations() {
    // Made on first use so that static start-up order does not matter.
    static GCGeneration* generations = [] {
        // Raw storage, because GCGeneration has no default constructor and each record needs its
        // own number. It is never deleted, so the records stay valid during static destruction.
        auto* storage = static_cast<GCGeneration*>(::operator new(sizeof(GCGeneration) * kGCGenerationCount));
        for (int i = 0; i < kGCGenerationCount; ++i) new (&storage[i]) GCGeneration(i);
        return storage;
    }();
    // Release pairs with the acquire load in GC_Generation: a thread that sees the pointer also
    // sees the constructed records.
    GCGenerations.store(generations, std::memory_order_release);
    return generations;
}

// The barrier puts a target in its own generation's set and an owner in sets below its own, so a
// generation 3 object can be in sets 0 to 3 and the loop stops there.
void GC_ForgetObject(QvObjectBase* object) {
    // An object never remembered (a call's Locals, most short-lived
    // structs) is in no set: no probe.
    if (object == nullptr || (object->flags & kObjectFlagRemembered) == 0) return;
    // Most remembered sets are empty: no hash probe into those.
    for (int g = 0; g <= object->generation && g < kGCGenerationCount; ++g) {
        GCGeneration& gen = GC_Generation(g);
        if (gen.rememberedSet->Count() > 0) gen.RemoveRemembered(object);
    }
}

void GC_SetCurrentAllocGeneration(int32_t generation) { GCAllocGeneration = generation; }

// ---- context stack -------------------------------------------------------------------

void ContextStack_Grow() { GrowDoubling(ContextStack.items, ContextStack.capacity); }

// Null can also mean that a null owner was pushed on purpose to hide the ones beneath it.
QvObjectBase* ContextStackTop() {
    return ContextStack.count > 0 ? ContextStack.items[ContextStack.count - 1] : nullptr;
}

int32_t ContextStackCount() { return ContextStack.count; }

// ---- gray list ------------------------------------------------------------------------

void GCMarkObject(QvObjectBase* object, bool force) {
    if (object == nullptr) return;
    // The flag catches objects still waiting, the frame those already marked in this cycle. While
    // MarkFrame is 0 no unsigned frame is below it, so nothing is queued.
    if ((object->flags & kObjectFlagGrayQueued) != 0 || !(object->markFrame < MarkFrame)) return;
    // Outside a collection the limit of 5 lets every generation through; when generation 1 is
    // collected, an unforced generation 2 object stops here.
    if (!force && object->generation > MarkLimit) return;
    object->flags |= kObjectFlagGrayQueued;
    if (GrayList.count == GrayList.capacity) GrowDoubling(GrayList.items, GrayList.capacity);
    GrayList.items[GrayList.count++] = GrayEntry{object, 0, uint8_t(force ? 1 : 0)};
}

void GCMarkValue(const RValue& value) {
    QvObjectBase* object = ReferencedObject(value);
    if (object != nullptr) GCMarkObject(object, false);
}

void GC_ClearGrayList() {
    // Starts at 0 rather than at the cursor. A flag left set would make GCMarkObject refuse that
    // object in later cycles.
    for (int32_t i = 0; i < GrayList.count; ++i) {
        if (!GrayList.items[i].isValue) {
            static_cast<QvObjectBase*>(GrayList.items[i].pointer)->flags &= ~kObjectFlagGrayQueued;
        }
    }
    GrayList.count = 0;
    GrayList.cursor = 0;
}

// ---- write barrier ----------------------------------------------------------------------

void GC_RecordReference_Slow(QvObjectBase* o, QvObjectBase* t) {
    // Reached when a collection is running or the owner is older, so the generations may be equal
    // here and are compared again below.
    bool greyed = false;
    if (GCCollectionInProgress) greyed = GreyIfSweptUnseen(o, t);
    if (o->generation > t->generation) {
        GC_Generation(t->generation).AddObject(t);
        if (GCCollectionInProgress && !greyed) GreyIfSweptUnseen(o, t);
        // For an owner of generation 3 and a target of generation 0, the target enters set 0 and
        // the owner sets 1 and 2. Collecting 1 or 2 then finds the owner among its roots, while
        // collecting 3 covers the owner's own generation. Neighbouring generations give no pass.
        for (int32_t g = t->generation + 1; g < o->generation && g < kGCGenerationCount; ++g) {
            GC_Generation(g).AddObject(o);
        }
    }
}

void GC_InstallValueWriteBarrier() { ValueWriteBarrierHook = GC_ValueCopyBarrier; }

namespace {
// Value copies pass the barrier from the first store on.
[[maybe_unused]] const bool BarrierInstalled = (GC_InstallValueWriteBarrier(), true);
}  // namespace

void GC_ResetBarrierState() {
    for (int g = 0; g < kGCGenerationCount; ++g) {
        GC_Generation(g).Reset();
        GC_Generation(g).traversalTime = 0;
    }
    // Clears flags through the queued pointers, so objects still on the list must be alive when
    // this runs.
    GC_ClearGrayList();
    ContextStack.count = 0;
    MarkFrame = 0;
    MarkLimit = 5;
    MarkForce = false;
    GCCollectionInProgress = false;
    GCCollectedGeneration = 0;
    GCTouchedCount = 0;
    GCAllocGeneration = 0;
}

// ---- free context -------------------------------------------------------------------------

GCFreeContext::~GCFreeContext() {
    // Frees only the lists. The releases, arrays, buffers and linked blocks they name must have
    // been dealt with before destruction.
    KV_FREE(deferredValues);
    KV_FREE(deferredFlags);
    KV_FREE(deferredArrays);
    KV_FREE(deferredBuffers);
}

void GCFreeContext::DeferRelease(RValue* value, uint8_t flag) {
    if (deferredCount == deferredCapacity) {
        // Values and flags are parallel arrays under one capacity; the member is updated only once
        // both have the new size, for example 4 to 8.
        int32_t capacity = deferredCapacity;
        GrowDoubling(deferredValues, capacity);
        deferredFlags = static_cast<uint8_t*>(KV_REALLOC(deferredFlags, size_t(capacity)));
        deferredCapacity = capacity;
    }
    deferredValues[deferredCount] = value;
    deferredFlags[deferredCount] = flag;
    deferredCount += 1;
}

void GCFreeContext::DeferArray(RefDynamicArrayOfRValue* array) {
    if (arrayCount == arrayCapacity) GrowDoubling(deferredArrays, arrayCapacity);
    deferredArrays[arrayCount++] = array;
}

void GCFreeContext::DeferBuffer(void* buffer) {
    if (bufferCount == bufferCapacity) GrowDoubling(deferredBuffers, bufferCapacity);
    deferredBuffers[bufferCount++] = buffer;
}
