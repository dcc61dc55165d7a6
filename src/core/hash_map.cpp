/*
 * Shrinks sparse sets by rebuilding them; entries move, so Entry pointers and kept indexes go
 * stale.
 */
#include "core/hash_map.h"

namespace {

int32_t PowerOfTwoAtLeast(int32_t n) {
    int32_t p = 1;
    while (p < n) p <<= 1;
    return p;
}

// count x 1.6666666 in single precision, truncated.
int32_t RoomFor(int32_t count) { return static_cast<int32_t>(static_cast<float>(count) * 1.6666666f); }

}  // namespace

void ObjectSet_Shrink(ObjectSet* set) {
    if (set->Count() * 4 >= set->Capacity()) return;
    const int32_t n = RoomFor(set->Count());
    const int32_t capacity = n < 9 ? 8 : PowerOfTwoAtLeast(n);
    // Equality passes: a set of 8 holding 1 entry is rebuilt at 8 again.
    if (capacity > set->Capacity()) return;
    set->Rebuild(capacity);
}

void RememberedSet_Shrink(RememberedSet* set) {
    if (set->Capacity() <= 16 || set->Count() * 16 >= set->Capacity()) return;
    const int32_t n = RoomFor(set->Count());
    // With 20 entries in 512 slots, n is 33, so the capacity becomes 64.
    const int32_t capacity = PowerOfTwoAtLeast(n > 16 ? n : 16);
    if (capacity > set->Capacity()) return;
    set->Rebuild(capacity);
}
