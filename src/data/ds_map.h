// CDS_Map: the key/value container behind script maps and the maps the
// runtime hands to games (asynchronous events, information maps, JSON).
//
// A fixed-size chained hash table: 256 buckets unless a size is given, never
// grown or rehashed; each insertion appends to the tail of its bucket's chain.
// A key's hash is a CRC-32 of its payload (numbers of every kind as the double
// they convert to, strings by their text), so the int32 1, the real 1.0 and
// true are one key; equality is RValue_DeepEquals with the data-structure
// precision. Iteration follows bucket order, then chain order. Each node holds
// its entry inline: one allocation per insertion, none per lookup.
//
// Most maps hold a handful of entries (event maps, decoded JSON objects), so
// the bucket table is only made once a map outgrows kDsMapSparseLimit
// entries. Until then the nodes form one chain kept in the order the buckets
// would give them (bucket index, then insertion), so iteration, lookups and
// every key walk see exactly what the table would show.
#pragma once

#include <cstdint>

#include "core/value.h"
#include "data/ds_collect.h"

struct DsMapEntry {
    RValue key;
    RValue value;  // may carry the nesting marks
};

struct DsMapNode {
    DsMapNode* prev;
    DsMapNode* next;
    uint32_t hash;
    DsMapEntry entry;
};

struct DsMapBucket {
    DsMapNode* first;
    DsMapNode* last;
};

inline constexpr int32_t kDsMapDefaultBuckets = 256;
inline constexpr int32_t kDsMapSparseLimit = 16;
inline constexpr int32_t kDsMapMaxBuckets = 1 << 24;

// The key hash; raises the conversion error for null and iterator keys.
uint32_t DsKeyHash(const RValue& key);

class CDS_Map {
public:
    CDS_Map();
    // Below 1: the default 256; above kDsMapMaxBuckets: that many.
    explicit CDS_Map(int32_t bucketCount);
    ~CDS_Map();
    CDS_Map(const CDS_Map&) = delete;
    CDS_Map& operator=(const CDS_Map&) = delete;

    DsMapEntry* Find(const RValue& key) const;
    bool Exists(const RValue& key) const { return Find(key) != nullptr; }
    // False (map unchanged) when the key is present.
    bool Add(const RValue& key, const RValue& value);
    // Raises "Illegal key type for ds_map" for keys that cannot be stored by
    // ds_map_set. out (optional) receives the old value, or the new one when
    // the key was absent.
    void Set(const RValue& key, const RValue& value, RValue* out = nullptr);
    // True when the key existed and its value was replaced; false when added.
    bool Replace(const RValue& key, const RValue& value);
    // A nested container the value marks is not destroyed.
    void Delete(const RValue& key);

    int32_t Size() const { return count_; }
    bool Empty() const { return count_ == 0; }
    int32_t BucketCount() const { return mask_ + 1; }

    // Keys in iteration order; null past either end or for a key not present.
    const RValue* First() const;
    const RValue* Last() const;
    const RValue* Next(const RValue& key) const;
    const RValue* Previous(const RValue& key) const;

    // Destroys the containers that values mark, releases everything, keeps
    // the buckets. Takes "DsMutex".
    void Clear();
    // Clear, then the bucket table goes.
    void Destroy();
    // Replaces the entries with copies of the source's (no duplicate check;
    // the destination's nested containers are not destroyed).
    void Copy(const CDS_Map& source);

    // The text form (ds_text.h). The map is cleared first whatever the text;
    // false for a text that is not a map record.
    char* WriteText() const;
    bool ReadText(const char* text);

    // The root pass: MarkSelf on every key's and value's object.
    void MarkForGC(uint32_t* bitmap, int32_t bitCount) const;

    template <class F>
    void ForEachEntry(F&& f) const {
        if (buckets_ == nullptr) {
            for (DsMapNode* n = sparseFirst_; n != nullptr; n = n->next) f(n->entry);
            return;
        }
        for (int32_t b = 0; b <= mask_; ++b) {
            for (DsMapNode* n = buckets_[b].first; n != nullptr; n = n->next) f(n->entry);
        }
    }

    // Appends without a duplicate check (the legacy text reader and Copy).
    void AppendUnchecked(const RValue& key, const RValue& value);

    // Adds under a string key a string when text is given, else the real.
    bool AddString(const char* key, double real, const char* text);

    uint32_t visitStamp = 0;
    DS_GCProxy* proxy = nullptr;
    bool clearing = false;  // set while Clear runs, so nested destruction skips it

private:
    void Init(int32_t bucketCount);
    void Append(uint32_t hash, const RValue& key, const RValue& value);
    void LinkSparse(DsMapNode* node);
    bool MakeBuckets();
    void FreeAllNodes(bool destroyNested);
    DsMapNode* FindNode(const RValue& key, uint32_t hash) const;
    DsMapNode* FirstEqualNode(const RValue& key) const;
    DsMapNode* NodeAfter(const DsMapNode* n) const;
    DsMapNode* NodeBefore(const DsMapNode* n) const;
    uint32_t BucketOf(uint32_t hash) const { return hash & uint32_t(mask_); }

    // Null while the map is sparse (the chain below holds every node).
    DsMapBucket* buckets_ = nullptr;
    DsMapNode* sparseFirst_ = nullptr;
    DsMapNode* sparseLast_ = nullptr;
    int32_t mask_ = 0;
    int32_t count_ = 0;
    bool destroyed_ = false;
};
