// The records of the six containers (ds_text.h). Each reader checks the tag
// and the header's counts against the bytes that remain before it touches
// the container, so a refused text leaves the container as it was.
#include <vector>

#include "core/memory_manager.h"
#include "core/stream.h"
#include "data/ds_grid.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_stack_queue.h"
#include "data/ds_text.h"

namespace {

// These numbers are part of the saved text. DsText_Generation accepts tags from number * 100 + 1
// to number * 100 + 3, so renumbering a container would make its existing texts fail to open.
constexpr int32_t kStackNumber = 1;
constexpr int32_t kQueueNumber = 2;
constexpr int32_t kListNumber = 3;
constexpr int32_t kMapNumber = 4;
constexpr int32_t kPriorityNumber = 5;
constexpr int32_t kGridNumber = 6;

// Each value of a record takes at least its 4-byte kind.
constexpr int64_t kMinValueBytes = 4;

int32_t CurrentTag(int32_t number) { return number * 100 + 3; }

// The opened text's generation for that container, or -1 for a text that
// is not one of its records.
int32_t OpenRecord(const char* text, CStream* stream, int32_t number, bool legacy) {
    int32_t tag = 0;
    if (!DsText_Open(text, stream, &tag)) return -1;
    // The legacy flag changes the generation but not the test of the tag: with number 3, tag 302
    // gives the legacy generation when the flag is set, while tag 402 gives -1 either way.
    return DsText_Generation(tag, number, legacy);
}

// One value read into a scratch value the store then copies from.
class ValueReader {
public:
    ValueReader(CStream* stream, int32_t generation) : stream_(stream), generation_(generation) {}
    // False when the rest of the record cannot be read.
    bool Next() { return DsReadValue(&value_.v, stream_, generation_); }
    // Refers to the scratch value itself. The next Next() releases it before reading, so a caller
    // must store the value before it reads another.
    const RValue& Value() const { return value_.v; }

private:
    CStream* stream_;
    int32_t generation_;
    OwnedUndefined value_;
};

}  // namespace

// ---- stack ----------------------------------------------------------------------

char* CDS_Stack::WriteText() const {
    CStream stream;
    stream.WriteInteger(CurrentTag(kStackNumber));
    stream.WriteInteger(count_);
    for (int32_t i = 0; i < count_; ++i) DsWriteValue(&stream, items_[i]);
    return DsText_Finish(stream);
}

bool CDS_Stack::ReadText(const char* text, bool legacy) {
    CStream stream;
    const int32_t generation = OpenRecord(text, &stream, kStackNumber, legacy);
    if (generation < 0) return false;
    const int32_t count = stream.ReadInteger();
    // The division rounds down: with 14 bytes left, 14 / 4 allows 3 values and a count of 4 is
    // refused, as is a negative one. This must come before Clear, which discards the present
    // contents.
    if (!DsText_CanHold(stream, count, kMinValueBytes)) return false;
    Clear();
    ValueReader reader(&stream, generation);
    for (int32_t i = 0; i < count; ++i) {
        // The stack is already cleared here, so a value that cannot be read leaves the ones pushed
        // before it in place.
        if (!reader.Next()) return false;
        Push(reader.Value());
    }
    return true;
}

// ---- queue ----------------------------------------------------------------------

char* CDS_Queue::WriteText() const {
    CStream stream;
    stream.WriteInteger(CurrentTag(kQueueNumber));
    stream.WriteInteger(tail_);
    stream.WriteInteger(head_);
    stream.WriteInteger(capacity_);
    // Slots outside head and tail are written as well, so both indexes still point at the same
    // slots when the text is read back.
    for (int32_t i = 0; i < capacity_; ++i) DsWriteValue(&stream, items_[i]);
    return DsText_Finish(stream);
}

bool CDS_Queue::ReadText(const char* text, bool legacy) {
    CStream stream;
    const int32_t generation = OpenRecord(text, &stream, kQueueNumber, legacy);
    if (generation < 0) return false;
    const int32_t tail = stream.ReadInteger();
    const int32_t head = stream.ReadInteger();
    const int32_t slots = stream.ReadInteger();
    // Head and tail must lie inside the slots, or the queue would read
    // outside its array.
    if (head < 0 || head > tail || tail > slots) return false;
    if (!DsText_CanHold(stream, slots, kMinValueBytes)) return false;
    Clear();
    if (slots > 0) {
        items_ = static_cast<RValue*>(KV_REALLOC(items_, sizeof(RValue) * size_t(slots)));
        // Gives the slots a valid value, a real 0, before DsStore is handed them as destinations.
        // If a value cannot be read, the slots from there on keep these zeros, while head_ and
        // tail_ are already set.
        for (int32_t i = 0; i < slots; ++i) {
            items_[i].i64 = 0;
            items_[i].flags = 0;
            items_[i].kind = VALUE_REAL;
        }
    }
    capacity_ = slots;
    tail_ = tail;
    head_ = head;
    ValueReader reader(&stream, generation);
    for (int32_t i = 0; i < slots; ++i) {
        if (!reader.Next()) return false;
        DsStore(proxy, DS_KIND_QUEUE, this, &items_[i], &reader.Value());
    }
    return true;
}

// ---- list -----------------------------------------------------------------------

char* CDS_List::WriteText() const {
    CStream stream;
    stream.WriteInteger(CurrentTag(kListNumber));
    stream.WriteInteger(count_);
    for (int32_t i = 0; i < count_; ++i) DsWriteValue(&stream, items_[i]);
    return DsText_Finish(stream);
}

