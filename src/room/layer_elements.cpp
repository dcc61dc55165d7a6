/*
 * Links and unlinks the elements of a layer's doubly linked list, and copies legacy tile records
 * into a single allocation. The list operations keep both ends and the three counters in step with
 * the chain, which holds only while an element keeps its type and sits in one list at a time. Copy
 * writes the layout that Record reads, so the two must change together.
 */
#include "room/layer_elements.h"

#include <cstring>

namespace {

constexpr size_t kLegacyTileRecordSize = 48;

}  // namespace

void LayerElementList::Append(LayerElement* e)
{
    e->next = nullptr;
    e->prev = tail;
    if (tail) tail->next = e;
    else head = e;
    tail = e;
    ++count;
    animated += LayerElement_Animates(e->type);
    instances += e->type == kElementInstance;
}

void LayerElementList::PushFront(LayerElement* e)
{
    e->prev = nullptr;
    e->next = head;
    if (head) head->prev = e;
    else tail = e;
    head = e;
    ++count;
    animated += LayerElement_Animates(e->type);
    instances += e->type == kElementInstance;
}

void LayerElementList::InsertAfter(LayerElement* after, LayerElement* e)
{
    if (!after) {
        PushFront(e);
        return;
    }
    e->prev = after;
    e->next = after->next;
    if (after->next) after->next->prev = e;
    else tail = e;
    after->next = e;
    ++count;
    animated += LayerElement_Animates(e->type);
    instances += e->type == kElementInstance;
}

// The element must be in this list: one with null links is taken for the sole member, and head and
// tail would both become null. Its links are cleared, so a walk that unlinks must fetch the next
// element first.
void LayerElementList::Unlink(LayerElement* e)
{
    if (e->prev) e->prev->next = e->next;
    else head = e->next;
    if (e->next) e->next->prev = e->prev;
    else tail = e->prev;
    e->next = e->prev = nullptr;
    --count;
    animated -= LayerElement_Animates(e->type);
    instances -= e->type == kElementInstance;
}

// Layout: count word (padded to 8), `count` pointers, then the records.
const uint8_t* LegacyTileSource::Record(int32_t i) const
{
    const uint8_t* const* table = reinterpret_cast<const uint8_t* const*>(bytes.get() + 8);
    return table[i];
}

std::unique_ptr<LegacyTileSource> LegacyTileSource::Copy(const uint8_t* const* records, int32_t count)
{
    auto out = std::make_unique<LegacyTileSource>();
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    out->count = static_cast<int32_t>(n);
    // With 8-byte pointers, two records need 8 + 16 + 96 = 120 bytes, and record 1 starts at byte
    // 72.
    out->bytes = std::make_unique<uint8_t[]>(8 + n * sizeof(uint8_t*) + n * kLegacyTileRecordSize);
    uint8_t* base = out->bytes.get();
    const uint32_t word = static_cast<uint32_t>(n);
    std::memcpy(base, &word, 4);
    uint8_t* data = base + 8 + n * sizeof(uint8_t*);
    for (size_t i = 0; i < n; ++i) {
        uint8_t* at = data + i * kLegacyTileRecordSize;
        std::memcpy(at, records[i], kLegacyTileRecordSize);
        // The table holds absolute addresses into this same allocation, so the bytes cannot be
        // copied elsewhere without rebuilding it.
        std::memcpy(base + 8 + i * sizeof(uint8_t*), &at, sizeof at);
    }
    return out;
}
