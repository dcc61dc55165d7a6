/*
 * Hands out small numbers for open files from two fixed tables, one binary and one text. An open
 * call finds a free slot, resolves the name through the sandbox, prepares the parent folder when
 * writing, and opens the file. The slot is marked as in use only after a handle was obtained, so a
 * failed open leaves it free. Reads prefer a copy in the save area to the shipped file. The tables
 * have no lock, so calls on them must not overlap between threads.
 */
#include "data/file_slots.h"

#include <cstring>
#include <string>

#include "core/console.h"
#include "data/file_handles.h"
#include "data/file_sandbox.h"
#include "data/file_whole.h"

namespace {

// Owns `handle`. The separate `open` flag is needed because mode 0 means reading and cannot also
// mean closed.
struct BinarySlot {
    std::string name;
    int32_t mode = 0;
    LoadSaveFile* handle = nullptr;
    bool open = false;
};

// The mode doubles as the open flag of a text slot: FreeTextSlot looks for kTextClosed.
enum TextMode : int32_t { kTextClosed = 0, kTextReading = 1, kTextWriting = 2 };

struct TextSlot {
    std::string name;
    LoadSaveFile* handle = nullptr;
    int32_t mode = kTextClosed;
};

BinarySlot s_binary[kFileSlotCount];
TextSlot s_text[kFileSlotCount];

bool InRange(int32_t slot)
{
    // Index 0 exists in both arrays but is refused here, so a zero number does not reach a file.
    return slot >= 1 && slot < kFileSlotCount;
}

int32_t FreeBinarySlot()
{
    for (int32_t i = 1; i < kFileSlotCount; ++i) {
        if (!s_binary[i].open) return i;
    }
    return kFileNoFreeSlot;
}

int32_t FreeTextSlot()
{
    for (int32_t i = 1; i < kFileSlotCount; ++i) {
        if (s_text[i].mode == kTextClosed) return i;
    }
    return kFileNoFreeSlot;
}

// A free text slot with whatever an earlier use left behind released.
int32_t TakeTextSlot()
{
    // The slot is not reserved by this call. It stays free until its mode is set, so the caller
    // must finish with it before another text slot is taken.
    int32_t slot = FreeTextSlot();
    if (slot == kFileNoFreeSlot) return slot;
    TextSlot& s = s_text[slot];
    LoadSaveFile_Close(s.handle);
    s.handle = nullptr;
    s.name.clear();
    return slot;
}

int32_t FailText(const char* shown)
{
    DebugConsole->Output("ERROR!!! :: Failed to open file: %s\n", shown);
    return -1;
}

int32_t OpenTextSlot(int32_t slot, const std::string& resolved, const char* mode, int32_t textMode,
                     const char* shownOnFailure)
{
    LoadSaveFile* handle = LoadSaveFile_Open(resolved.c_str(), mode);
    // Returns before the slot is touched, so its mode stays closed and the next open can use it.
    if (!handle) return FailText(shownOnFailure);
    s_text[slot].name = resolved;
    s_text[slot].handle = handle;
    s_text[slot].mode = textMode;
    return slot;
}

}  // namespace

void FileSlots_Clear()
{
    for (int32_t i = 0; i < kFileSlotCount; ++i) {
        delete s_binary[i].handle;
        s_binary[i] = BinarySlot();
        delete s_text[i].handle;
        s_text[i] = TextSlot();
    }
}

void FileHandles_CloseAll()
{
    for (int32_t i = 0; i < kFileSlotCount; ++i) {
        LoadSaveFile_Close(s_binary[i].handle);
        // Resetting each slot straight after its close drops the pointer, so a second call does
        // not close the same handle again.
        s_binary[i] = BinarySlot();
        // Text files still being written are saved too: a game that ends
        // without closing its file keeps what it wrote.
        LoadSaveFile_Close(s_text[i].handle);
        s_text[i] = TextSlot();
    }
}

int32_t FileBin_Open(const char* utf8Name, int32_t mode)
{
    const int32_t slot = FreeBinarySlot();
    if (slot == kFileNoFreeSlot) return slot;
    BinarySlot& s = s_binary[slot];
    LoadSaveFile_Close(s.handle);
    s.handle = nullptr;
    s.name.clear();

    std::string resolved;
    bool allowed = false;
    // A file present in both places opens from the save area, so a game gets back what it wrote. A
    // name found in neither resolves to the save area, where a new file may be created.
    if (File_ExistsInSaveArea(utf8Name)) {
        allowed = File_ResolveSave(utf8Name, &resolved);
    } else if (File_ExistsInBundle(utf8Name)) {
        allowed = File_ResolveBundle(utf8Name, &resolved);
    } else {
        allowed = File_ResolveSave(utf8Name, &resolved);
    }
    LoadSaveFile* handle = nullptr;
    // A refused name opens nothing (a write handle to no file would lose
    // every byte written to it).
    if (allowed) {
        s.name = resolved;
        const char* letters = mode == 0 ? "rb" : mode == 1 ? "wb" : "rw";
        // A file cannot be created in a folder that does not exist. Reading skips this, so it
        // leaves no stray folders.
        if (mode != 0) FilePathDir(resolved.c_str());
        handle = LoadSaveFile_Open(resolved.c_str(), letters);
    }
    // Covers both a refused name and a failed open. `open` is still false, so the slot remains
    // free.
    if (!handle) {
        DebugConsole->Output("Error opening binary file %s\n", utf8Name ? utf8Name : "");
        return -1;
    }
    s.handle = handle;
    s.mode = mode;
    s.open = true;
    return slot;
}

LoadSaveFile* FileBin_Handle(int32_t slot)
{
    if (!InRange(slot) || !s_binary[slot].open) return nullptr;
    return s_binary[slot].handle;
}

