// CHashMap: open addressing with Robin Hood probing.
//
// One flat array of entries {value, key, hash}; capacity a power of two. The
// stored hash is the policy's hash with the top bit cleared, and 0 marks an
// empty entry, so a computed hash of 0 is stored and searched as
// kZeroHashSubstitute instead (text hashes can be 0: MurmurHash3 of "" is).
// An entry is live when its hash, read as a signed 32-bit number, is above 0.
//
// Probe distance of a live entry at i: (i + capacity - (hash AND mask)) AND
// mask. Insertion carries the new triple forward and swaps it with any
// resident that sits closer to its home than the carried one; an equal key
// can only be met before the first swap, at equal distance, and is replaced.
// A search stops at an empty entry or at a resident closer to home than the
// distance searched. Removal shifts the rest of the run back by one until an
// empty entry or an entry at its home index. Growth doubles the capacity when
// the count passes threshold = int(capacity x 0.6) (single precision), before
// the new entry is counted; growth and shrinking reinsert live entries in old
// index order.
//
// Policy: `Hash(key)` (32-bit, top bit may be set), `Equals(a, b)`, and
// `kInitialCapacity`. Keys and values are plain words (ints, pointers).
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "core/hash.h"
#include "core/memory_manager.h"

struct RValue;
class QvObjectBase;

template <class K, class V, class Policy>
class CHashMap {
    static_assert(std::is_trivially_copyable_v<K> && std::is_trivially_copyable_v<V>);

public:
    struct Entry {
        V value;
        K key;
        uint32_t hash;
    };

    static constexpr uint32_t kZeroHashSubstitute = 1;

    explicit CHashMap(int32_t capacity = Policy::kInitialCapacity) { AllocEntries(capacity); }
    ~CHashMap() { MemoryManager::Free(entries_); }
    CHashMap(const CHashMap&) = delete;
    CHashMap& operator=(const CHashMap&) = delete;

    int32_t Capacity() const { return capacity_; }
    int32_t Count() const { return count_; }
    int32_t Threshold() const { return threshold_; }

    // The stored form of a key's hash: top bit clear, never 0.
    static uint32_t HashOf(const K& key) {
        const uint32_t h = Policy::Hash(key) & 0x7FFFFFFFu;
        return h != 0 ? h : kZeroHashSubstitute;
    }

    // Adds, or replaces the value of an equal key (count unchanged).
    void Insert(const K& key, const V& value) { InsertHashed(key, value, HashOf(key)); }
    void InsertHashed(const K& key, const V& value, uint32_t h) {
        if (InsertGrows()) Rebuild(capacity_ * 2);
        InsertHashedInPlace(key, value, h);
    }
    // Whether the next insert grows the map first.
    bool InsertGrows() const { return count_ > threshold_; }
    // InsertHashed when InsertGrows() is false: the same entries, no growth
    // to call.
    void InsertHashedInPlace(const K& key, const V& value, uint32_t h) {
        ++count_;
        Place(Entry{value, key, h});
    }

    // Puts an entry straight at index `at` of a map that has no live entry
    // there: for a caller that knows where inserting the same keys in the
    // same order into an empty map of this capacity puts each of them.
    void PlaceAt(int32_t at, const K& key, const V& value, uint32_t h) {
        entries_[at & mask_] = Entry{value, key, h};
        ++count_;
    }

