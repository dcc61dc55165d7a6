// The object table: every registered collected object has one index here, and
// that index is its bit in the collector's mark bitmap.
//
// Free indices come from a stack (the most recently freed on top) and, once the
// stack is empty, from a circular scan starting at `hint`. While an incremental
// collection is in progress its sweep will visit [SweepWindow.low,
// SweepWindow.high); a new object must never land there, or the sweep would
// free it before it was ever marked. Growth therefore reserves room for the
// whole window, and indices inside it are refused by both the stack and the scan.
//
// The table only grows. Main thread only.
#pragma once

#include <cstdint>

class QvObjectBase;

struct ObjectTable {
    QvObjectBase** slots = nullptr;  // null = free
    int32_t capacity = 0;            // length of slots and of freeStack
    int32_t count = 0;               // registered objects
    int32_t hint = 0;                // where the next scan starts
    int32_t* freeStack = nullptr;    // indices freed since the stack was last emptied
    int32_t freeCount = 0;
};

struct SweepWindowRange {
    int32_t low = 0;
    int32_t high = 0;  // exclusive; (0, 0) when no collection is in progress

    int32_t Size() const { return high > low ? high - low : 0; }
    bool Contains(int32_t index) const { return index >= low && index < high; }
};

extern ObjectTable g_ObjectTable;
extern SweepWindowRange SweepWindow;

constexpr int32_t kObjectTableInitialCapacity = 128;

// The general registration: growth, the sweep window, stale stack entries.
int32_t AllocObjectSlotSlow(QvObjectBase* object);

// Registers the object and returns its index. Never fails. The common case
// (room left beside the sweep window, a free index outside it on top of the
// stack) is inline; it takes what the general path would take.
inline int32_t AllocObjectSlot(QvObjectBase* object) {
    ObjectTable& t = g_ObjectTable;
    const SweepWindowRange window = SweepWindow;
    if (t.freeCount > 0 && t.count < t.capacity - window.Size()) [[likely]] {
        const int32_t i = t.freeStack[t.freeCount - 1];
        if (t.slots[i] == nullptr && !window.Contains(i)) [[likely]] {
            t.freeCount -= 1;
            t.slots[i] = object;
            t.count += 1;
            t.hint = i;
            return i;
        }
    }
    return AllocObjectSlotSlow(object);
}

// Frees an index: slot null, index pushed on the free stack, hint lowered.
// The caller sets the object's table index to -1.
inline void ObjectTable_ReleaseSlot(int32_t index) {
    ObjectTable& t = g_ObjectTable;
    if (index < 0 || index >= t.capacity || t.slots[index] == nullptr) return;
    t.slots[index] = nullptr;
    // Each index is on the stack at most once: it leaves the stack when taken,
    // and a compaction empties the stack. The bound guards the invariant anyway.
    if (t.freeCount < t.capacity) t.freeStack[t.freeCount++] = index;
    if (index < t.hint) t.hint = index;
    t.count -= 1;
}

inline QvObjectBase* ObjectTable_Get(int32_t index) {
    return (index >= 0 && index < g_ObjectTable.capacity) ? g_ObjectTable.slots[index] : nullptr;
}

// Whether p is a registered object: the bytes at p must lie in memory the
// memory manager handed out (p may come from script data and point
// anywhere), and the table slot the object records must hold p. Constant time.
bool ObjectTable_Holds(const void* p);

// Compaction has moved objects: the freed indices on the stack are stale.
inline void ObjectTable_EmptyFreeStack() { g_ObjectTable.freeCount = 0; }

// Back to the start-up state (capacity 128, free stack 127..0 with 0 on top);
// for restarts and tests. Registered objects are forgotten, not freed.
void ObjectTable_Reset();