int32_t FileBin_Mode(int32_t slot)
{
    // A closed slot and a bad number also give 0, the same as reading, so use FileBin_Handle to
    // learn whether the slot is open.
    return InRange(slot) ? s_binary[slot].mode : 0;
}

bool FileBin_Rewrite(int32_t slot)
{
    if (!FileBin_Handle(slot)) return false;
    BinarySlot& s = s_binary[slot];
    // Closed first so that the old contents are saved before the file is emptied; the other order
    // would write them over the new file.
    LoadSaveFile_Close(s.handle);
    // The stored name is already resolved, so the same file is reopened without asking the sandbox
    // again.
    s.handle = LoadSaveFile_Open(s.name.c_str(), "wb+");
    LoadSaveFile_Seek(s.handle, 0, 0);
    s.mode = 1;
    return true;
}

bool FileBin_Close(int32_t slot)
{
    if (!InRange(slot) || !s_binary[slot].open) return false;
    BinarySlot& s = s_binary[slot];
    LoadSaveFile_Close(s.handle);
    s = BinarySlot();
    return true;
}

int64_t FileBin_Size(LoadSaveFile* file)
{
    // The position must be read before the seek to the end (origin 2), whose result is the size;
    // the last seek (origin 0) then restores it.
    const int64_t position = LoadSaveFile_Tell(file);
    const int64_t size = LoadSaveFile_Seek(file, 0, 2);
    LoadSaveFile_Seek(file, position, 0);
    return size;
}

int32_t FileText_OpenRead(const char* utf8Name)
{
    const int32_t slot = TakeTextSlot();
    if (slot == kFileNoFreeSlot) return slot;
    std::string resolved;
    // Unlike FileBin_Open, there is no fallback to the save area: a file in neither place fails
    // without an attempt to open it.
    bool found = false;
    if (File_ExistsInSaveArea(utf8Name)) {
        found = File_ResolveSave(utf8Name, &resolved);
    } else if (File_ExistsInBundle(utf8Name)) {
        found = File_ResolveBundle(utf8Name, &resolved);
    }
    if (!found) return FailText(utf8Name ? utf8Name : "");
    return OpenTextSlot(slot, resolved, "rt", kTextReading, resolved.c_str());
}

int32_t FileText_OpenWrite(const char* utf8Name)
{
    const int32_t slot = TakeTextSlot();
    if (slot == kFileNoFreeSlot) return slot;
    std::string resolved;
    // Stricter than the resolver's own limit: with the terminator counted, 1023 bytes pass and
    // 1024 fail, although the resolver accepts up to 2047.
    if (!File_ResolveSave(utf8Name, &resolved) || resolved.size() + 1 > kFilePathAreaSmall) {
        return FailText(utf8Name ? utf8Name : "");
    }
    FilePathDir(resolved.c_str());
    return OpenTextSlot(slot, resolved, "w", kTextWriting, resolved.c_str());
}

int32_t FileText_OpenAppend(const char* utf8Name)
{
    const int32_t slot = TakeTextSlot();
    if (slot == kFileNoFreeSlot) return slot;
    std::string resolved;
    if (!File_ResolveSave(utf8Name, &resolved)) return FailText(utf8Name ? utf8Name : "");
    // True only while the save area has no copy. Later appends skip this and add to the existing
    // copy, not to a fresh one of the shipped file.
    if (!File_ExistsInSaveArea(utf8Name) && File_ExistsInBundle(utf8Name)) {
        // The game's copy stays untouched; appends go to a copy in the save area.
        LoadSaveFile* source = LoadSaveFile_Open(utf8Name, "rb");
        LoadSaveFile* copy = LoadSaveFile_Open(resolved.c_str(), "wb");
        if (source && copy) LoadSaveFile_Write(source->Data(), 1, static_cast<size_t>(source->Size()), copy);
        LoadSaveFile_Close(source);
        // The copy must be closed before the append handle opens the same path, so that the new
        // text follows the shipped contents.
        LoadSaveFile_Close(copy);
    }
    FilePathDir(resolved.c_str());
    return OpenTextSlot(slot, resolved, "a+", kTextWriting, resolved.c_str());
}

int32_t FileText_OpenFromString(const char* text)
{
    const int32_t slot = TakeTextSlot();
    if (slot == kFileNoFreeSlot) return slot;
    if (!text) {
        DebugConsole->Output("ERROR!!! :: wrong type for filename\n");
        return -1;
    }
    // The length runs to the first zero byte. No file stands behind this slot; the name below is
    // only a label.
    s_text[slot].handle = LoadSaveFile_FromBytes(text, std::strlen(text));
    s_text[slot].name = "FileFromString";
    s_text[slot].mode = kTextReading;
    return slot;
}

bool FileText_Close(int32_t slot)
{
    if (!InRange(slot)) return false;
    TextSlot& s = s_text[slot];
    if (s.mode == kTextReading || s.mode == kTextWriting) {
        s.name.clear();
        LoadSaveFile_Close(s.handle);
        // Cleared so that TakeTextSlot does not close the same handle again when the slot is
        // reused.
        s.handle = nullptr;
    }
    s.mode = kTextClosed;
    return true;
}

LoadSaveFile* FileText_Reader(int32_t slot)
{
    // A slot opened for appending counts as writing, so it gives null here even though its file
    // was opened with "a+".
    return InRange(slot) && s_text[slot].mode == kTextReading ? s_text[slot].handle : nullptr;
}

LoadSaveFile* FileText_Writer(int32_t slot)
{
    return InRange(slot) && s_text[slot].mode == kTextWriting ? s_text[slot].handle : nullptr;
}