    Entry* Find(const K& key) const { return FindHashed(key, HashOf(key)); }
    // Find and Insert for a key whose stored hash (HashOf) the caller has:
    // a find that may be followed by an insert hashes the key once.
    Entry* FindHashed(const K& key, uint32_t h) const {
        int32_t i = static_cast<int32_t>(h) & mask_;
        for (int32_t n = 0;; ++n) {
            Entry& e = entries_[i];
            if (!IsLive(e.hash)) return nullptr;
            if (e.hash == h && Policy::Equals(e.key, key)) return &e;
            if (ProbeDistance(i) < n) return nullptr;
            i = (i + 1) & mask_;
        }
    }
    // Find, first trying the entry at *hint (where the key was found before:
    // entries stay put until the map grows, shrinks or loses a key before
    // them); *hint is set to where the key is found.
    Entry* FindHinted(const K& key, int32_t* hint) const {
        if (Entry* e = EntryAt(key, *hint)) return e;
        Entry* found = Find(key);
        if (found != nullptr) *hint = static_cast<int32_t>(found - entries_);
        return found;
    }
    // The entry at index `at` when it holds key (no search), else null. With
    // Find for a miss, the form for callers that keep the index themselves.
    // (An index past the end is folded into range: the key test decides.)
    Entry* EntryAt(const K& key, int32_t at) const {
        Entry& e = EntryAtIndex(at);
        return IsLive(e.hash) && Policy::Equals(e.key, key) ? &e : nullptr;
    }
    // The entry at index `at` folded into range, live or not. An entry that
    // is not live is all zero (key, value and hash), so a caller whose live
    // values are never zero may test the key and take the value alone.
    Entry& EntryAtIndex(int32_t at) const { return entries_[at & mask_]; }
    int32_t IndexOf(const Entry* e) const { return static_cast<int32_t>(e - entries_); }
    // The entry array (Capacity() entries), for a caller that prefetches it.
    const Entry* EntryData() const { return entries_; }
    bool Contains(const K& key) const { return Find(key) != nullptr; }

    // False when the key is absent (nothing changes).
    bool Remove(const K& key) {
        Entry* found = Find(key);
        if (found == nullptr) return false;
        int32_t i = static_cast<int32_t>(found - entries_);
        int32_t j = (i + 1) & mask_;
        while (IsLive(entries_[j].hash) && ProbeDistance(j) != 0) {
            entries_[i] = entries_[j];
            i = j;
            j = (j + 1) & mask_;
        }
        entries_[i] = Entry{};
        --count_;
        return true;
    }

    // Empties the map in place, keeping its capacity: a map filled again the
    // same way lays out its entries as a new one would.
    void Clear() {
        for (int32_t i = 0; i < capacity_; ++i) entries_[i] = Entry{};
        count_ = 0;
    }

    // Empties the map as Clear does, handing each live value to f in index
    // order on the way (one walk instead of Iterate and Clear).
    // The walk ends at the last live entry: the rest are empty already.
    template <class F>
    void Drain(F&& f) {
        for (int32_t i = 0; i < capacity_ && count_ > 0; ++i) {
            if (!IsLive(entries_[i].hash)) continue;
            const V value = entries_[i].value;
            entries_[i] = Entry{};
            --count_;
            f(value);
        }
        count_ = 0;
    }

    // Drain for a callback that leaves the map alone (it neither reads nor
    // changes it): the same values in the same order and the same emptied
    // map, but the walk keeps its bounds in registers, tests four entries a
    // turn (an empty one costs a compare and a branch) and ends at the last
    // live entry.
    template <class F>
    [[gnu::always_inline]] void DrainLive(F&& f) {
        Entry* const entries = entries_;
        const int32_t capacity = capacity_;  // a power of two, at least 4
        int32_t left = count_;
        count_ = 0;
        // True once the last live entry is taken.
        auto take = [&](Entry& e) {
            const V value = e.value;
            e = Entry{};
            f(value);
            return --left == 0;
        };
        if (left == 0) return;
        // take() ends the walk at the last live entry.
        for (int32_t base = 0; base < capacity; base += 4) {
            Entry* const group = entries + base;
            if (IsLive(group[0].hash) && take(group[0])) return;
            if (IsLive(group[1].hash) && take(group[1])) return;
            if (IsLive(group[2].hash) && take(group[2])) return;
            if (IsLive(group[3].hash) && take(group[3])) return;
        }
    }

