/*
 * Keeps the current evaluation path as a growable stack of 32-bit identities, and hashes and
 * compares paths used as map keys. A view shares the stack's storage, while a copy has a block of
 * its own that SeqPath_Free releases.
 */
#include "sequence/seq_path.h"

#include <cstring>

#include "core/memory_manager.h"

namespace {

struct PathStack {
    uint32_t* items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};
PathStack s_path;

}  // namespace

void SeqPath_Push(uint32_t identity)
{
    if (s_path.count == s_path.capacity) {
        // Capacity runs 1, 2, 4, 8; the reallocation may move the block, so a view taken earlier
        // can dangle.
        const int32_t capacity = s_path.capacity == 0 ? 1 : s_path.capacity * 2;
        s_path.items = static_cast<uint32_t*>(KV_REALLOC(s_path.items, sizeof(uint32_t) * size_t(capacity)));
        s_path.capacity = capacity;
    }
    s_path.items[s_path.count++] = identity;
}

void SeqPath_Pop()
{
    if (s_path.count > 0) s_path.count -= 1;
}

int32_t SeqPath_Depth() { return s_path.count; }

SeqPathKey SeqPath_View() { return SeqPathKey{s_path.items, s_path.count}; }

SeqPathKey SeqPath_Copy()
{
    SeqPathKey copy;
    copy.count = s_path.count;
    // An empty path allocates nothing and stays a null pointer with count 0, which SeqPath_Free
    // also leaves behind.
    if (copy.count > 0) {
        copy.items = static_cast<uint32_t*>(KV_ALLOC(sizeof(uint32_t) * size_t(copy.count), false));
        std::memcpy(copy.items, s_path.items, sizeof(uint32_t) * size_t(copy.count));
    }
    return copy;
}

void SeqPath_Free(SeqPathKey* copy)
{
    if (copy == nullptr) return;
    KV_FREE(copy->items);
    copy->items = nullptr;
    copy->count = 0;
}

void SeqPath_Reset()
{
    KV_FREE(s_path.items);
    s_path = PathStack{};
}

uint32_t SeqPathMap_Hash(const SeqPathKey& key)
{
    uint32_t h = 0;
    for (int32_t i = 0; i < key.count; ++i) {
        const uint32_t e = key.items[i];
        // The shift depends on the position, so order affects the hash: at i = 0, s is 7 and e = 1
        // contributes 1 << 24.
        const uint32_t s = uint32_t(i + 7) % 32u;
        // s and 31 - s both lie in 0..31: neither shift reaches the word size.
        h ^= (e << (31u - s)) | (e >> s);
    }
    return h;
}

bool SeqPathMap_KeyEquals(const SeqPathKey& a, const SeqPathKey& b)
{
    if (a.count != b.count) return false;
    // Empty keys can hold null items, so they are settled before memcmp.
    if (a.count == 0) return true;
    return std::memcmp(a.items, b.items, sizeof(uint32_t) * size_t(a.count)) == 0;
}