bool CDS_List::ReadText(const char* text, bool legacy) {
    CStream stream;
    const int32_t generation = OpenRecord(text, &stream, kListNumber, legacy);
    if (generation < 0) return false;
    const int32_t count = stream.ReadInteger();
    if (!DsText_CanHold(stream, count, kMinValueBytes)) return false;
    Clear();
    // Makes room once for the whole list. The count has passed the test against the bytes left, so
    // a short text cannot ask for a huge block.
    if (count > capacity_) Reserve(count);
    ValueReader reader(&stream, generation);
    for (int32_t i = 0; i < count; ++i) {
        if (!reader.Next()) return false;
        Add(reader.Value());
    }
    return true;
}

// ---- map ------------------------------------------------------------------------

char* CDS_Map::WriteText() const {
    CStream stream;
    stream.WriteInteger(CurrentTag(kMapNumber));
    stream.WriteInteger(count_);
    ForEachEntry([&](const DsMapEntry& entry) {
        DsWriteValue(&stream, entry.key);
        DsWriteValue(&stream, entry.value);
    });
    return DsText_Finish(stream);
}

bool CDS_Map::ReadText(const char* text) {
    // Runs ahead of the checks, so a null, empty or wrongly tagged text leaves the map empty.
    Clear();
    if (text == nullptr || text[0] == 0 || text[1] == 0) return false;
    // A hexadecimal record has a digit as its second character, so a colon there tells the older
    // text form apart before anything is decoded.
    if (text[1] == ':') return DsText_ReadLegacyMap(this, text);
    CStream stream;
    const int32_t generation = OpenRecord(text, &stream, kMapNumber, false);
    if (generation < 0) return false;
    const int32_t count = stream.ReadInteger();
    // An entry is two values, so at least 8 bytes: with 20 bytes left, 2 entries fit and a count
    // of 3 is refused.
    if (!DsText_CanHold(stream, count, 2 * kMinValueBytes)) return false;
    // Both readers advance the same stream, so the key has to be read first. They need separate
    // scratch values because the key must survive while its value is read.
    ValueReader key(&stream, generation);
    ValueReader value(&stream, generation);
    for (int32_t i = 0; i < count; ++i) {
        if (!key.Next() || !value.Next()) return false;
        Add(key.Value(), value.Value());
    }
    return true;
}

// ---- priority queue ---------------------------------------------------------------

char* CDS_Priority::WriteText() const {
    CStream stream;
    stream.WriteInteger(CurrentTag(kPriorityNumber));
    stream.WriteInteger(count_);
    for (int32_t i = 0; i < count_; ++i) DsWriteValue(&stream, priorities_[i]);
    for (int32_t i = 0; i < count_; ++i) DsWriteValue(&stream, values_[i]);
    return DsText_Finish(stream);
}

bool CDS_Priority::ReadText(const char* text, bool legacy) {
    CStream stream;
    const int32_t generation = OpenRecord(text, &stream, kPriorityNumber, legacy);
    if (generation < 0) return false;
    const int32_t count = stream.ReadInteger();
    if (!DsText_CanHold(stream, count, 2 * kMinValueBytes)) return false;
    Clear();
    // The priorities come first; they wait here until their values follow.
    std::vector<RValue> priorities(size_t(count), RValue{{0.0}, 0, VALUE_UNDEFINED});
    // Releases the priorities on the early returns below as well as at the end. It is declared
    // after the vector, so it is destroyed first, while the elements still exist. The undefined
    // fill gives elements not yet read a valid state for ReleaseValue.
    struct Release {
        std::vector<RValue>& values;
        ~Release() {
            for (RValue& v : values) ReleaseValue(&v);
        }
    } release{priorities};
    for (int32_t i = 0; i < count; ++i) {
        if (!DsReadValue(&priorities[size_t(i)], &stream, generation)) return false;
    }
    ValueReader reader(&stream, generation);
    for (int32_t i = 0; i < count; ++i) {
        if (!reader.Next()) return false;
        Add(reader.Value(), priorities[size_t(i)]);
    }
    return true;
}

// ---- grid -------------------------------------------------------------------------

char* CDS_Grid::WriteText() const {
    CStream stream;
    stream.WriteInteger(CurrentTag(kGridNumber));
    stream.WriteInteger(width_);
    stream.WriteInteger(height_);
    if (CellCount() > 0) {
        // Column by column: a grid 2 wide and 3 high goes out as (0,0), (0,1), (0,2), (1,0),
        // (1,1), (1,2). ReadText must walk the cells in the same order.
        for (int32_t x = 0; x < width_; ++x) {
            for (int32_t y = 0; y < height_; ++y) DsWriteValue(&stream, *Cell(x, y));
        }
    }
    return DsText_Finish(stream);
}

bool CDS_Grid::ReadText(const char* text, bool legacy) {
    CStream stream;
    const int32_t generation = OpenRecord(text, &stream, kGridNumber, legacy);
    if (generation < 0) return false;
    const int32_t width = stream.ReadInteger();
    const int32_t height = stream.ReadInteger();
    // The product is formed in 64 bits, since 70000 * 70000 is 4900000000 and does not fit in 32.
    // Testing the signs first keeps two negative sizes from giving a positive product.
    const int64_t cells = width > 0 && height > 0 ? int64_t(width) * height : 0;
    if (cells > kDsGridMaxCells || !DsText_CanHold(stream, cells, kMinValueBytes)) return false;
    // Changes the grid, so it follows the limit checks. There is no Clear here: if a value cannot
    // be read, the cells not yet reached keep what they held before the loop.
    if (!SetSize(width, height)) return false;
    DsReleaseProxy(proxy);
    if (cells == 0) return true;
    ValueReader reader(&stream, generation);
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            if (!reader.Next()) return false;
            DsStore(proxy, DS_KIND_GRID, this, Cell(x, y), &reader.Value());
        }
    }
    return true;
}