    // Index-order walk: start with *cursor = -1; false once past the end.
    // Removing during a walk may move a later entry behind the cursor.
    bool Iterate(int32_t* cursor, K* key, V* value) const {
        for (int32_t i = *cursor + 1; i < capacity_; ++i) {
            if (IsLive(entries_[i].hash)) {
                *cursor = i;
                if (key != nullptr) *key = entries_[i].key;
                if (value != nullptr) *value = entries_[i].value;
                return true;
            }
        }
        *cursor = capacity_;
        return false;
    }

    // Rebuilds the entries at the given capacity (a power of two), even the
    // current one.
    void Rebuild(int32_t capacity) {
        Entry* old = entries_;
        const int32_t oldCapacity = capacity_;
        AllocEntries(capacity);
        for (int32_t i = 0; i < oldCapacity; ++i) {
            if (IsLive(old[i].hash)) {
                ++count_;
                Place(old[i]);
            }
        }
        MemoryManager::Free(old);
    }

    static int32_t ThresholdFor(int32_t capacity) {
        return static_cast<int32_t>(static_cast<float>(capacity) * 0.6f);
    }

private:
    static bool IsLive(uint32_t hash) { return static_cast<int32_t>(hash) > 0; }

    int32_t ProbeDistance(int32_t i) const {
        return (i + capacity_ - (static_cast<int32_t>(entries_[i].hash) & mask_)) & mask_;
    }

    // Capacities below 4 could leave no empty entry to end a search.
    void AllocEntries(int32_t capacity) {
        int32_t n = 4;
        while (n < capacity) n <<= 1;
        capacity_ = n;
        mask_ = n - 1;
        count_ = 0;
        threshold_ = ThresholdFor(n);
        entries_ = static_cast<Entry*>(KV_ALLOC(sizeof(Entry) * static_cast<size_t>(n), true));
    }

    // Robin Hood placement of an already counted entry.
    void Place(Entry carried) {
        int32_t i = static_cast<int32_t>(carried.hash) & mask_;
        int32_t dist = 0;
        for (;;) {
            Entry& e = entries_[i];
            if (!IsLive(e.hash)) {
                e = carried;
                return;
            }
            const int32_t d = ProbeDistance(i);
            if (d < dist) {
                std::swap(carried, e);
                dist = d;
            } else if (d == dist && e.hash == carried.hash && Policy::Equals(e.key, carried.key)) {
                e = carried;
                --count_;
                return;
            }
            i = (i + 1) & mask_;
            ++dist;
        }
    }

    int32_t capacity_ = 0;
    int32_t count_ = 0;
    int32_t mask_ = 0;
    int32_t threshold_ = 0;
    Entry* entries_ = nullptr;
};

// An object's named members: member id -> its 16-byte member value block.
struct PropertyMapPolicy {
    static constexpr int32_t kInitialCapacity = 8;
    static uint32_t Hash(int32_t id) { return Hash_IntKey(id); }
    static bool Equals(int32_t a, int32_t b) { return Hash_IntEquals(a, b); }
};
using PropertyMap = CHashMap<int32_t, RValue*, PropertyMapPolicy>;

// The objects a container keeps alive (value = key).
struct ObjectSetPolicy {
    static constexpr int32_t kInitialCapacity = 8;
    static uint32_t Hash(const QvObjectBase* object) { return Hash_PointerKey(object); }
    static bool Equals(const QvObjectBase* a, const QvObjectBase* b) { return Hash_PointerEquals(a, b); }
};
using ObjectSet = CHashMap<QvObjectBase*, QvObjectBase*, ObjectSetPolicy>;

// One per collector generation (value = key).
struct RememberedSetPolicy : ObjectSetPolicy {
    static constexpr int32_t kInitialCapacity = 16;
};
using RememberedSet = CHashMap<QvObjectBase*, QvObjectBase*, RememberedSetPolicy>;

// After a removal from a container's set: when under a quarter full, rebuild
// at the smallest power of two (at least 8) holding count x 5/3.
void ObjectSet_Shrink(ObjectSet* set);
// By the collector: a set above 16 entries that is under 1/16 full is rebuilt
// at the smallest power of two (at least 16) holding count x 5/3.
void RememberedSet_Shrink(RememberedSet* set);
