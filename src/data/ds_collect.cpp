#include "data/ds_collect.h"

#include "core/gc_collect.h"
#include "core/gc_generations.h"
#include "core/object_container.h"
#include "data/ds_grid.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/ds_stack_queue.h"
#include "vm/value_conversions.h"

#include <vector>

uint32_t DsStampCounter = 0;
uint32_t DsCurrentMapStamp = 1;
uint32_t DsCurrentListStamp = 1;

// ---- the proxy -------------------------------------------------------------------

DS_GCProxy::DS_GCProxy(int32_t kindCode_, void* container_)
    : QvObjectBase(0, VALUE_UNSET), kindCode(kindCode_), container(container_) {
    Register();
    kindTag = OBJECT_KIND_CONTAINER;
    ObjectContainer_Add(this);
}

void DS_GCProxy::Release() {
    kindCode = -1;
    container = nullptr;
    ObjectContainer_Remove(this);
}

bool DS_GCProxy::Mark(uint32_t* bitmap, int32_t bitCount) {
    if (!QvObjectBase::Mark(bitmap, bitCount)) return false;
    auto mark = [](const RValue& v) { GCMarkValue(v); };
    switch (kindCode) {
    case DS_KIND_MAP:
        static_cast<const CDS_Map*>(container)->ForEachEntry([](const DsMapEntry& e) {
            GCMarkValue(e.key);
            GCMarkValue(e.value);
        });
        break;
    case DS_KIND_LIST: static_cast<const CDS_List*>(container)->ForEachStored(mark); break;
    case DS_KIND_STACK: static_cast<const CDS_Stack*>(container)->ForEachStored(mark); break;
    case DS_KIND_QUEUE: static_cast<const CDS_Queue*>(container)->ForEachStored(mark); break;
    case DS_KIND_GRID: static_cast<const CDS_Grid*>(container)->ForEachStored(mark); break;
    case DS_KIND_PRIORITY: static_cast<const CDS_Priority*>(container)->ForEachStored(mark); break;
    default: break;  // released
    }
    return true;
}

void DS_GCProxy::Free(bool keep) {
    FreeMembers(keep, nullptr);
    delete this;
}

void DS_GCProxy::FreeDeferred(bool keep, GCFreeContext* context) {
    FreeMembers(keep, context);
    delete this;
}

void DsEnsureProxy(DS_GCProxy*& proxy, DsKind kind, void* container) {
    if (proxy == nullptr) proxy = new DS_GCProxy(kind, container);
}

void DsReleaseProxy(DS_GCProxy*& proxy) {
    if (proxy == nullptr) return;
    proxy->Release();
    proxy = nullptr;
}

void DsMarkValueSelf(const RValue& value, uint32_t* bitmap, int32_t bitCount) {
    GC_MarkValueSelf(value, bitmap, bitCount);
}

// ---- nested destruction ------------------------------------------------------------

namespace {

// Containers taken from their pools and waiting to be destroyed. Destroying one
// can find more (its nested entries); they queue here instead of recursing, so
// a script-made chain of any length cannot exhaust the native stack.
struct PendingDestroy {
    CDS_Map* map;
    CDS_List* list;
};
thread_local std::vector<PendingDestroy> g_pendingDestroys;
thread_local bool g_drainingDestroys = false;

}  // namespace

void DsDestroyNested(const RValue& entry) {
    if ((entry.kind & kDsNestedMarks) == 0) return;
    // Only a number names a container. A marked value of another kind can
    // come from a container text; converting it would raise, and this runs
    // while containers are cleared, destructors included.
    const uint32_t kind = entry.Kind();
    if (kind != VALUE_REAL && kind != VALUE_INT32 && kind != VALUE_INT64 && kind != VALUE_BOOL) return;
    const int32_t index = ValueToInt32(entry);
    // The container is judged and taken from its pool now, as the caller
    // sees it (a container being cleared is left alone); only the destruction
    // of its contents is deferred to the outermost call.
    if ((entry.kind & kDsNestedMapMark) != 0) {
        CDS_Map* map = DsMapPool.At(index);
        if (map == nullptr || map->clearing || !(map->visitStamp < DsCurrentMapStamp)) return;
        ++DsStampCounter;
        DsCurrentMapStamp = DsStampCounter;
        map->visitStamp = DsStampCounter;
        DsMapPool.Take(index);
        g_pendingDestroys.push_back({map, nullptr});
    } else {
        CDS_List* list = DsListPool.At(index);
        if (list == nullptr || list->clearing || !(list->visitStamp < DsCurrentListStamp)) return;
        ++DsStampCounter;
        DsCurrentListStamp = DsStampCounter;
        list->visitStamp = DsStampCounter;
        DsListPool.Take(index);
        g_pendingDestroys.push_back({nullptr, list});
    }
    if (g_drainingDestroys) return;
    g_drainingDestroys = true;
    while (!g_pendingDestroys.empty()) {
        const PendingDestroy next = g_pendingDestroys.back();
        g_pendingDestroys.pop_back();
        if (next.map != nullptr) {
            next.map->Destroy();
            delete next.map;
        } else {
            delete next.list;
        }
    }
    g_drainingDestroys = false;
}

// ---- the root pass ---------------------------------------------------------------------

namespace {

template <class T>
void MarkPool(const DsPool<T>& pool, uint32_t* bitmap, int32_t bitCount) {
    for (int32_t i = 0; i < pool.count; ++i) {
        if (pool.table[i] != nullptr) pool.table[i]->MarkForGC(bitmap, bitCount);
    }
}

}  // namespace

void GC_MarkDataStructures(uint32_t* bitmap, int32_t bitCount) {
    DsMutexScope lock;
    MarkPool(DsMapPool, bitmap, bitCount);
    MarkPool(DsListPool, bitmap, bitCount);
    MarkPool(DsStackPool, bitmap, bitCount);
    MarkPool(DsQueuePool, bitmap, bitCount);
    MarkPool(DsGridPool, bitmap, bitCount);
    MarkPool(DsPriorityPool, bitmap, bitCount);
}
