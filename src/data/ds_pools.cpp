/*
 * Keeps the container pools and turns script or native calls that carry an index into work on the
 * container behind it. A creation builds the container, takes a slot and then stores the pointer
 * there; a lookup turns the index back into a pointer or raises an error; a destroy empties the
 * slot before deleting. The native add functions wrap C strings and numbers in temporary values
 * and hand those to the container. The map functions share one recursive mutex, held from lookup
 * to the end of the change so that the pointer stays valid.
 */
#include "data/ds_pools.h"

#include <cstdarg>

#include "data/async_event_maps.h"
#include "data/ds_grid.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_stack_queue.h"
#include "platform/mutex.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

// DsPool has no destructor, so a container lives until a destroy call or Ds_FreeAll takes it out
// of its slot. Dropping a pointer from a table without deleting it leaks the container.
DsPool<CDS_Map> DsMapPool;
DsPool<CDS_List> DsListPool;
DsPool<CDS_Stack> DsStackPool;
DsPool<CDS_Queue> DsQueuePool;
DsPool<CDS_Grid> DsGridPool;
DsPool<CDS_Priority> DsPriorityPool;

namespace {

// Has to be recursive: DsMap_Create calls DsMapAllocSlot, and AddToMap calls DsMap_Checked, while
// the same thread already holds the lock.
GlobalMutex DsMutex("DsMutex");

constexpr const char* kMissing = "Data structure with index does not exist.";

// Raising returns here when errors are suppressed, so the null result still reaches the caller,
// which must test it before use.
template <class T>
T* Checked(const DsPool<T>& pool, int32_t index) {
    T* held = pool.At(index);
    if (held == nullptr) RaiseRuntimeError("%s", kMissing);
    return held;
}

template <class T>
int32_t Store(DsPool<T>& pool, T* container) {
    // The index is taken before the table is read, because AllocSlot may reallocate the table and
    // move it.
    const int32_t index = pool.AllocSlot();
    pool.table[index] = container;
    return index;
}

// slotCount may be null. With indices 0, 1 and 2 created and 1 destroyed, the result is 2 and
// *slotCount is 3, so a caller that walks the indices must go up to the slot count and skip the
// nulls.
template <class T>
int32_t CountUsed(const DsPool<T>& pool, int32_t* slotCount) {
    if (slotCount != nullptr) *slotCount = pool.count;
    return pool.CountUsed();
}

// The destroy rule of the kinds other than maps and lists: a freed slot is an
// error like any other invalid index.
template <class T>
void DestroyStrict(DsPool<T>& pool, int32_t index) {
    if (Checked(pool, index) == nullptr) return;
    // Take nulls the slot before the destructor runs, so the pool holds no pointer to a
    // half-destroyed container.
    delete pool.Take(index);
}

void InitPoolValue(RValue* v) {
    v->i64 = 0;
    v->flags = 0;
    v->kind = VALUE_UNDEFINED;
}

// Holds a string value for the life of a native call.
struct TextValue {
    // The destructor gives the string back on each way out of the scope, early returns included.
    // Copying is deleted because two holders of one value would release it twice.
    RValue value{};
    explicit TextValue(const char* text) {
        InitPoolValue(&value);
        NewStringRecord(&value, text);
    }
    ~TextValue() { ReleaseValue(&value); }
    TextValue(const TextValue&) = delete;
    TextValue& operator=(const TextValue&) = delete;
};

RValue RealValue(double d) {
    RValue v{};
    v.real = d;
    v.kind = VALUE_REAL;
    return v;
}

// Raises for an invalid map. The lock spans both lookup and Add; otherwise another thread could
// destroy the map between them. The key is built only once the map is known to exist.
void AddToMap(int32_t map, const char* key, const RValue& value) {
    DsMutexScope lock;
    CDS_Map* m = DsMap_Checked(map);
    if (m == nullptr) return;
    TextValue k(key);
    m->Add(k.value, value);
}

}  // namespace

