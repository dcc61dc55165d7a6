// Collection steps: start, marking slices, dispose pass, sweep, promotion and
// compaction, statistics, and the policy that picks the next generation.
//
// A step does no allocation per object: the gray list and the bitmap grow by
// doubling and are reused across collections, and the sweep walks only the
// window fixed at the start of the collection.
#include "core/gc_collect.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "core/console.h"
#include "core/gc_roots.h"
#include "core/gc_settings.h"
#include "core/gc_thread.h"
#include "core/header_flags.h"
#include "core/instance_services.h"
#include "core/memory_manager.h"
#include "core/object_table.h"
#include "core/timing.h"
#include "core/weak_ref.h"

uint32_t* MarkBitmap = nullptr;
int32_t MarkBitmapWords = 0;
int32_t GCNextGeneration = 0;
int32_t GCFrame = 0;
bool GCFinishedThisStep = false;
float GCSmoothedGrowth = 0.0f;
int32_t GCSliceWork = 0;

namespace {

constexpr int32_t kTimeCheckInterval = 32;
constexpr float kGrowthFactor = 3.0f;
constexpr float kGrowthSmoothing = 0.02f;
constexpr int32_t kPolicyMinTouched = 200;
constexpr int64_t kPolicyMinTime = 500;
constexpr float kPolicySurvivorGrowth = 2.0f;
constexpr float kPolicyCollectedPerTouched = 4.0f;
constexpr float kPolicyRatioFactor = 0.5f;
constexpr float kPolicyRatioStep = 1.1f;
constexpr float kPolicyTimeRatio = 2.0f;

int32_t PreviousObjectCount = -1;
int32_t TrackedLargestAge = 0;

bool BitSet(int32_t index) {
    return index >= 0 && (index >> 5) < MarkBitmapWords && (MarkBitmap[index >> 5] >> (index & 31)) & 1u;
}

// Step 1: the bitmap covers the table. A new collection clears the window's
// words (the only bits the dispose pass and the sweep read); growth clears the
// words it adds.
void SizeBitmap(bool newCollection) {
    const int32_t words = (g_ObjectTable.capacity + 31) / 32;
    if (words > MarkBitmapWords) {
        MarkBitmap = static_cast<uint32_t*>(KV_REALLOC(MarkBitmap, sizeof(uint32_t) * size_t(words)));
        std::memset(MarkBitmap + MarkBitmapWords, 0, sizeof(uint32_t) * size_t(words - MarkBitmapWords));
        MarkBitmapWords = words;
    }
    if (newCollection && SweepWindow.Size() > 0) {
        const int32_t first = SweepWindow.low >> 5;
        const int32_t last = std::min((SweepWindow.high - 1) >> 5, MarkBitmapWords - 1);
        if (last >= first) std::memset(MarkBitmap + first, 0, sizeof(uint32_t) * size_t(last - first + 1));
    }
}

void IndexRangeOf(int32_t g, int32_t* low, int32_t* high) {
    *low = 0x7FFFFFFF;
    *high = -1;
    for (int32_t k = 0; k <= g; ++k) {
        *low = std::min(*low, GC_Generation(k).lowIndex);
        *high = std::max(*high, GC_Generation(k).highIndex);
    }
}

// Step 2: a new collection of g.
void StartCollection(int32_t g) {
    MarkFrame += 1;
    GCCollectedGeneration = g;
    GC_Generation(g).traversalTime = 0;
    int32_t low, high;
    IndexRangeOf(g, &low, &high);
    SweepWindow = high >= low ? SweepWindowRange{low, high + 1} : SweepWindowRange{};
    GC_ClearGrayList();
    GCCollectionInProgress = true;
    GCTouchedCount = 0;
    MarkLimit = g;
    TrackedLargestAge = 0;

    RememberedSet* set = GC_Generation(g).rememberedSet;
    int32_t cursor = -1;
    QvObjectBase* o;
    while (set->Iterate(&cursor, &o, nullptr)) {
        GCMarkObject(o, true);
        if (o->generation == g) TrackedLargestAge = std::max(TrackedLargestAge, int32_t(MarkFrame - o->creationFrame));
    }
}

// Step 3: the roots the layers above hold (the room's service objects) are
// this slice's forced roots. The root list holds one slice's roots, so it does
// not grow from frame to frame.
void MarkSliceRoots(int32_t g) {
    GCGeneration& gen = GC_Generation(g);
    gen.rootCount = 0;
    GC_AddProviderRoots(gen);
    for (int32_t i = 0; i < gen.rootCount; ++i) GCMarkObject(gen.rootItems[i].object, gen.rootItems[i].force);
}

// Step 4: minimum work of the slice.
int32_t EstimateMinimumWork() {
    const int32_t count = g_ObjectTable.count;
    if (PreviousObjectCount != -1) {
        const int32_t growth = std::max(0, count - PreviousObjectCount);
        GCSmoothedGrowth = float(growth) * kGrowthFactor * kGrowthSmoothing + 0.98f * GCSmoothedGrowth;
    }
    PreviousObjectCount = count;
    return int32_t(GCSmoothedGrowth);
}

// Step 5. False when the slice ran out of time with entries left.
bool ProcessGrayList(bool oneStep, int32_t minimumWork, int64_t deadline) {
    GCSliceWork = 0;
    const int32_t bitCount = g_ObjectTable.capacity;
    while (GrayList.cursor < GrayList.count) {
        const GrayEntry e = GrayList.items[GrayList.cursor++];
        if (e.isValue) {
            GC_MarkValueObject(*static_cast<const RValue*>(e.pointer));
        } else {
            auto* o = static_cast<QvObjectBase*>(e.pointer);
            if (e.force) MarkForce = true;
            o->Mark(MarkBitmap, bitCount);
            o->flags &= ~kObjectFlagGrayQueued;
        }
        ++GCSliceWork;
        if (!oneStep && GCSliceWork >= minimumWork && GCSliceWork % kTimeCheckInterval == 0 &&
            Timing_Microseconds() > deadline) {
            return false;
        }
    }
    // Everything queued so far is traced: the storage is reused from the start.
    GrayList.count = 0;
    GrayList.cursor = 0;
    return true;
}

bool IsDisposeMethod(const RValue& v) {
    const ObjectModelServices& s = g_ObjectModelServices;
    const uint32_t k = v.Kind();
    if (k == VALUE_UNSET || k == VALUE_UNDEFINED || s.callWithSelf == nullptr || s.isCallable == nullptr) return false;
    return s.isCallable(v);
}

// Ends the collection in progress if a dispose method throws out of the step.
struct AbandonOnUnwind {
    bool armed = true;
    ~AbandonOnUnwind() {
        if (armed) GC_AbandonCollection();
    }
};

// Whether GC_DisposeMemberOf can find anything now: not while the name it
// looks for has no member id (nor, for slot 9, while the game is not
// running). The pass calls nothing then, and looks at no object.
bool AnyDisposeMember() {
    if (InfoFlag15) return Object_DisposeNameHasId(true);
    return GC_GameRunning() && Object_DisposeNameHasId(false);
}

// Step 8. True when at least one dispose method was called.
bool DisposePass(int32_t g) {
    if (!AnyDisposeMember()) return false;
    bool called = false;
    AbandonOnUnwind guard;
    for (int32_t i = SweepWindow.low; i < SweepWindow.high && i < g_ObjectTable.capacity; ++i) {
        QvObjectBase* o = g_ObjectTable.slots[i];
        if (o == nullptr || BitSet(i) || o->generation > g || (o->flags & kObjectFlagDisposed) != 0) continue;
        RValue method;
        GC_DisposeMemberOf(o, &method);
        if (IsDisposeMethod(method)) {
            // Flagged before the call: a method that throws is not called again.
            o->flags |= kObjectFlagDisposed;
            g_ObjectModelServices.callWithSelf(method, o);
            called = true;
        }
        ReleaseValue(&method);
    }
    guard.armed = false;
    return called;
}

// A weak reference handed to the thread must not reach into a target that the
// main thread is still using: it leaves its target's list here.
void DetachWeakRef(QvObjectBase* o) {
    auto* ref = dynamic_cast<CWeakRef*>(o);
    if (ref == nullptr || ref->target == nullptr) return;
    QvObjectBase* t = ref->target;
    for (int32_t i = 0; i < t->weakRefCount; ++i) {
        if (t->weakRefs[i] == ref) {
            t->weakRefs[i] = t->weakRefs[--t->weakRefCount];
            break;
        }
    }
    ref->target = nullptr;
}

// Removes a dead object from the remembered sets of generations 0..g.
void ForgetSwept(QvObjectBase* o, int32_t g) {
    for (int32_t k = 0; k <= g && (o->flags & kObjectFlagRemembered) != 0; ++k) {
        if (GC_Generation(k).rememberedSet->Count() > 0) GC_Generation(k).RemoveRemembered(o);
    }
}

// Slot 8 of an object the sweep hands over. A plain base object's own
// operation is done here (the usual dead struct has no weak references);
// true when a class's override ran instead, which may have run other code.
bool SweptClearWeakRefs(QvObjectBase* o) {
    // A type_info compared by address: a copy elsewhere only takes the call.
    if (&typeid(*o) == &typeid(QvObjectBase)) {
        if (o->weakRefs == nullptr) {
            o->weakRefCount = 0;
        } else {
            o->QvObjectBase::ClearWeakRefs();
        }
        return false;
    }
    o->ClearWeakRefs();
    return true;
}

// Step 9. The loop keeps what it reads at every index in registers, and
// reads it again after anything that may run other code (a free on this
// thread, a class's slot 8), which may grow the table.
void Sweep(int32_t g, int32_t countAtStart) {
    GCGeneration& gen = GC_Generation(g);
    gen.collected = 0;
    int32_t seen = 0;
    QvObjectBase** slots;
    int32_t end;  // the window's end within the table
    const uint32_t* bitmap;
    int32_t bitLimit;  // indices the bitmap covers
    std::vector<QvObjectBase*> deadArrays;  // without the thread: freed last
    auto read = [&] {
        slots = g_ObjectTable.slots;
        end = std::min(SweepWindow.high, g_ObjectTable.capacity);
        bitmap = MarkBitmap;
        bitLimit = MarkBitmapWords * 32;
    };
    read();
    const auto marked = [&](int32_t i) { return i < bitLimit && ((bitmap[i >> 5] >> (i & 31)) & 1u) != 0; };
    // A dead object's lines are asked for this many indices ahead: the sweep
    // reads and writes each of them, and they lie in the shared cache.
    constexpr int32_t kSweepAhead = 16;
    for (int32_t i = SweepWindow.low; i < end; ++i) {
        if (const int32_t j = i + kSweepAhead; j < end) {
            if (QvObjectBase* ahead = slots[j]; ahead != nullptr && !marked(j)) QvObject_PrefetchBase(ahead);
        }
        QvObjectBase* o = slots[i];
        if (o == nullptr) continue;
        ++seen;
        if (!marked(i) && o->generation <= g) {
            if (o->tableIndex != i) [[unlikely]] {
                DebugConsole->Output("Entry in wrong slot - entry = %d, actual = %d\n", o->tableIndex, i);
                // The slot that holds the object is the one to release.
                o->tableIndex = i;
            }
            if ((o->flags & kObjectFlagRemembered) != 0) [[unlikely]]
                ForgetSwept(o, g);
            if (o->kindTag == OBJECT_KIND_ARRAY && !CollectorThreadOn) [[unlikely]] {
                // Its slot is given back now, in the sweep's order; the array
                // itself lives until the sweep ends, since a dead object
                // swept later may still release its count.
                o->ClearWeakRefs();
                o->Unregister();
                deadArrays.push_back(o);
                read();
            } else if (o->kindTag == OBJECT_KIND_SCRIPTREF || !CollectorThreadOn) [[unlikely]] {
                o->ClearWeakRefs();
                o->FreeNow(false);
                read();
            } else {
                if (o->kindTag == OBJECT_KIND_WEAKREF) [[unlikely]]
                    DetachWeakRef(o);
                if (SweptClearWeakRefs(o)) [[unlikely]]
                    read();
                ObjectTable_ReleaseSlot(i);
                o->tableIndex = -1;
                GC_HandoverAppend(o);
            }
            gen.collected += 1;
        }
        if (seen >= countAtStart) break;
    }
    for (QvObjectBase* a : deadArrays) a->Free(false);
}

void EmptyRememberedSet(GCGeneration& gen) {
    const int32_t capacity = gen.rememberedSet->Capacity();
    delete gen.rememberedSet;
    gen.rememberedSet = new RememberedSet(capacity);
}

// Step 11, for g >= 2.
void PromoteAndCompact(int32_t g) {
    for (int32_t i = g - 2; i >= 0; --i) {
        RememberedSet* from = GC_Generation(i).rememberedSet;
        int32_t cursor = -1;
        QvObjectBase* o;
        while (from->Iterate(&cursor, &o, nullptr)) GC_Generation(i + 1).AddObject(o);
        EmptyRememberedSet(GC_Generation(i));
    }

    int32_t low, high;
    IndexRangeOf(g, &low, &high);
    for (int32_t k = 0; k <= g; ++k) {
        GC_Generation(k).lowIndex = 0x7FFFFFFF;
        GC_Generation(k).highIndex = -1;
    }
    QvObjectBase** slots = g_ObjectTable.slots;
    int32_t next = low;  // lowest free slot above the previous object's final slot
    for (int32_t i = low; i <= high && i < g_ObjectTable.capacity; ++i) {
        QvObjectBase* o = slots[i];
        if (o == nullptr) continue;
        if (o->generation < g - 1) o->generation += 1;
        int32_t final = i;
        if (next < i) {
            slots[next] = o;
            slots[i] = nullptr;
            o->tableIndex = next;
            final = next;
        }
        MinMax_Include(GC_Generation(o->generation), final);
        next = final + 1;
    }
    ObjectTable_EmptyFreeStack();
}

// Step 12.
void UpdateStatistics(int32_t g, int32_t frame, int64_t sliceTime) {
    GCGeneration& gen = GC_Generation(g);
    if (gen.lastCollected == -1) {
        gen.touchedBaseline = GCTouchedCount;
        gen.collectedBaseline = gen.collected;
        gen.statisticsGeneration = g;
    } else if (gen.lastCollected + 1 < frame) {
        gen.statisticsGeneration = g;
        for (int32_t k = g + 1; k < kGCGenerationCount; ++k) {
            if (GC_Generation(k).lastCollected <= gen.lastCollected) continue;
            gen.touchedBaseline = GCTouchedCount;
            gen.ratio = GCTouchedCount == 0 ? 4096.0f : float(gen.collected) / float(GCTouchedCount);
            gen.previousAge = gen.age;
            gen.statisticsGeneration = k;
        }
    }
    gen.age = TrackedLargestAge;
    gen.lastCollected = frame;
    gen.touched = GCTouchedCount;
    gen.traversalTime += sliceTime;
}

void EndCollection() {
    GCCollectionInProgress = false;
    SweepWindow = SweepWindowRange{};
    GCFinishedThisStep = true;
}

}  // namespace

