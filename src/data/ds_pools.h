// The container pools, "DsMutex" and the native interface to containers.
//
// Scripts hold containers by index: one pool per kind, each a table of
// pointers in which null is a free slot. A new container takes the lowest free
// slot, or is appended (the table growing by at least 16 slots); a pool's count is the
// number of slots ever handed out and never shrinks. Indices of different
// kinds are independent.
//
// "DsMutex" (recursive, made on first use) guards the map pool, the creation
// and clearing of lists and everything other threads do to maps; the other
// pools are main-thread only. Lock order: "HttpMutex" before "DsMutex".
//
// Lookups that a script makes raise "Data structure with index does not
// exist." for an index that is not valid (the *_Checked getters); with errors
// suppressed they give null and the caller does nothing more.
#pragma once

#include <cstdint>

#include "core/memory_manager.h"
#include "core/value.h"

class CDS_Map;
class CDS_List;
class CDS_Stack;
class CDS_Queue;
class CDS_Grid;
class CDS_Priority;

template <class T>
struct DsPool {
    int32_t capacity = 0;
    T** table = nullptr;
    int32_t count = 0;
    // Every slot below this one is taken: the search for a free slot starts
    // here, so filling a pool costs no scan of what is already full.
    int32_t firstFree = 0;

    bool Valid(int32_t index) const { return index >= 0 && index < count && table[index] != nullptr; }
    T* At(int32_t index) const { return Valid(index) ? table[index] : nullptr; }

    // The lowest free slot, else a new one at the end. The slot stays null
    // until the caller stores its container.
    int32_t AllocSlot() {
        if (firstFree < 0 || firstFree > count) firstFree = 0;
        for (int32_t i = firstFree; i < count; ++i) {
            if (table[i] == nullptr) {
                firstFree = i;
                return i;
            }
        }
        firstFree = count;
        if (count >= capacity) {
            // At least 16 more slots; by half again for large pools, so a
            // decode that makes many containers does not copy the table each time.
            const int32_t more = capacity / 2 > 16 ? capacity / 2 : 16;
            table = static_cast<T**>(KV_REALLOC(table, sizeof(T*) * size_t(count + more)));
            capacity = count + more;
        }
        return count++;
    }
    int32_t CountUsed() const {
        int32_t used = 0;
        for (int32_t i = 0; i < count; ++i) used += table[i] != nullptr ? 1 : 0;
        return used;
    }
    // Empties the slot and gives what it held.
    T* Take(int32_t index) {
        T* held = At(index);
        if (held != nullptr) {
            table[index] = nullptr;
            if (index < firstFree) firstFree = index;
        }
        return held;
    }
};

extern DsPool<CDS_Map> DsMapPool;
extern DsPool<CDS_List> DsListPool;
extern DsPool<CDS_Stack> DsStackPool;
extern DsPool<CDS_Queue> DsQueuePool;
extern DsPool<CDS_Grid> DsGridPool;
extern DsPool<CDS_Priority> DsPriorityPool;

// ---- locking ----------------------------------------------------------------
void DsMutex_Lock();
void DsMutex_Unlock();

class DsMutexScope {
public:
    DsMutexScope() { DsMutex_Lock(); }
    ~DsMutexScope() { DsMutex_Unlock(); }
    DsMutexScope(const DsMutexScope&) = delete;
    DsMutexScope& operator=(const DsMutexScope&) = delete;
};

// ---- slots ------------------------------------------------------------------
int32_t DsMapAllocSlot();   // takes "DsMutex"
int32_t DsListAllocSlot();  // the caller holds "DsMutex"

// ---- creation, lookup and destruction (the back ends of the built-ins) ------
// bucketCount 0: the default 256 buckets.
int32_t DsMap_Create(int32_t bucketCount = 0);
int32_t DsList_Create();
int32_t DsStack_Create();
int32_t DsQueue_Create();
int32_t DsPriority_Create();
// -1 for a grid with more cells than a grid may have.
int32_t DsGridCreate(int32_t width, int32_t height);

CDS_Map* DsMap_Checked(int32_t index);
CDS_List* GetDsList(int32_t index);
CDS_Stack* DsStack_Checked(int32_t index);
CDS_Queue* DsQueue_Checked(int32_t index);
CDS_Grid* DsGrid_Checked(int32_t index);
CDS_Priority* DsPriority_Checked(int32_t index);
// Under "DsMutex"; null for an invalid index, never raises.
CDS_Map* DsMap_Get(int32_t index);

// Maps and lists: an index outside 0..count-1 raises, a freed slot is
// ignored. The other kinds raise for a freed slot too. Marked nested
// containers are destroyed with their owner.
void DsMap_Destroy(int32_t index);
void DsList_Destroy(int32_t index);
void DsStack_Destroy(int32_t index);
void DsQueue_Destroy(int32_t index);
void DsGrid_Destroy(int32_t index);
void DsPriority_Destroy(int32_t index);

// 1 when the index is valid in the pool of that kind; never raises.
bool Ds_Exists(int32_t index, int32_t kind);

// ---- counting -----------------------------------------------------------------
// Live slots; *slotCount receives the pool's count (live and freed).
int32_t DsMaps_CountUsed(int32_t* slotCount);
int32_t DsLists_CountUsed(int32_t* slotCount);
int32_t DsStacks_CountUsed(int32_t* slotCount);
int32_t DsQueues_CountUsed(int32_t* slotCount);
int32_t DsGrids_CountUsed(int32_t* slotCount);
int32_t DsPriorities_CountUsed(int32_t* slotCount);
CDS_Grid** GetDsGridPool(int32_t* count);
CDS_Stack** GetDsStackPool(int32_t* count);
CDS_Queue** GetDsQueuePool(int32_t* count);
CDS_Priority** GetDsPriorityPool(int32_t* count);

// ---- native interface (other subsystems and other threads) ----------------------
int32_t DsMapCreate();
void DsMapClear(int32_t map);
void DsMapAddInt(int32_t map, const char* key, double value);
void DsMapAddReal(int32_t map, const char* key, int32_t value);
void DsMapAddInt64(int32_t map, const char* key, int64_t value);
void DsMapAddString(int32_t map, const char* key, const char* value);
// Raises "Invalid list index for value" unless list names a live list.
void DsMapAddList(int32_t map, const char* key, int32_t list);
// Under "DsMutex"; false for an invalid map (the index is checked here).
bool DsMapAddStringByKey(int32_t map, const char* key, const char* value);
bool DsMapAddRealByKey(int32_t map, const char* key, double value);
// False for a null key or an invalid map.
bool DsMapAddRealChecked(int32_t map, const char* key, double value);
void DsMapDestroyByIndex(int32_t map);
// count groups of (key text, double, value text or null); the first of two
// equal keys wins. Gives the new map's index.
int32_t DsMap_CreateFromPairs(int32_t count, ...);

int32_t DsListCreate();
void DsListClear(int32_t list);
void DsListAddInt64(int32_t list, int64_t value);
// Appends a map index and marks it, so that the list owns the map.
void DsListAddReal(int32_t list, int32_t map);

// Shutdown: destroys every container (nested ones with their owners) and
// frees every slot; tables and counts stay, so creation restarts at index 0.
void Ds_FreeAll();
