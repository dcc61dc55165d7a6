// LoadSaveFile: a game file held whole in memory behind a small handle.
//
// A handle never keeps an operating-system file open. Opening loads the whole
// file into a growable byte buffer; reads, writes and seeks work on that
// buffer; a handle opened for writing saves bytes 0 .. used size - 1 through
// the save-area resolver when it is closed. The buffer follows the rules of a
// "buffer_grow" buffer of alignment 1:
//   - size is the buffer's length; a write past it grows it to exactly the
//     end of the write; one zero byte always follows the data (number
//     parsing relies on it);
//   - used size is the high-water mark of written bytes, never above size;
//   - the position may run past the end (reads there give nothing).
// A handle that loaded an existing file and was never written to is not
// saved again at close: opening for reading and writing and only reading
// must not empty the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class LoadSaveFile {
public:
    LoadSaveFile(const void* bytes, size_t count);

    int64_t Size() const { return static_cast<int64_t>(bytes_.size()) - 1; }
    int64_t UsedSize() const { return usedSize_; }
    int64_t Position() const { return position_; }
    const uint8_t* Data() const { return bytes_.data(); }

    // ReadBufferBytes / WriteBufferBytes / IBuffer::Seek of a grow buffer.
    int64_t ReadBytes(void* destination, int64_t count);
    int64_t WriteBytes(const void* source, int64_t count);
    int64_t Seek(int origin, int64_t offset);
    // The used-size rule with the end at the position (a write of nothing).
    void TouchUsedSize();

    bool textMode = false;
    bool writeBack = false;
    bool loaded = false;    // the buffer started as an existing file's bytes
    bool modified = false;  // something was written since it was opened
    std::string path;       // kept only when the handle writes back

private:
    std::vector<uint8_t> bytes_;  // size + 1 bytes, the last one zero
    int64_t position_ = 0;
    int64_t usedSize_ = 0;
};

// Mode letters: "r" read, "w" write, "a" read, write and append, "+" write,
// "t" text (a UTF-8 byte-order mark is skipped); others are ignored. Reading
// loads from the game folder, else the save area. Null when nothing was
// read and the mode does not write.
LoadSaveFile* LoadSaveFile_Open(const char* utf8Path, const char* mode);
// A reading handle over a copy of the bytes, with no path.
LoadSaveFile* LoadSaveFile_FromBytes(const void* bytes, size_t count);
// Saves a written handle (silently ignoring a failed save), then frees it.
void LoadSaveFile_Close(LoadSaveFile* file);

int64_t LoadSaveFile_Read(void* destination, size_t elementSize, size_t count, LoadSaveFile* file);
int64_t LoadSaveFile_Write(const void* source, size_t elementSize, size_t count, LoadSaveFile* file);
// Origin 0 start, 1 relative, 2 end; another origin leaves the position.
int64_t LoadSaveFile_Seek(LoadSaveFile* file, int64_t offset, int origin);
int64_t LoadSaveFile_Tell(LoadSaveFile* file);
bool LoadSaveFile_AtEnd(LoadSaveFile* file);
// At the end, or at a CR or LF.
bool LoadSaveFile_AtLineEnd(LoadSaveFile* file);
// The next byte; at the end 255, and the position still moves one on.
int LoadSaveFile_GetChar(LoadSaveFile* file);
// Skips white space, then converts the longest number the platform's
// string-to-double reads ("C" locale); the characters consumed, 0 (and the
// position after the white space) when nothing converts.
int LoadSaveFile_ReadReal(LoadSaveFile* file, double* out);
// Writes the text, turning each LF without a CR before it into CR LF.
int64_t LoadSaveFile_WriteText(LoadSaveFile* file, const char* text);

// A line with its line end (CR and LF kept); empty at the end of the data.
std::string LoadSaveFile_ReadLine(LoadSaveFile* file);
// Text up to the line end, without CR, LF or 255 bytes; the line end itself
// stays unread.
std::string LoadSaveFile_ReadString(LoadSaveFile* file);
