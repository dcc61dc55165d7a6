/*
 * Turns pointers that are down into key and mouse button flags on the frame side, through a table
 * of screen rectangles. The table is filled from the options file, from a saved game or by callers
 * that take a slot from VirtualKey_FindFree. VirtualKey_Update tests the frame's pointer copies
 * against the first 32 records and compares the hits with the previous mask to tell press, hold
 * and release apart. It has to run after IO_TakeWindowInput, which replaces the held flags it
 * sets. Loading reads the records into a separate structure and applies them only once all have
 * been read.
 */
#include "input/virtual_keys.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/value.h"
#include "data/buffer.h"
#include "data/ini_file.h"
#include "data/save_record_io.h"
#include "input/device_point.h"
#include "input/io_state.h"
#include "vm/constants.h"
#include "vm/value_conversions.h"

VirtualKey* g_VirtualKeys = nullptr;
int32_t g_VirtualKeyCount = 0;
uint32_t g_VirtualKeyHitMask = 0;

namespace {

constexpr int32_t kHittableKeys = 32;

// One past the highest slot ever handed out or loaded since the table was
// made: every key from there on is free, so the per-frame walks stop there.
int32_t s_usedEnd = 0;

void NoteUsed(int32_t end)
{
    if (end > s_usedEnd) s_usedEnd = end;
}

int32_t TruncToInt(float v)
{
    // Casting a float outside the int32 range is undefined, and 2147483648.0f is the first float
    // above it; NaN, infinities and such values all give INT32_MIN.
    if (!std::isfinite(v) || v <= -2147483648.0f || v >= 2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(v);
}

bool HitBy(const VirtualKey& key, int32_t gx, int32_t gy)
{
    // Right and bottom edges are outside: x 100 with width 50 is hit from 100 to 149, so keys
    // placed edge to edge share no pixel.
    return key.x <= gx && gx < key.right && key.y <= gy && gy < key.bottom;
}

// Pressed in the frame the touch starts, held from the next, released in the
// frame it ends or leaves the rectangle.
void SetEdge(uint8_t* held, uint8_t* pressed, uint8_t* released, bool hit, bool changed)
{
    if (hit && changed)
        *pressed = 1;
    else if (hit)
        *held = 1;
    else if (changed)
        *released = 1;
}

int32_t ConstantValue(const char* name)
{
    const RValue* value = FindConstant(name);
    if (value == nullptr) return 0;
    switch (value->Kind()) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL: return ValueToInt32(*value);
    default: return 0;
    }
}

bool KeyNameStartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

int32_t KeyFromText(const char* text)
{
    if (text == nullptr || text[0] == '\0') return 0;
    // The mask keeps the code in 0..255, inside the key tables. 0 means no key, so an MB_ name or
    // leading white space leaves the record to its button; other text gives its first byte, "A"
    // being 65.
    if (KeyNameStartsWith(text, "VK_")) return ConstantValue(text) & 0xFF;
    if (KeyNameStartsWith(text, "MB_")) return 0;
    const unsigned char first = static_cast<unsigned char>(text[0]);
    if (first == ' ' || (first >= '\t' && first <= '\r')) return 0;
    return first & 0xFF;
}

int32_t ButtonFromText(const char* text)
{
    if (text == nullptr || !KeyNameStartsWith(text, "MB_")) return 0;
    return ConstantValue(text) & 0xFF;
}

void WriteS16(IBuffer* buffer, int32_t value)
{
    RValue v = SaveRealValue(value);
    buffer->Write(BUFFER_S16, &v);
}

int32_t ReadS16(SaveReader& r)
{
    if (!r.Ok()) return 0;
    RValue v{};
    // The kind is set beforehand so that a read which stores nothing is refused rather than taken
    // as a number.
    v.kind = VALUE_UNDEFINED;
    if (r.Buffer()->Read(BUFFER_S16, &v) != 0 || (v.Kind() != VALUE_INT32 && v.Kind() != VALUE_REAL)) {
        r.Fail();
        return 0;
    }
    return ValueToInt32(v);
}

}  // namespace