// ---- collection ---------------------------------------------------------------------

void GC_AbandonCollection() {
    GCCollectionInProgress = false;
    SweepWindow = SweepWindowRange{};
    GC_ClearGrayList();
    MarkLimit = 5;
    MarkForce = false;
}

void GC_CollectGenerations(int32_t g, int32_t frame, bool oneStep) {
    const bool newCollection = !GCCollectionInProgress;
    if (newCollection && (g < 0 || g >= kGCGenerationCount)) return;
    const int32_t countAtStart = g_ObjectTable.count;
    if (newCollection) {
        StartCollection(g);
    } else {
        g = GCCollectedGeneration;
    }
    SizeBitmap(newCollection);

    const int64_t start = Timing_Microseconds();
    const int64_t deadline = start + GCBudgetMicroseconds;
    MarkSliceRoots(g);
    const int32_t minimumWork = EstimateMinimumWork();

    GCGeneration& gen = GC_Generation(g);
    if (!ProcessGrayList(oneStep, minimumWork, deadline)) {
        gen.traversalTime += Timing_Microseconds() - start;
        return;
    }

    if (CollectorThreadOn) {
        // A pass the thread is still running is waited for only by a one-step
        // collection; without a thread the wait runs the pass here.
        if (!oneStep && GC_ThreadRunning() && !GC_ThreadPassFinished()) {
            gen.traversalTime += Timing_Microseconds() - start;
            return;
        }
        GC_WaitForThreadPass();
        GC_ProcessDeferredFrees();
    }

    CollectorThreadOn = CollectorThreadWanted;
    MarkLimit = 5;

    if (DisposePass(g)) {
        // Every object stays until a later cycle; disposed ones then die
        // without a second call.
        GC_AbandonCollection();
        return;
    }

    Sweep(g, countAtStart);
    if (CollectorThreadOn) GC_PublishHandover();
    if (g >= 2) PromoteAndCompact(g);
    UpdateStatistics(g, frame, Timing_Microseconds() - start);
    EndCollection();
}