// ---- locking and slots --------------------------------------------------------------

void DsMutex_Lock() { DsMutex.Lock(); }
void DsMutex_Unlock() { DsMutex.Unlock(); }

int32_t DsMapAllocSlot() {
    DsMutexScope lock;
    return DsMapPool.AllocSlot();
}

int32_t DsListAllocSlot() { return DsListPool.AllocSlot(); }

// ---- creation, lookup, destruction ----------------------------------------------------

int32_t DsMap_Create(int32_t bucketCount) {
    // Must cover allocation and store together. AllocSlot leaves the slot null and firstFree
    // pointing at it, so a second thread allocating before the store would get the same index, and
    // one of the two maps would be lost.
    DsMutexScope lock;
    CDS_Map* map = bucketCount > 0 ? new CDS_Map(bucketCount) : new CDS_Map();
    const int32_t index = DsMapAllocSlot();
    DsMapPool.table[index] = map;
    return index;
}

int32_t DsList_Create() {
    DsMutexScope lock;
    return Store(DsListPool, new CDS_List());
}

int32_t DsStack_Create() { return Store(DsStackPool, new CDS_Stack()); }
int32_t DsQueue_Create() { return Store(DsQueuePool, new CDS_Queue()); }
int32_t DsPriority_Create() { return Store(DsPriorityPool, new CDS_Priority()); }

int32_t DsGridCreate(int32_t width, int32_t height) {
    auto* grid = new CDS_Grid(0, 0);
    // The size is settled before a slot is taken, so a refused grid uses up no index.
    if (!grid->SetSize(width, height)) {
        delete grid;
        return -1;
    }
    return Store(DsGridPool, grid);
}

CDS_Map* DsMap_Checked(int32_t index) {
    DsMutexScope lock;
    return Checked(DsMapPool, index);
}

CDS_List* GetDsList(int32_t index) { return Checked(DsListPool, index); }
CDS_Stack* DsStack_Checked(int32_t index) { return Checked(DsStackPool, index); }
CDS_Queue* DsQueue_Checked(int32_t index) { return Checked(DsQueuePool, index); }
CDS_Grid* DsGrid_Checked(int32_t index) { return Checked(DsGridPool, index); }
CDS_Priority* DsPriority_Checked(int32_t index) { return Checked(DsPriorityPool, index); }

CDS_Map* DsMap_Get(int32_t index) {
    DsMutexScope lock;
    return DsMapPool.At(index);
}

// The container leaves its slot before it is destroyed, so a mark that leads
// back to it (itself, or a cycle) finds the slot empty.
void DsMap_Destroy(int32_t index) {
    // Held through Destroy as well, so destroying nested maps from there re-enters this lock on
    // the same thread.
    DsMutexScope lock;
    if (index < 0 || index >= DsMapPool.count) {
        RaiseRuntimeError("%s", kMissing);
        return;
    }
    CDS_Map* map = DsMapPool.Take(index);
    // An index in range whose slot is empty ends here quietly. That lets a nested map be reached
    // twice, once through its owner and once directly.
    if (map == nullptr) return;
    map->Destroy();
    delete map;
}

void DsList_Destroy(int32_t index) {
    if (index < 0 || index >= DsListPool.count) {
        RaiseRuntimeError("%s", kMissing);
        return;
    }
    DsMutexScope lock;
    delete DsListPool.Take(index);
}

void DsStack_Destroy(int32_t index) { DestroyStrict(DsStackPool, index); }
void DsQueue_Destroy(int32_t index) { DestroyStrict(DsQueuePool, index); }
void DsGrid_Destroy(int32_t index) { DestroyStrict(DsGridPool, index); }
void DsPriority_Destroy(int32_t index) { DestroyStrict(DsPriorityPool, index); }