void VirtualKey_CreateTable()
{
    // The options file's keys are read while the game loads, before IO_Init:
    // a table made then is kept.
    if (g_VirtualKeys != nullptr) return;
    g_VirtualKeys = new VirtualKey[kVirtualKeyTableSize];
    g_VirtualKeyCount = kVirtualKeyTableSize;
    for (int32_t i = 0; i < kVirtualKeyTableSize; ++i) {
        g_VirtualKeys[i] = VirtualKey{};
        g_VirtualKeys[i].id = static_cast<int16_t>(i);
    }
    g_VirtualKeyHitMask = 0;
    s_usedEnd = 0;
}

void VirtualKey_FreeTable()
{
    delete[] g_VirtualKeys;
    g_VirtualKeys = nullptr;
    g_VirtualKeyCount = 0;
    g_VirtualKeyHitMask = 0;
    s_usedEnd = 0;
}

int32_t VirtualKey_FindFree()
{
    if (g_VirtualKeys == nullptr) return -1;
    for (int32_t i = 0; i < g_VirtualKeyCount; ++i)
        if (g_VirtualKeys[i].flags == 0) {
            // The record stays free until the caller sets its flags: a second call before that
            // returns the same index.
            NoteUsed(i + 1);  // its caller fills it
            return i;
        }
    return -1;
}

// A saved game can set the record count below the highest slot used: with 10 used and 4 loaded,
// the walks stop at 4.
int32_t VirtualKey_ScanEnd() { return g_VirtualKeyCount < s_usedEnd ? g_VirtualKeyCount : s_usedEnd; }

void VirtualKey_Delete(int32_t index)
{
    if (g_VirtualKeys != nullptr && index >= 0 && index < g_VirtualKeyCount) g_VirtualKeys[index].flags = 0;
}

void VirtualKey_ClearAll()
{
    if (g_VirtualKeys == nullptr) return;
    // The scan end is not lowered; freed records below it are passed over by their flags.
    for (int32_t i = 0; i < g_VirtualKeyCount; ++i) g_VirtualKeys[i].flags = 0;
}

void VirtualKey_Update()
{
    if (g_VirtualKeys == nullptr) return;
    uint32_t hits = 0;
    const int32_t end = VirtualKey_ScanEnd();
    // Shifting a 32-bit word by 32 or more is undefined, so records past 31 must stay out of both
    // loops.
    const int32_t hittable = end < kHittableKeys ? end : kHittableKeys;
    for (PointerRecord& pointer : g_FramePointerRecords) {
        if ((pointer.state & kPointerDown) == 0) continue;
        float fx = 0, fy = 0;
        TransformDevicePoint(static_cast<float>(pointer.x), static_cast<float>(pointer.y), &fx, &fy);
        const int32_t gx = TruncToInt(fx), gy = TruncToInt(fy);
        for (int32_t i = 0; i < hittable; ++i) {
            const VirtualKey& key = g_VirtualKeys[i];
            if ((key.flags & kVirtualKeyActive) && HitBy(key, gx, gy)) hits |= 1u << i;
        }
        // Also done when no key was hit. g_PointerRecords keeps its state, so the next
        // IO_CopyInputBlock brings back a pointer that is still down.
        pointer.state = 0;
    }
    // A set bit means the key changed since the last frame. Previous mask 01 and hits 11 give 10:
    // record 0 is held, record 1 newly pressed.
    const uint32_t changed = hits ^ g_VirtualKeyHitMask;
    for (int32_t i = 0; i < hittable; ++i) {
        const VirtualKey& key = g_VirtualKeys[i];
        if ((key.flags & kVirtualKeyActive) == 0) continue;
        const bool hit = (hits >> i) & 1u, edge = (changed >> i) & 1u;
        if (key.key != 0) {
            // A saved record may hold any int32 here, so the code is checked before it indexes the
            // tables.
            if (key.key < 0 || key.key >= kKeyCount) continue;
            SetEdge(&g_KeyHeld[key.key], &g_KeyPressed[key.key], &g_KeyReleased[key.key], hit, edge);
        } else if (key.button >= 1 && key.button <= kMouseButtonCount) {
            const int32_t b = key.button - 1;
            SetEdge(&g_MouseHeld[0][b], &g_MousePressed[0][b], &g_MouseReleased[0][b], hit, edge);
        }
    }
    g_VirtualKeyHitMask = hits;
}

