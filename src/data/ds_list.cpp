/*
 * Implements growth, edits, ordering and teardown of a list over one raw block of RValue slots.
 * Add, Insert, Set and Replace write through Store, which hands DsStore the proxy and the owner,
 * while moving entries shifts their bytes and adjusts no references. That holds only while a live
 * value sits in one slot, so Insert and Delete reset the slot whose bytes were duplicated.
 */
#include "data/ds_list.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "core/memory_manager.h"
#include "core/random.h"
#include "data/ds_pools.h"
#include "data/safe_sort.h"
#include "vm/runtime_error.h"
#include "vm/value_compare.h"

namespace {
// Insert and Set grow to count + 16; the count must stay an int32 afterwards.
constexpr int32_t kMaxListIndex = INT32_MAX - 17;
}

CDS_List::~CDS_List() {
    Clear();
    KV_FREE(items_);
    items_ = nullptr;
    capacity_ = 0;
    DsReleaseProxy(proxy);
}

// The block may move, so a pointer from GetEntry holds only until the list next grows.
void CDS_List::Reserve(int32_t newCapacity) {
    items_ = static_cast<RValue*>(KV_REALLOC(items_, sizeof(RValue) * size_t(newCapacity)));
    capacity_ = newCapacity;
}

void CDS_List::ReserveOneMore() {
    // At least the 16 more entries an insert or a store past the end has
    // always reserved, and an eighth more once that is larger, so a run of
    // them stays linear.
    const int64_t grown = std::max<int64_t>(int64_t{count_} + 16, int64_t{capacity_} + capacity_ / 8);
    // A full list of 100 grows to max(116, 112) = 116, one of 800 to max(816, 900) = 900.
    Reserve(static_cast<int32_t>(std::min<int64_t>(grown, INT32_MAX)));
}

void CDS_List::Add(const RValue& value) {
    if (count_ >= capacity_) {
        const int32_t step = capacity_ / 8 > 16 ? capacity_ / 8 : 16;
        Reserve(capacity_ + step);
    }
    Store(&items_[count_], value);
    ++count_;
}

void CDS_List::Insert(int32_t index, const RValue& value) {
    if (index < 0 || index > count_) return;
    if (count_ >= capacity_) ReserveOneMore();
    // The vacated slot's bytes moved up; it is refilled without a release.
    std::memmove(static_cast<void*>(&items_[index + 1]), &items_[index], sizeof(RValue) * size_t(count_ - index));
    items_[index].i64 = 0;
    items_[index].flags = 0;
    items_[index].kind = VALUE_REAL;
    Store(&items_[index], value);
    ++count_;
}

void CDS_List::Set(int32_t index, const RValue& value, RValue* out) {
    if (index < 0) {
        RaiseRuntimeError("DS_LIST index is negative (%d)\n", index);
        return;
    }
    if (index > kMaxListIndex) {
        RaiseRuntimeError("DS_LIST index is too large (%d)\n", index);
        return;
    }
    if (index >= count_) {
        count_ = index + 1;
        // count_ already includes the new slot: storing at 20 in a list without capacity makes it
        // 21 and reserves 37.
        if (count_ >= capacity_) ReserveOneMore();
    }
    if (out != nullptr) CopyValue(out, &items_[index]);
    Store(&items_[index], value);
}

void CDS_List::Replace(int32_t index, const RValue& value) {
    if (index < 0 || index >= count_) return;
    Store(&items_[index], value);
}

void CDS_List::Delete(int32_t index) {
    if (index < 0 || index >= count_) return;
    ReleaseValue(&items_[index]);
    std::memmove(static_cast<void*>(&items_[index]), &items_[index + 1], sizeof(RValue) * size_t(count_ - index - 1));
    // When entries moved down, this slot still holds the bytes of the one now before it, so it is
    // reset and not released.
    RValue& last = items_[count_ - 1];
    last.i64 = 0;
    last.flags = 0;
    last.kind = VALUE_REAL;
    --count_;
}

int32_t CDS_List::FindIndex(const RValue& value) const {
    for (int32_t i = 0; i < count_; ++i) {
        if (RValue_DeepEquals(items_[i], value, DsPrecision) == 0) return i;
    }
    return -1;
}

void CDS_List::Sort(bool ascending) {
    if (count_ < 2) return;
    const int32_t direction = ascending ? 1 : -1;
    std::vector<int32_t> order(static_cast<size_t>(count_));
    for (int32_t i = 0; i < count_; ++i) order[size_t(i)] = i;
    // Only indices move while values are compared, so a comparison that raises finds items_
    // untouched. An order of {2, 0, 1} puts old entry 2 first.
    SafeSortIndices(order, [&](int32_t a, int32_t b) {
        return RValue_DeepEquals(items_[a], items_[b], DsPrecision) * direction < 0;
    });
    // Whole entries move, marks included; references are not touched.
    std::vector<RValue> sorted(static_cast<size_t>(count_));
    for (int32_t i = 0; i < count_; ++i) sorted[size_t(i)] = items_[order[size_t(i)]];
    std::memcpy(static_cast<void*>(items_), sorted.data(), sizeof(RValue) * size_t(count_));
}

void CDS_List::Shuffle() {
    if (count_ <= 0) return;
    // 64-bit because the count times 8 can pass INT32_MAX, as it does for 300000000 entries. Each
    // round draws twice even when a equals b, so 5 entries take 40 rounds and 80 draws.
    for (int64_t n = int64_t(count_) * 8; n > 0; --n) {
        const int32_t a = Random_Int(count_);
        const int32_t b = Random_Int(count_);
        const RValue t = items_[a];
        items_[a] = items_[b];
        items_[b] = t;
    }
}

void CDS_List::Clear() {
    DsMutex_Lock();
    // Saved so that a Clear re-entered during nested destruction leaves the outer one still
    // flagged.
    const bool wasClearing = clearing;
    clearing = true;
    for (int32_t i = 0; i < count_; ++i) {
        // The nesting mark is part of the entry, so it must be read before the entry is released.
        DsDestroyNested(items_[i]);
        DsReleaseEntry(&items_[i]);
    }
    count_ = 0;
    clearing = wasClearing;
    DsReleaseProxy(proxy);
    DsMutex_Unlock();
}

void CDS_List::Copy(const CDS_List* source) {
    if (source == nullptr) {
        Clear();
        return;
    }
    if (source == this) return;
    // Covers the whole capacity, not just the count, because the last loop rewrites every slot.
    // That loop also relies on both capacities being equal by then.
    for (int32_t i = 0; i < capacity_; ++i) DsReleaseEntry(&items_[i]);
    if (capacity_ != source->capacity_) {
        KV_FREE(items_);
        items_ = nullptr;
        capacity_ = 0;
        if (source->capacity_ > 0) {
            items_ = static_cast<RValue*>(KV_ALLOC(sizeof(RValue) * size_t(source->capacity_), true));
            capacity_ = source->capacity_;
        }
    }
    count_ = source->count_;
    if (source->proxy != nullptr && proxy == nullptr) DsEnsureProxy(proxy, DS_KIND_LIST, this);
    for (int32_t i = 0; i < capacity_; ++i) DsStoreValue(proxy, &items_[i], &source->items_[i]);
}

void CDS_List::MarkForGC(uint32_t* bitmap, int32_t bitCount) const {
    for (int32_t i = 0; i < count_; ++i) DsMarkValueSelf(items_[i], bitmap, bitCount);
}