// Indices of different kinds overlap, so the same number can be valid for several kinds at once;
// the answer holds for the given kind alone. An unknown kind gives false.
bool Ds_Exists(int32_t index, int32_t kind) {
    DsMutexScope lock;
    switch (kind) {
    case DS_KIND_MAP: return DsMapPool.Valid(index);
    case DS_KIND_LIST: return DsListPool.Valid(index);
    case DS_KIND_STACK: return DsStackPool.Valid(index);
    case DS_KIND_QUEUE: return DsQueuePool.Valid(index);
    case DS_KIND_GRID: return DsGridPool.Valid(index);
    case DS_KIND_PRIORITY: return DsPriorityPool.Valid(index);
    default: return false;
    }
}

// ---- counting ------------------------------------------------------------------------

int32_t DsMaps_CountUsed(int32_t* slotCount) {
    DsMutexScope lock;
    return CountUsed(DsMapPool, slotCount);
}
int32_t DsLists_CountUsed(int32_t* slotCount) { return CountUsed(DsListPool, slotCount); }
int32_t DsStacks_CountUsed(int32_t* slotCount) { return CountUsed(DsStackPool, slotCount); }
int32_t DsQueues_CountUsed(int32_t* slotCount) { return CountUsed(DsQueuePool, slotCount); }
int32_t DsGrids_CountUsed(int32_t* slotCount) { return CountUsed(DsGridPool, slotCount); }
int32_t DsPriorities_CountUsed(int32_t* slotCount) { return CountUsed(DsPriorityPool, slotCount); }

// The caller gets the live table, not a copy: entries may be null, and the pointer goes stale when
// a later creation makes the pool grow. The same holds for the three getters below.
CDS_Grid** GetDsGridPool(int32_t* count) {
    *count = DsGridPool.count;
    return DsGridPool.table;
}
CDS_Stack** GetDsStackPool(int32_t* count) {
    *count = DsStackPool.count;
    return DsStackPool.table;
}
CDS_Queue** GetDsQueuePool(int32_t* count) {
    *count = DsQueuePool.count;
    return DsQueuePool.table;
}
CDS_Priority** GetDsPriorityPool(int32_t* count) {
    *count = DsPriorityPool.count;
    return DsPriorityPool.table;
}

// ---- native interface ------------------------------------------------------------------

int32_t DsMapCreate() { return DsMap_Create(0); }

void DsMapClear(int32_t map) {
    DsMutexScope lock;
    if (CDS_Map* m = DsMap_Checked(map)) m->Clear();
}

void DsMapAddInt(int32_t map, const char* key, double value) { AddToMap(map, key, RealValue(value)); }

// Stored as a double, which represents each 32-bit integer exactly.
void DsMapAddReal(int32_t map, const char* key, int32_t value) { AddToMap(map, key, RealValue(value)); }

// Keeps the integer kind, since a double is exact only up to 2^53: 9007199254740993 would come
// back as 9007199254740992.
void DsMapAddInt64(int32_t map, const char* key, int64_t value) {
    RValue v{};
    v.i64 = value;
    v.kind = VALUE_INT64;
    AddToMap(map, key, v);
}

void DsMapAddString(int32_t map, const char* key, const char* value) {
    TextValue v(value);
    AddToMap(map, key, v.value);
}

void DsMapAddList(int32_t map, const char* key, int32_t list) {
    DsMutexScope lock;
    CDS_Map* m = DsMap_Checked(map);
    if (m == nullptr) return;
    // Checked before anything is added, so a failed call leaves the map as it was and no ownership
    // mark is put on a dead index.
    if (!DsListPool.Valid(list)) {
        RaiseRuntimeError("Invalid list index for value");
        return;
    }
    RValue v = RealValue(list);
    // The mark is ORed into the kind, so the value still carries VALUE_REAL with the list index,
    // plus the bit that makes the map its owner.
    v.kind |= kDsNestedListMark;
    TextValue k(key);
    m->Add(k.value, v);
}