void IO_LoadVirtualButtons(IniFile* ini)
{
    if (ini == nullptr) return;
    VirtualKey_CreateTable();
    const int32_t count = IniFile_ReadInt(ini, "IO_VIRTUAL_BUTTONS", "NUM_BUTTONS", 0);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t slot = VirtualKey_FindFree();
        // A full table takes no more; the rest of the file's buttons are
        // skipped, so the loop ends here.
        if (slot < 0) break;
        char section[32];
        std::snprintf(section, sizeof section, "IO_BUTTON_%d", i);
        VirtualKey& key = g_VirtualKeys[slot];
        key.x = IniFile_ReadInt(ini, section, "X", 0);
        key.y = IniFile_ReadInt(ini, section, "Y", 0);
        key.w = IniFile_ReadInt(ini, section, "W", 0);
        key.h = IniFile_ReadInt(ini, section, "H", 0);
        key.u = IniFile_ReadInt(ini, section, "U", 0);
        key.v = IniFile_ReadInt(ini, section, "V", 0);
        // Summed in 64 bits because a large X and W from the file could overflow int32, which is
        // undefined for signed values.
        key.right = static_cast<int32_t>(static_cast<int64_t>(key.x) + key.w);
        key.bottom = static_cast<int32_t>(static_cast<int64_t>(key.y) + key.h);
        key.key = KeyFromText(IniFile_ReadString(ini, section, "KEY", nullptr));
        key.button = ButtonFromText(IniFile_ReadString(ini, section, "BUTTON", nullptr));
        // This is what takes the slot: the next VirtualKey_FindFree moves on to another.
        key.flags = kVirtualKeyActive;
    }
}

void IO_WriteVirtualKeys(IBuffer* buffer)
{
    SaveWriter w(buffer);
    w.S32(kVirtualKeySaveVersion);
    const int32_t count = g_VirtualKeys ? g_VirtualKeyCount : 0;
    w.S32(count);
    for (int32_t i = 0; i < count; ++i) {
        const VirtualKey& key = g_VirtualKeys[i];
        WriteS16(buffer, key.flags);
        WriteS16(buffer, key.id);
        // The order must match the fields array in IO_ReadSavedVirtualKeys.
        for (int32_t value : {key.x, key.y, key.right, key.bottom, key.w, key.h, key.u, key.v, key.key, key.button})
            w.S32(value);
    }
}

bool IO_ReadSavedVirtualKeys(SaveReader& r, SavedVirtualKeys* out)
{
    if (r.S32() != kVirtualKeySaveVersion || !r.Ok()) {
        r.Fail();
        return false;
    }
    // Each record is two int16 and ten int32.
    constexpr int64_t kRecordBytes = 2 * 2 + 10 * 4;
    const int32_t count = r.Count(kRecordBytes, 1 << 16);
    if (!r.Ok()) return false;
    // The table has room for 128: records past them are read and dropped.
    out->count = count < kVirtualKeyTableSize ? count : kVirtualKeyTableSize;
    out->keys.clear();
    out->keys.reserve(static_cast<size_t>(out->count));
    for (int32_t i = 0; i < count && r.Ok(); ++i) {
        VirtualKey key{};
        key.flags = static_cast<uint16_t>(ReadS16(r));
        key.id = static_cast<int16_t>(ReadS16(r));
        int32_t* fields[] = {&key.x, &key.y, &key.right, &key.bottom, &key.w, &key.h, &key.u, &key.v, &key.key,
                             &key.button};
        for (int32_t* field : fields) *field = r.S32();
        // Later records are still read, which leaves the reader at the end of this part.
        if (i < kVirtualKeyTableSize) out->keys.push_back(key);
    }
    return r.Ok();
}

void IO_ApplySavedVirtualKeys(const SavedVirtualKeys& saved)
{
    if (g_VirtualKeys == nullptr) VirtualKey_CreateTable();
    // The count may shrink, but the allocation stays at 128 records, which a count from
    // IO_ReadSavedVirtualKeys cannot exceed.
    g_VirtualKeyCount = saved.count;
    for (size_t i = 0; i < saved.keys.size(); ++i) g_VirtualKeys[i] = saved.keys[i];
    NoteUsed(static_cast<int32_t>(saved.keys.size()));
}

bool IO_ReadVirtualKeys(SaveReader& r)
{
    SavedVirtualKeys saved;
    if (!IO_ReadSavedVirtualKeys(r, &saved)) return false;
    IO_ApplySavedVirtualKeys(saved);
    return true;
}
