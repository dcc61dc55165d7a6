// The numbered file handles games hold: 31 binary-file slots and 31
// text-file slots (numbers 1 to 31; 0 is never given out).
//
// Each open slot owns one LoadSaveFile and the resolved path it was opened
// with. Opening takes the lowest free slot. Failed opens print to the
// DebugConsole and give -1; the built-ins raise the runtime errors (a full
// table gives kFileNoFreeSlot so that they can).
#pragma once

#include <cstdint>

class LoadSaveFile;

inline constexpr int32_t kFileSlotCount = 32;
inline constexpr int32_t kFileNoFreeSlot = -2;

// Frees every slot's handle (without saving) and name; all slots closed.
void FileSlots_Clear();
// At shutdown: closes every open slot of both tables, saving written files.
void FileHandles_CloseAll();

// ---- binary files ----------------------------------------------------------

// Mode 0 read, 1 write, anything else read and write. The slot, -1 (after
// "Error opening binary file %s\n") or kFileNoFreeSlot.
int32_t FileBin_Open(const char* utf8Name, int32_t mode);
// The slot's handle when the number is 1..31 and the slot is open, else null.
LoadSaveFile* FileBin_Handle(int32_t slot);
int32_t FileBin_Mode(int32_t slot);
// Saves and reopens the slot's file empty for writing (mode 1). False when
// the slot is not open.
bool FileBin_Rewrite(int32_t slot);
// Saves a writable handle and frees the slot. False when it is not open.
bool FileBin_Close(int32_t slot);
// The buffer's size; the position is left as it was.
int64_t FileBin_Size(LoadSaveFile* file);

// ---- text files ------------------------------------------------------------

// The slot, -1 (after "ERROR!!! :: Failed to open file: %s\n") or
// kFileNoFreeSlot.
int32_t FileText_OpenRead(const char* utf8Name);
int32_t FileText_OpenWrite(const char* utf8Name);
int32_t FileText_OpenAppend(const char* utf8Name);
// Null text: the value was not a string ("ERROR!!! :: wrong type for
// filename\n", -1).
int32_t FileText_OpenFromString(const char* text);
// False for a number outside 1..31; closing a closed slot does nothing.
bool FileText_Close(int32_t slot);
// The handle of a slot open for reading (mode 1) or writing (mode 2), else
// null.
LoadSaveFile* FileText_Reader(int32_t slot);
LoadSaveFile* FileText_Writer(int32_t slot);
