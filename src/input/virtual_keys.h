// Virtual keys: rectangles on the screen that act as a keyboard key or a
// mouse button of device 0 while a pointer is down inside them. The per-frame
// pass sets the same key and button flags the real keyboard and mouse set,
// so the rest of the game cannot tell the difference.
//
// The table has 128 records, made by IO_Init and freed by IO_Shutdown; a
// record's flags are 0 while it is free. Only records 0..31 can be hit (the
// hit mask is one 32-bit word): a key in a later record never reacts.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class IBuffer;
class IniFile;
class SaveReader;

inline constexpr int32_t kVirtualKeyTableSize = 128;
inline constexpr uint16_t kVirtualKeyActive = 1;
inline constexpr uint16_t kVirtualKeyVisible = 2;
inline constexpr int32_t kVirtualKeySaveVersion = 852;

struct VirtualKey {
    uint16_t flags;  // 0: free
    int16_t id;      // the record's index
    int32_t x, y;    // top-left corner in GUI pixels
    int32_t right, bottom;  // x + w, y + h
    int32_t w, h;
    int32_t u, v;  // from the options file; kept and saved, not drawn
    int32_t key;     // the key code it sets; 0: it sets `button` instead
    int32_t button;  // mouse button 1..5 of device 0
};

extern VirtualKey* g_VirtualKeys;
extern int32_t g_VirtualKeyCount;
// Bit i: record i was hit in the previous frame.
extern uint32_t g_VirtualKeyHitMask;

// Makes the table, every record free; nothing when it exists already.
void VirtualKey_CreateTable();
void VirtualKey_FreeTable();
// The first free record's index, or -1. Keys are filled in the records this
// hands out (or a saved game brings): the per-frame walks go only as far as
// the highest of them, VirtualKey_ScanEnd.
int32_t VirtualKey_FindFree();
int32_t VirtualKey_ScanEnd();
void VirtualKey_Delete(int32_t index);
// Every record free (room end).
void VirtualKey_ClearAll();
// The per-frame pass over g_FramePointerRecords; consumes the records it
// tests (their state becomes 0 in the frame copy).
void VirtualKey_Update();
// The visible keys as white rectangles over the frame.
void VirtualKey_DrawAll();

// The keys of sections "IO_BUTTON_0".. of the options file, hidden.
void IO_LoadVirtualButtons(IniFile* ini);

// The saved-game part: 852, the record count, then each record.
void IO_WriteVirtualKeys(IBuffer* buffer);
// False, reading no further, when the part's version is not 852 or the part
// is cut short; the keys change only when the whole part reads back.
[[nodiscard]] bool IO_ReadVirtualKeys(SaveReader& reader);
// The same in two steps, for a load that applies nothing until every part of
// the save has read back: the records kept (at most the table's 128; later
// ones are read and dropped) and the count the table takes.
struct SavedVirtualKeys {
    std::vector<VirtualKey> keys;
    int32_t count = 0;
};
[[nodiscard]] bool IO_ReadSavedVirtualKeys(SaveReader& reader, SavedVirtualKeys* out);
void IO_ApplySavedVirtualKeys(const SavedVirtualKeys& saved);
