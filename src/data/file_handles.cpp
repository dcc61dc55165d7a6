/*
 * Works on game files as byte buffers in memory. LoadSaveFile_Open decides from the mode letters
 * whether to load existing bytes and whether the handle writes back; reads, writes and seeks then
 * share one position in the buffer. Changes reach the save area only in LoadSaveFile_Close, which
 * also frees the handle, so a handle with written data must be closed. The number and line readers
 * move that same position, so they can be mixed with plain reads.
 */
#include "data/file_handles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "core/memory_manager.h"
#include "data/file_whole.h"

namespace {

// Buffers index with 32-bit positions.
constexpr int64_t kMaxFileBufferSize = 0x7FFFFFFF;

// Made once and kept. Parsing with it takes '.' as the decimal point whatever locale the program
// has set; under one that uses a comma, "3.5" would stop after the 3.
locale_t FileCLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

bool HasLetter(const char* mode, char letter)
{
    return std::strchr(mode, letter) != nullptr;
}

}  // namespace

LoadSaveFile::LoadSaveFile(const void* bytes, size_t count) : bytes_(count + 1, 0)
{
    if (count) std::memcpy(bytes_.data(), bytes, count);
}

int64_t LoadSaveFile::ReadBytes(void* destination, int64_t count)
{
    if (count <= 0) return 0;
    const int64_t start = std::max<int64_t>(position_, 0);
    if (start >= Size()) return 0;
    const int64_t n = std::min(count, Size() - start);
    std::memcpy(destination, bytes_.data() + start, static_cast<size_t>(n));
    position_ = start + n;
    return n;
}

int64_t LoadSaveFile::WriteBytes(const void* source, int64_t count)
{
    if (count <= 0) {
        TouchUsedSize();
        return 0;
    }
    const int64_t start = std::max<int64_t>(position_, 0);
    // Subtracting keeps the test from overflowing, which start + count could do. A count above the
    // limit makes the right side negative and is refused as well.
    if (start > kMaxFileBufferSize - count) return 0;
    const int64_t end = start + count;
    if (end > Size()) {
        // With size 4 and position 6, writing 3 bytes gives end 9: the vector becomes 10 bytes
        // long, and the skipped bytes 4 and 5 are zeros.
        bytes_.resize(static_cast<size_t>(end) + 1, 0);
        bytes_.back() = 0;
    }
    std::memcpy(bytes_.data() + start, source, static_cast<size_t>(count));
    position_ = end;
    usedSize_ = std::min(std::max(usedSize_, end), Size());
    modified = true;
    return count;
}

int64_t LoadSaveFile::Seek(int origin, int64_t offset)
{
    switch (origin) {
    case 0: position_ = std::max<int64_t>(offset, 0); break;
    case 1: position_ = std::max<int64_t>(position_ + offset, 0); break;
    // The offset counts back from the end: with size 10, offset 3 gives 7, offset 15 gives 0 and a
    // negative offset gives 10.
    case 2: position_ = Size() - std::min(Size(), std::max<int64_t>(offset, 0)); break;
    default: break;
    }
    return position_;
}

void LoadSaveFile::TouchUsedSize()
{
    usedSize_ = std::min(std::max(usedSize_, position_), Size());
}

LoadSaveFile* LoadSaveFile_Open(const char* utf8Path, const char* mode)
{
    if (!utf8Path || !mode) return nullptr;
    const bool append = HasLetter(mode, 'a');
    const bool read = HasLetter(mode, 'r') || append;
    const bool write = HasLetter(mode, 'w') || append || HasLetter(mode, '+');
    const bool text = HasLetter(mode, 't');

    LoadSaveFile* file = nullptr;
    if (read) {
        size_t size = 0;
        char* data = File_LoadFromBundle(utf8Path, &size);
        if (!data) data = File_LoadFromSaveArea(utf8Path, &size);
        if (data) {
            file = new LoadSaveFile(data, size);
            file->loaded = true;
            MemoryManager::Free(data);
            // Only the position moves; the three mark bytes stay in the buffer and still count in
            // offsets.
            if (text && size > 2 && std::memcmp(file->Data(), "\xEF\xBB\xBF", 3) == 0) file->Seek(0, 3);
        }
    }
    if (write) {
        if (file) {
            // Must come before TouchUsedSize: with the position at the end, the used size covers
            // the loaded bytes, so closing after an append saves them too.
            if (append) file->Seek(2, 0);
        } else {
            file = new LoadSaveFile(nullptr, 0);
        }
        file->TouchUsedSize();
        file->path = utf8Path;
        file->writeBack = true;
    }
    if (file) file->textMode = text;
    return file;
}

LoadSaveFile* LoadSaveFile_FromBytes(const void* bytes, size_t count)
{
    return new LoadSaveFile(bytes, count);
}