int32_t GC_ChooseNextGeneration(int32_t e) {
    GCGeneration& s = GC_Generation(e);
    const int32_t f = s.touchedBaseline;
    const int32_t B = s.collectedBaseline;
    const int32_t m = s.touched;
    const int32_t n = s.collected;
    const int64_t T = s.traversalTime;
    auto moveUp = [e]() {
        if (e + 1 >= 4) {
            GC_Generation(3).touchedBaseline = GC_Generation(3).touched;
            return 3;
        }
        return e + 1;
    };

    if (f == 0) return 0;
    if (!(m > kPolicyMinTouched) && !(T > kPolicyMinTime)) return 0;
    const float survivors = f - B >= 1 ? float(m - n) / float(f - B) : 0.0f;
    if (survivors > kPolicySurvivorGrowth) return moveUp();
    if (e < 3 && m > 0) {
        if (s.ratio == 0.0f) return moveUp();
        if (s.ratio > 0.0f) {
            const float perTouched = float(n) / float(m);
            const bool worth = perTouched < kPolicyCollectedPerTouched && perTouched / s.ratio < kPolicyRatioFactor;
            s.ratio *= kPolicyRatioStep;
            if (worth) return moveUp();
        }
    }
    if ((e == 1 || e == 2) && GC_Generation(e - 1).traversalTime > 0) {
        if (float(T) / float(GC_Generation(e - 1).traversalTime) > kPolicyTimeRatio) return moveUp();
    }
    return 0;
}

