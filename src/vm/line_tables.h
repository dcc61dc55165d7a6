// Line tables: from a code offset to a source line and its text.
//
// A line table is a VMBuffer whose bytes are pairs of little-endian 32-bit
// words {code offset, source position}, ascending by code offset; the source
// position counts code points from the start of the source text.
//
// A source text's line map (made on first use and kept for the process) holds
// one triple {start position, line number, file name} per line: line 1 starts
// at 0, every line end starts a new line at the position of the line-end
// character. A line whose text (after at most one leading blank) starts with
// "#line " is a marker: "#line <file> <N>" gives that line the number N and
// the file name, and the following lines count on from N + 1 with the same
// file name until the next marker.
#pragma once

#include <cstdint>
#include <cstring>

class VMBuffer;

// One pair of a line table, as it lies in the table's bytes (unaligned).
struct LineTableEntry {
    uint8_t bytes[8];

    int32_t CodeOffset() const { return Word(0); }
    int32_t SourcePosition() const { return Word(4); }

private:
    int32_t Word(int at) const
    {
        int32_t v;
        std::memcpy(&v, bytes + at, 4);
        return v;
    }
};
static_assert(sizeof(LineTableEntry) == 8 && alignof(LineTableEntry) == 1);

// The last pair whose code offset is at most the given offset; null for a
// null or empty table or when the first pair already lies beyond the offset.
const LineTableEntry* FindLineEntry(const VMBuffer* lineTable, int32_t codeOffset);

// The source line of the pair, -1 for a null pair or without a source text.
// With fileName given and the line carrying a file name, *fileName receives a
// new tracked copy of it (the caller frees it with FreeBlockVM); otherwise it
// is left untouched.
int32_t LineNumberForEntry(const LineTableEntry* entry, const char* source, char** fileName = nullptr);

// The text of the source line holding the pair's position, cut at 255 bytes,
// in a buffer shared by all callers (valid until the next call);
// "<unknown source line>" for a null pair or source.
const char* SourceLineText(const LineTableEntry* entry, const char* source);