void LoadSaveFile_Close(LoadSaveFile* file)
{
    if (!file) return;
    // A handle that loaded nothing is saved even when nothing was written, so mode "w" followed
    // directly by a close saves an empty file.
    if (file->writeBack && !file->path.empty() && (file->modified || !file->loaded)) {
        File_SaveToSaveArea(file->path.c_str(), file->Data(), static_cast<size_t>(file->UsedSize()));
    }
    delete file;
}

int64_t LoadSaveFile_Read(void* destination, size_t elementSize, size_t count, LoadSaveFile* file)
{
    if (!file || !destination) return 0;
    // Dividing avoids an overflow in elementSize * count. The call returns a number of bytes, not
    // of elements.
    if (elementSize && count > static_cast<size_t>(kMaxFileBufferSize) / elementSize) return 0;
    return file->ReadBytes(destination, static_cast<int64_t>(elementSize * count));
}

int64_t LoadSaveFile_Write(const void* source, size_t elementSize, size_t count, LoadSaveFile* file)
{
    if (!file || !source) return 0;
    if (elementSize && count > static_cast<size_t>(kMaxFileBufferSize) / elementSize) return 0;
    return file->WriteBytes(source, static_cast<int64_t>(elementSize * count));
}

int64_t LoadSaveFile_Seek(LoadSaveFile* file, int64_t offset, int origin)
{
    return file ? file->Seek(origin, offset) : 0;
}

int64_t LoadSaveFile_Tell(LoadSaveFile* file)
{
    return file ? file->Position() : 0;
}

bool LoadSaveFile_AtEnd(LoadSaveFile* file)
{
    return !file || file->Position() >= file->Size();
}

bool LoadSaveFile_AtLineEnd(LoadSaveFile* file)
{
    if (LoadSaveFile_AtEnd(file)) return true;
    const uint8_t c = file->Data()[file->Position()];
    return c == 13 || c == 10;
}

int LoadSaveFile_GetChar(LoadSaveFile* file)
{
    uint8_t byte = 0;
    if (file->ReadBytes(&byte, 1) == 1) return byte;
    file->Seek(1, 1);
    return 255;
}

int LoadSaveFile_ReadReal(LoadSaveFile* file, double* out)
{
    *out = 0;
    const uint8_t* data = file->Data();
    while (file->Position() >= 0 && file->Position() < file->Size()) {
        const uint8_t c = data[file->Position()];
        if (c != ' ' && (c < 9 || c > 13)) break;
        file->Seek(1, 1);
    }
    // Past the end nothing converts (the zero byte sits only at [size]).
    if (file->Position() < 0 || file->Position() >= file->Size()) return 0;
    const char* start = reinterpret_cast<const char*>(data + file->Position());
    char* end = nullptr;
    const double value = strtod_l(start, &end, FileCLocale());
    const int consumed = static_cast<int>(end - start);
    if (consumed <= 0) return 0;
    *out = value;
    // For " 12.5abc" the loop skips one space and strtod_l takes 4 characters, so the position
    // ends at 5 and the result is 4, without the space.
    file->Seek(1, consumed);
    return consumed;
}

int64_t LoadSaveFile_WriteText(LoadSaveFile* file, const char* text)
{
    if (!file || !text) return 0;
    const size_t length = std::strlen(text);
    // The text "a\nb\r\n" grows from 5 to 6 bytes, and 6 is returned. Only this text is looked at,
    // so an LF at its start gets a CR even when an earlier call ended with one.
    bool needsCr = false;
    for (size_t i = 0; i < length && !needsCr; ++i) {
        needsCr = text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
    }
    if (!needsCr) return file->WriteBytes(text, static_cast<int64_t>(length));
    std::string converted;
    converted.reserve(length + length / 8 + 2);
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) converted += '\r';
        converted += text[i];
    }
    return file->WriteBytes(converted.data(), static_cast<int64_t>(converted.size()));
}

std::string LoadSaveFile_ReadLine(LoadSaveFile* file)
{
    std::string line;
    while (!LoadSaveFile_AtEnd(file)) {
        const int c = LoadSaveFile_GetChar(file);
        line += static_cast<char>(c);
        // A CR alone does not end the line, and a last line without an LF is returned as it is.
        if (c == 10) break;
    }
    return line;
}

std::string LoadSaveFile_ReadString(LoadSaveFile* file)
{
    std::string text;
    int c = 0;
    do {
        // Runs at least once: at the end of the data it takes a 255, which is dropped, and the
        // position still moves one on.
        c = LoadSaveFile_GetChar(file);
        if (c != 10 && c != 13 && c != 255) text += static_cast<char>(c);
    } while (c != 10 && c != 13 && !LoadSaveFile_AtEnd(file));
    // Steps back onto the line end. Another call without passing it first gives an empty string.
    if (c == 10 || c == 13) file->Seek(0, file->Position() - 1);
    return text;
}
