// CDS_List: the growable array of script values behind script lists and the
// lists the runtime fills for games (instance queries, JSON arrays, ...).
//
// Entries 0..count-1 are the list; the items block holds capacity entries and
// is grown with the tracked allocator's zero-filling ReAlloc, so entries never
// written read as the real 0. Appending grows the capacity by max(16,
// capacity / 8); Insert and Set grow it to count + 16, or by an eighth when
// that is more, so that a run of them stays linear. An entry may carry the
// nesting marks of ds_collect.h; the list then owns that list or map.
#pragma once

#include <cstdint>

#include "core/value.h"
#include "data/ds_collect.h"

class CDS_List {
public:
    CDS_List() = default;
    ~CDS_List();
    CDS_List(const CDS_List&) = delete;
    CDS_List& operator=(const CDS_List&) = delete;

    void Add(const RValue& value);
    // 0 <= index <= count; any other index changes nothing.
    void Insert(int32_t index, const RValue& value);
    // Raises "DS_LIST index is negative (%d)\n" for a negative index. Past the
    // end the count becomes index + 1. out (optional) receives the slot's
    // previous content.
    void Set(int32_t index, const RValue& value, RValue* out = nullptr);
    // 0 <= index < count, else nothing.
    void Replace(int32_t index, const RValue& value);
    // 0 <= index < count, else nothing; a nested container is not destroyed.
    void Delete(int32_t index);
    // The first index comparing equal, or -1.
    int32_t FindIndex(const RValue& value) const;
    RValue* GetEntry(int32_t index) { return index >= 0 && index < count_ ? &items_[index] : nullptr; }
    const RValue* GetEntry(int32_t index) const { return index >= 0 && index < count_ ? &items_[index] : nullptr; }

    int32_t Size() const { return count_; }
    bool Empty() const { return count_ == 0; }
    int32_t Capacity() const { return capacity_; }

    // Orders by RValue_DeepEquals, ascending or descending. Safe for any
    // comparison result (mixed kinds do not form a strict order) and for a
    // comparison that raises: the list is then left as it was.
    void Sort(bool ascending);
    // count * 8 swaps of two random entries.
    void Shuffle();
    // Destroys the containers that entries mark, leaves every entry undefined,
    // count 0; capacity stays. Takes "DsMutex".
    void Clear();
    // null clears. Otherwise takes the source's count, capacity and every
    // entry with its marks; the destination's nested containers are not destroyed.
    void Copy(const CDS_List* source);

    // The text form (ds_text.h): a new tracked text the caller frees; the
    // reader gives false and leaves the container unchanged for a text that
    // is not this container's record.
    char* WriteText() const;
    bool ReadText(const char* text, bool legacy);

    void MarkForGC(uint32_t* bitmap, int32_t bitCount) const;

    template <class F>
    void ForEachStored(F&& f) const {
        for (int32_t i = 0; i < count_; ++i) f(items_[i]);
    }

    uint32_t visitStamp = 0;
    DS_GCProxy* proxy = nullptr;
    bool clearing = false;

private:
    void Reserve(int32_t newCapacity);
    void ReserveOneMore();
    void Store(RValue* slot, const RValue& value) { DsStore(proxy, DS_KIND_LIST, this, slot, &value); }

    int32_t count_ = 0;
    int32_t capacity_ = 0;
    RValue* items_ = nullptr;
};