void GC_Collect(int32_t r) {
    GCFinishedThisStep = false;
    if (!AutoCollect && !CollectRequest) return;
    GC_PublishFrameRate();

    const bool oneStep = CollectRequest || r >= 0;
    // gc_collect asks for generations 0 to 3.
    if (CollectRequest && r < 0) r = 3;
    if (oneStep && GCCollectionInProgress) GC_AbandonCollection();
    CollectRequest = false;

    if (!GCCollectionInProgress) {
        if (r >= 0) GCNextGeneration = std::min(r, kGCGenerationCount - 1);
        for (int32_t k = 0; k < GCNextGeneration; ++k) RememberedSet_Shrink(GC_Generation(k).rememberedSet);
    }

    GC_CollectGenerations(GCNextGeneration, GCFrame, oneStep);
    if (!GCFinishedThisStep) return;

    GCNextGeneration = GC_ChooseNextGeneration(GCCollectedGeneration);
    GCFrame += 1;
}

void GC_ResetCollectorState() {
    GC_AbandonCollection();
    GCNextGeneration = 0;
    GCFrame = 0;
    GCFinishedThisStep = false;
    GCSmoothedGrowth = 0.0f;
    GCSliceWork = 0;
    PreviousObjectCount = -1;
    TrackedLargestAge = 0;
}

