// The collector built-ins: thin switches over the collector's settings
// (gc_settings.h) and a statistics struct read from its state. A request made
// by gc_collect is carried out by the next collector step at the end of the
// frame, not here.
#include "game/builtins_gc.h"

#include "core/array_ref.h"
#include "core/gc_collect.h"
#include "core/gc_generations.h"
#include "core/gc_settings.h"
#include "core/gc_thread.h"
#include "core/object_base.h"
#include "core/object_table.h"
#include "game/builtins_misc.h"
#include "objmodel/property_access.h"
#include "vm/arg_getters.h"
#include "vm/array_access.h"
#include "vm/array_ops.h"

namespace {

// Live objects per generation; the walk stops once the table's count is seen.
void CountObjectsPerGeneration(int32_t counts[kGCGenerationCount])
{
    for (int32_t g = 0; g < kGCGenerationCount; ++g) counts[g] = 0;
    int32_t seen = 0;
    // Slots can be empty, so the index runs up to the capacity while seen counts the occupied
    // ones. With three objects in slots 0, 2 and 5 the walk ends after slot 5, however large the
    // table is.
    for (int32_t i = 0; i < g_ObjectTable.capacity && seen < g_ObjectTable.count; ++i) {
        const QvObjectBase* o = g_ObjectTable.slots[i];
        if (o == nullptr) continue;
        ++seen;
        // The generation is used as an index, so it is checked first. An object outside the range
        // counts as seen but lands in no generation, and the counts can then add up to less than
        // the table's count.
        if (o->generation >= 0 && o->generation < kGCGenerationCount) ++counts[o->generation];
    }
}

}  // namespace

// The request is a flag, not a counter: several calls before the next step still make one request.
void F_GCCollect(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    // The step that serves the request collects generations 0 to 3.
    CollectRequest = true;
}

void F_GCEnable(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    AutoCollect = GetArgBool(args, 0);
}

void F_GCIsEnabled(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, AutoCollect ? 1.0 : 0.0);
}

void F_GCTargetFrameTime(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    const int64_t microseconds = GetArgInt64(args, 0);
    // A negative time is stored as 0, so -5 and 0 set the same budget.
    GCBudgetMicroseconds = microseconds < 0 ? 0 : microseconds;
}

void F_GCGetTargetFrameTime(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    // The budget goes out as a 64-bit integer, not through SetReal, so a large value stays exact;
    // a double holds whole numbers exactly only up to 2^53.
    misc_builtins::SetKindOnly(result, VALUE_INT64);
    result.i64 = GCBudgetMicroseconds;
}

void F_GCGetStats(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    int32_t counts[kGCGenerationCount];
    // Counting comes before the struct and the array below are made, so the objects this call
    // creates cannot enter its own figures.
    CountObjectsPerGeneration(counts);

    QvObjectBase* stats = NewPlainObject();
    SetObject(result, stats);
    const bool collectedThisStep = GCFinishedThisStep;
    // The collected generation may lie outside the range, so generation 0 is used then to keep the
    // lookup valid. The generation_collected member below still reports the unchanged number.
    const GCGeneration& last = GC_Generation(GCCollectedGeneration >= 0 && GCCollectedGeneration < kGCGenerationCount
                                                 ? GCCollectedGeneration
                                                 : 0);
    // These three figures belong to a single pass and read as 0 unless a collection finished in
    // this step. The pass time, frame and generation are given either way.
    stats->AddRealMember("objects_touched", collectedThisStep ? last.touched : 0);
    stats->AddRealMember("objects_collected", collectedThisStep ? last.collected : 0);
    stats->AddRealMember("traversal_time", collectedThisStep ? double(last.traversalTime) : 0.0);
    stats->AddRealMember("collection_time", GCLastPassTime.load(std::memory_order_relaxed));
    stats->AddRealMember("gc_frame", GCFrame);
    stats->AddRealMember("generation_collected", GCCollectedGeneration);
    stats->AddRealMember("num_generations", kGCGenerationCount);

    RValue perGeneration{};
    perGeneration.arr = NewArrayObject();
    perGeneration.kind = VALUE_ARRAY;
    ArrayOps_Resize(perGeneration.arr, kGCGenerationCount);
    for (int32_t g = 0; g < kGCGenerationCount; ++g) {
        RValue* item = Array_GetItemPtr(perGeneration.arr, g);
        // The fields are written straight into the slot without releasing what was there, which
        // relies on the slots of a new array holding nothing that needs a release.
        item->real = counts[g];
        item->flags = 0;
        item->kind = VALUE_REAL;
    }
    stats->AddValueMember("num_objects_in_generation", &perGeneration);
    // The local's hold on the array ends here, so the struct must have its own by this point.
    ReleaseValue(&perGeneration);
}
