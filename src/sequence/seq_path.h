// Evaluation paths: the chain of object identities from a played sequence
// down to one key (sequence, track, sub-tracks, keyframe, key, nested
// sequence, ...). The evaluation keeps the current path on a global stack; the
// per-instance maps are keyed by owned copies of it.
#pragma once

#include <cstdint>

#include "core/hash_map.h"

// An owned copy of a path (or a borrowed view of one, for lookups).
struct SeqPathKey {
    uint32_t* items = nullptr;
    int32_t count = 0;
};

// The global path: push and pop one identity (the count never goes below 0).
void SeqPath_Push(uint32_t identity);
void SeqPath_Pop();
int32_t SeqPath_Depth();
// A new owned copy of the current path.
SeqPathKey SeqPath_Copy();
// The current path itself, borrowed: valid until the next push or pop.
SeqPathKey SeqPath_View();
void SeqPath_Free(SeqPathKey* copy);
// Empties the stack and gives its storage back (shutdown, tests).
void SeqPath_Reset();

// Pushes on construction and pops on destruction, so that the path is put
// back on every way out, a script exception from an event included.
class SeqPathScope {
public:
    explicit SeqPathScope(uint32_t identity) { SeqPath_Push(identity); }
    ~SeqPathScope() { SeqPath_Pop(); }
    SeqPathScope(const SeqPathScope&) = delete;
    SeqPathScope& operator=(const SeqPathScope&) = delete;
};

// Rotating exclusive-or of the elements: element e at position i, with
// s = (i + 7) mod 32, contributes (e << (31 - s)) | (e >> s).
uint32_t SeqPathMap_Hash(const SeqPathKey& key);
// Same length and the same elements.
bool SeqPathMap_KeyEquals(const SeqPathKey& a, const SeqPathKey& b);

struct SeqPathMapPolicy {
    static constexpr int32_t kInitialCapacity = 8;
    static uint32_t Hash(const SeqPathKey& key) { return SeqPathMap_Hash(key); }
    static bool Equals(const SeqPathKey& a, const SeqPathKey& b) { return SeqPathMap_KeyEquals(a, b); }
};

template <class V>
using SeqPathMap = CHashMap<SeqPathKey, V, SeqPathMapPolicy>;

// The entry whose key equals the path element by element, or null.
template <class V>
typename SeqPathMap<V>::Entry* SeqPathMap_Find(const SeqPathMap<V>& map, const SeqPathKey& path)
{
    return map.Find(path);
}

// Inserts the path with the value, the map taking ownership of the copy; when
// the path is present its value is replaced and the copy freed.
template <class V>
void SeqPathMap_Insert(SeqPathMap<V>* map, SeqPathKey* copy, const V& value)
{
    if (auto* e = map->Find(*copy)) {
        e->value = value;
        SeqPath_Free(copy);
        return;
    }
    map->Insert(*copy, value);
    *copy = SeqPathKey{};
}

// Removes the path's entry and frees the key the map owned; false when absent.
template <class V>
bool SeqPathMap_Remove(SeqPathMap<V>* map, const SeqPathKey& path)
{
    auto* e = map->Find(path);
    if (e == nullptr) return false;
    SeqPathKey owned = e->key;
    map->Remove(path);
    SeqPath_Free(&owned);
    return true;
}

// Calls fn(value&) for every entry in slot order; fn may change the value but
// not add or remove entries.
template <class V, class Fn>
void SeqPathMap_ForEach(SeqPathMap<V>* map, Fn fn)
{
    int32_t cursor = -1;
    SeqPathKey key;
    while (map->Iterate(&cursor, &key, nullptr)) fn(map->Find(key)->value);
}

// Frees every owned key and empties the map (capacity kept).
template <class V>
void SeqPathMap_FreeKeys(SeqPathMap<V>* map)
{
    int32_t cursor = -1;
    SeqPathKey key;
    while (map->Iterate(&cursor, &key, nullptr)) SeqPath_Free(&key);
    map->Clear();
}