// ---- dispose ---------------------------------------------------------------------------

void GC_DisposeMemberOf(QvObjectBase* o, RValue* out) {
    out->i64 = 0;
    out->flags = 0;
    out->kind = VALUE_UNSET;
    if (!InfoFlag15) {
        o->GetDisposeMember(out);
        return;
    }
    if (o->kindTag != OBJECT_KIND_STRUCT || o->slots != nullptr || (o->flags & kObjectFlagDisposed) != 0) return;
    RValue found;
    Object_FindDisposeMember(o, &found);
    const ObjectModelServices& s = g_ObjectModelServices;
    // An object value holds no count, so the borrowed value is handed out as is.
    if (found.Kind() == VALUE_OBJECT && s.isCallable != nullptr && s.isCallable(found)) *out = found;
}

// ---- visitors -------------------------------------------------------------------------

void GC_MarkValueObject(const RValue& value) { GCMarkValue(value); }

GCObjectList::~GCObjectList() { KV_FREE(items); }

void GC_CollectValueObject(const RValue& value, GCObjectList* list) {
    const uint32_t k = value.Kind();
    if ((k != VALUE_OBJECT && k != VALUE_ACCESSOR) || value.obj == nullptr || list == nullptr) return;
    if (list->count == list->capacity) {
        const int32_t next = list->capacity == 0 ? 1 : list->capacity * 2;
        list->items = static_cast<QvObjectBase**>(KV_REALLOC(list->items, sizeof(QvObjectBase*) * size_t(next)));
        list->capacity = next;
    }
    list->items[list->count++] = value.obj;
}

bool GC_MarkValueSelf(const RValue& value, uint32_t* bitmap, int32_t bitCount) {
    const uint32_t k = value.Kind();
    if ((k != VALUE_OBJECT && k != VALUE_ACCESSOR) || value.obj == nullptr) return false;
    return value.obj->MarkSelf(bitmap, bitCount);
}
