/*
 * Holds the paths in one vector whose position is the path's index, so slots are appended or
 * emptied but not erased singly. PATH_Load fills it from the file image, checking counts and
 * offsets before reading through them. Path_Add and Path_Duplicate append, while Path_Delete only
 * empties. Lookups by index treat a position outside the vector and an emptied slot alike.
 * s_capacity follows the planned allocation and has to change together with the vector.
 */
#include "physics/path_table.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "game/data_file.h"
#include "vm/runtime_error.h"

namespace {

struct PathSlot {
    std::unique_ptr<CPath> path;
    std::string name;
};

std::vector<PathSlot> s_slots;
size_t s_capacity = 0;

constexpr size_t kRecordHeader = 20;
constexpr size_t kPointSize = 12;

bool Used(int32_t index) { return index >= 0 && size_t(index) < s_slots.size() && s_slots[size_t(index)].path; }

std::string NewPathName(int32_t index)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "__newpath%d", index);
    return buffer;
}

}  // namespace

void Path_InitTable() { Path_Clear(); }

void Path_Clear()
{
    s_slots.clear();
    s_slots.shrink_to_fit();
    s_capacity = 0;
}

void Path_FreeAll() { Path_Clear(); }

// Empties the table first, so earlier indices and pointers end here even when loading fails. A
// failure partway keeps the slots read before it.
bool PATH_Load(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error)
{
    Path_Clear();
    const DataImage file{image, imageSize};
    if (!file.Has(data, size) || size < 4) return DataFile_Fail(error, "PATH", data, "count missing");
    const uint32_t count = ReadLE32(image + data);
    // Dividing keeps a huge count from overflowing a product: a 12-byte chunk allows (12 - 4) / 4
    // = 2 offsets.
    if (count > (size - 4) / 4) return DataFile_Fail(error, "PATH", data, "count exceeds the chunk");
    s_slots.resize(count);
    s_capacity = count;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t slot = data + 4 + 4 * size_t(i);
        const uint32_t record = ReadLE32(image + slot);
        // A zero offset still takes up an index, with an empty slot, so later paths keep their
        // chunk positions.
        if (record == 0) continue;
        if (!file.Has(record, kRecordHeader)) return DataFile_Fail(error, "PATH", slot, "path record outside the file");
        const uint32_t nameAt = ReadLE32(image + record);
        const int32_t kind = int32_t(ReadLE32(image + record + 4));
        const bool closed = ReadLE32(image + record + 8) != 0;
        const int32_t precision = int32_t(ReadLE32(image + record + 12));
        const uint32_t points = ReadLE32(image + record + 16);
        // The header check above keeps the subtraction from wrapping. In a 100-byte image, a
        // record at 20 allows (100 - 20 - 20) / 12 = 5 points.
        if (points > (imageSize - record - kRecordHeader) / kPointSize) {
            return DataFile_Fail(error, "PATH", record + 16, "point count exceeds the file");
        }
        const char* name = nullptr;
        if (nameAt != 0 && !(name = file.TextAt(nameAt)))
            return DataFile_Fail(error, "PATH", record, "path name outside the file");
        std::vector<PathControlPoint> read(points);
        for (uint32_t p = 0; p < points; ++p) {
            const uint8_t* at = image + record + kRecordHeader + kPointSize * size_t(p);
            read[p] = {ReadLEFloat(at), ReadLEFloat(at + 4), ReadLEFloat(at + 8)};
        }
        auto path = std::make_unique<CPath>();
        path->LoadFromChunk(kind, closed, precision, read.data(), int32_t(points));
        s_slots[i].path = std::move(path);
        s_slots[i].name = name ? name : "";  // a record without a name offset gets the empty name
    }
    return true;
}

int32_t Path_Add()
{
    const size_t length = s_slots.size() + 1;
    if (length > INT32_MAX) return -1;
    if (length > s_capacity) {
        // Grows by half, or to 11 above the current size when half is too little: an empty table
        // reserves 11, and the twelfth path raises that to 11 + 5 = 16.
        size_t grown = s_capacity + s_capacity / 2;
        if (grown < length) grown = s_slots.size() + 11;
        s_capacity = grown;
        s_slots.reserve(s_capacity);
    }
    const int32_t index = int32_t(s_slots.size());
    s_slots.push_back({std::make_unique<CPath>(), NewPathName(index)});
    return index;
}

int32_t Path_Duplicate(int32_t index)
{
    if (!Used(index) || s_slots.size() >= INT32_MAX) return -1;
    const int32_t added = int32_t(s_slots.size());
    auto copy = std::make_unique<CPath>();
    copy->Assign(s_slots[size_t(index)].path.get());
    s_slots.push_back({std::move(copy), NewPathName(added)});
    // Drops the spare room from the count, so the next Path_Add applies its growth rule again.
    s_capacity = s_slots.size();
    s_slots.shrink_to_fit();
    return added;
}

// Copies the path but not its name; the target may be an emptied slot, the source may not.
bool Path_Assign(int32_t target, int32_t source)
{
    if (!Used(source) || target < 0 || size_t(target) >= s_slots.size()) return false;
    if (target == source) {
        RaiseRuntimeError("ERROR: Can not assign a path to itself!");
        return false;
    }
    PathSlot& slot = s_slots[size_t(target)];
    // A deleted slot gets a path again, with the empty name.
    if (!slot.path) slot.path = std::make_unique<CPath>();
    slot.path->Assign(s_slots[size_t(source)].path.get());
    return true;
}

bool Path_Delete(int32_t index)
{
    if (!Used(index)) return false;
    s_slots[size_t(index)].path.reset();
    s_slots[size_t(index)].name.clear();
    return true;
}

CPath* Path_Data(int32_t index)
{
    if (index < 0 || size_t(index) >= s_slots.size()) return nullptr;
    return s_slots[size_t(index)].path.get();
}

bool Path_Exists(int32_t index) { return Used(index); }

// Compares names exactly and returns the lowest index when several paths share one.
int32_t Path_Find(const char* name)
{
    if (!name) return -1;
    for (size_t i = 0; i < s_slots.size(); ++i)
        if (s_slots[i].path && s_slots[i].name == name) return int32_t(i);
    return -1;
}

// The pointer is into the slot's own string, so it may end when the table grows or the path is
// deleted.
const char* Path_GetName(int32_t index)
{
    return Used(index) ? s_slots[size_t(index)].name.c_str() : "<undefined>";
}

// Includes emptied slots, which makes it the bound for walking indices; Path_CountUsed leaves them
// out.
int32_t Path_GetCount() { return int32_t(s_slots.size()); }

int32_t Path_CountUsed()
{
    int32_t used = 0;
    for (const PathSlot& slot : s_slots) used += slot.path ? 1 : 0;
    return used;
}
