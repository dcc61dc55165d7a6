/*
 * Builds the global object and its container in full, then publishes both pointers before asking
 * for the collector thread.
 */
#include "core/global_object.h"

#include "core/gc_generations.h"
#include "core/gc_settings.h"
#include "core/gc_thread.h"
#include "core/object_container.h"

QvObjectBase* GlobalObject = nullptr;

void GlobalObject_Create(int32_t slotCount)
{
    // Comes before both allocations, so that it covers them; this function does not restore the
    // previous generation.
    GC_SetCurrentAllocGeneration(4);
    QvObjectBase* global = QvObjectBase::Alloc(slotCount < 0 ? 0 : slotCount, VALUE_UNSET, OBJECT_KIND_STRUCT, true);
    auto* container = new GCObjectContainer();
    global->AddObjectMember("ObjectContainer", container);
    GlobalObject = global;
    RootObjectContainer = container;
    for (int32_t g = 0; g < kGCGenerationCount; ++g) GC_Generation(g);  // numbered on first use
    GC_Generation(4).AddObject(global);
    if (CollectorThreadWanted) StartGCThread();
}
