#include "core/object_table.h"

#include <algorithm>

#include "core/gc_generations.h"
#include "core/memory_manager.h"
#include "core/object_base.h"

ObjectTable g_ObjectTable;
SweepWindowRange SweepWindow;

namespace {

// Resizes both arrays to newCapacity; new slots are null and the new indices
// are pushed so that the lowest of them ends on top.
void GrowTo(ObjectTable& t, int32_t newCapacity) {
    const int32_t old = t.capacity;
    t.slots = static_cast<QvObjectBase**>(KV_REALLOC(t.slots, sizeof(QvObjectBase*) * size_t(newCapacity)));
    std::fill(t.slots + old, t.slots + newCapacity, nullptr);
    t.freeStack = static_cast<int32_t*>(KV_REALLOC(t.freeStack, sizeof(int32_t) * size_t(newCapacity)));
    for (int32_t i = newCapacity - 1; i >= old; --i) t.freeStack[t.freeCount++] = i;
    t.capacity = newCapacity;
}

void EnsureMade(ObjectTable& t) {
    if (t.capacity == 0) GrowTo(t, kObjectTableInitialCapacity);
}

// Circular search for a null slot outside the window. Growth guarantees one.
int32_t ScanForFreeSlot(const ObjectTable& t) {
    int32_t start = t.hint;
    if (start < 0 || start >= t.capacity) start = 0;
    if (SweepWindow.Contains(start)) start = SweepWindow.high;
    for (int32_t n = 0; n < t.capacity; ++n) {
        int32_t i = start + n;
        if (i >= t.capacity) i -= t.capacity;
        if (SweepWindow.Contains(i)) continue;
        if (t.slots[i] == nullptr) return i;
    }
    return -1;
}

}  // namespace

int32_t AllocObjectSlotSlow(QvObjectBase* object) {
    ObjectTable& t = g_ObjectTable;
    EnsureMade(t);
    const int32_t w = SweepWindow.Size();
    if (t.count >= t.capacity - w) GrowTo(t, int32_t((int64_t(t.capacity) + w) * 3 / 2));

    int32_t index = -1;
    while (t.freeCount > 0) {
        const int32_t i = t.freeStack[--t.freeCount];
        if (!SweepWindow.Contains(i) && t.slots[i] == nullptr) {
            index = i;
            break;
        }
    }
    if (index < 0) index = ScanForFreeSlot(t);

    t.slots[index] = object;
    t.count += 1;
    t.hint = index;
    return index;
}

void ObjectTable_Reset() {
    ObjectTable& t = g_ObjectTable;
    // A forgotten object must leave no trace the collector follows: with its
    // old index it would mark the bit of whatever takes the slot next (that
    // object's members then went unmarked and were freed under it), and the
    // remembered sets would still hand it out as a root.
    for (int32_t i = 0; i < t.capacity; ++i) {
        QvObjectBase* o = t.slots[i];
        if (o == nullptr || o->tableIndex != i) continue;
        o->tableIndex = -1;
        o->flags &= ~kObjectFlagRemembered;
    }
    for (int32_t g = 0; g < kGCGenerationCount; ++g) GC_Generation(g).Reset();
    KV_FREE(t.slots);
    KV_FREE(t.freeStack);
    t = ObjectTable{};
    SweepWindow = SweepWindowRange{};
    GrowTo(t, kObjectTableInitialCapacity);
}

bool ObjectTable_Holds(const void* p) {
    if (!MemoryManager::HoldsBytes(p, sizeof(QvObjectBase))) return false;
    return ObjectTable_Get(static_cast<const QvObjectBase*>(p)->tableIndex) == p;
}