// Reads the pool directly instead of through DsMap_Checked, so a bad index gives false without
// raising. The two temporaries are declared after the lock and are therefore released while it is
// still held.
bool DsMapAddStringByKey(int32_t map, const char* key, const char* value) {
    DsMutexScope lock;
    CDS_Map* m = DsMapPool.At(map);
    if (m == nullptr) return false;
    TextValue k(key);
    TextValue v(value);
    return m->Add(k.value, v.value);
}

bool DsMapAddRealByKey(int32_t map, const char* key, double value) {
    DsMutexScope lock;
    CDS_Map* m = DsMapPool.At(map);
    if (m == nullptr) return false;
    TextValue k(key);
    return m->Add(k.value, RealValue(value));
}

bool DsMapAddRealChecked(int32_t map, const char* key, double value) {
    if (key == nullptr) return false;
    CDS_Map* m = DsMap_Get(map);
    if (m == nullptr) return false;
    TextValue k(key);
    m->Add(k.value, RealValue(value));
    return true;
}

void DsMapDestroyByIndex(int32_t map) { DsMap_Destroy(map); }

int32_t DsMap_CreateFromPairs(int32_t count, ...) {
    // Filled before the lock is taken: no index names this map yet, so no other thread can reach
    // it.
    auto* map = new CDS_Map();
    va_list args;
    va_start(args, count);
    for (int32_t i = 0; i < count; ++i) {
        const char* key = va_arg(args, const char*);
        // Variadic arguments are not converted to the type read here, so callers must pass 0.0
        // rather than 0, and a typed null pointer for a missing text.
        const double real = va_arg(args, double);
        const char* text = va_arg(args, const char*);
        map->AddString(key, real, text);
    }
    va_end(args);
    DsMutexScope lock;
    const int32_t index = DsMapAllocSlot();
    DsMapPool.table[index] = map;
    return index;
}

int32_t DsListCreate() { return DsList_Create(); }

void DsListClear(int32_t list) {
    DsMutexScope lock;
    if (CDS_List* l = GetDsList(list)) l->Clear();
}

void DsListAddInt64(int32_t list, int64_t value) {
    CDS_List* l = GetDsList(list);
    if (l == nullptr) return;
    RValue v{};
    v.i64 = value;
    v.kind = VALUE_INT64;
    l->Add(v);
}

void DsListAddReal(int32_t list, int32_t map) {
    DsMutexScope lock;
    CDS_List* l = GetDsList(list);
    if (l == nullptr) return;
    l->Add(RealValue(map));
    // The mark goes on the stored entry, found as the last one; the lock keeps other additions
    // made under it from slipping in between.
    l->GetEntry(l->Size() - 1)->kind |= kDsNestedMapMark;
}

// ---- shutdown ----------------------------------------------------------------------------

void Ds_FreeAll() {
    DsMutexScope lock;
    // Destroying one map can empty further slots through nesting, so each slot is tested when the
    // loop gets to it. Lists owned by maps are gone before the list loop starts.
    for (int32_t i = 0; i < DsMapPool.count; ++i) {
        if (DsMapPool.table[i] != nullptr) DsMap_Destroy(i);
    }
    for (int32_t i = 0; i < DsListPool.count; ++i) {
        if (DsListPool.table[i] != nullptr) DsList_Destroy(i);
    }
    // Uses Take rather than the destroy functions, because those raise for a free slot; here an
    // empty slot gives null, and deleting null does nothing.
    for (int32_t i = 0; i < DsStackPool.count; ++i) delete DsStackPool.Take(i);
    for (int32_t i = 0; i < DsQueuePool.count; ++i) delete DsQueuePool.Take(i);
    for (int32_t i = 0; i < DsGridPool.count; ++i) delete DsGridPool.Take(i);
    for (int32_t i = 0; i < DsPriorityPool.count; ++i) delete DsPriorityPool.Take(i);
    // No map is left for async_load to name.
    AsyncLoadMapId = -1;
}
