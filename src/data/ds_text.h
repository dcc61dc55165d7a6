// The text form of containers: each container's record in a memory stream,
// written out as upper-case hexadecimal pairs.
//
// A record starts with an int32 tag (the container's number times 100 plus
// 3: stack 103, queue 203, list 303, map 403, priority 503, grid 603) and
// holds its values in the value encoding below. Readers also take the two
// older generations of the format (tags ending in 1 and 2) and, with the
// legacy flag, the oldest one, where every value is a kind, a double and a
// string.
//
// Container texts come from saved games and files, so the readers trust
// nothing: every count, length and size is compared with the bytes that
// remain before anything is allocated (each value takes at least 4 bytes),
// and arrays nest at most kDsTextMaxDepth deep. A field cut short by the end
// of the text reads as zeros.
#pragma once

#include <cstdint>

#include "core/value.h"

class CStream;

// The value generations: 0 current (tags ending in 3), 1 legacy flag, 2 tags
// ending in 1, 3 tags ending in 2.
enum DsTextGeneration : int32_t {
    DS_TEXT_GEN_CURRENT = 0,
    DS_TEXT_GEN_LEGACY = 1,
    DS_TEXT_GEN_ROWS = 2,
    DS_TEXT_GEN_FLAT_OR_ROWS = 3,
};

inline constexpr int32_t kDsTextMaxDepth = 64;

// Writes the kind (low 24 bits) and the payload. A kind with no encoding is
// written bare and reported on the debug console. An array nested deeper
// than the readers take (kDsTextMaxDepth) is written as undefined, so an
// array that holds itself ends.
void DsWriteValue(CStream* stream, const RValue& value, int32_t depth = 0);
// Releases *value, then reads one value. False when the text asks for more
// than it holds (an array count beyond the bytes left) or nests too deep: the
// value is then undefined and the caller stops reading.
bool DsReadValue(RValue* value, CStream* stream, int32_t generation, int32_t depth = 0);

// The stream's bytes as a new tracked text (free with KV_FREE).
char* DsText_Finish(const CStream& stream);
// Fills the stream with the text's leading hex pairs and reads the tag. False
// (stream untouched past that) for a null or empty text.
bool DsText_Open(const char* text, CStream* stream, int32_t* tag);
// The generation a tag of that container number selects, or -1 when the tag
// is not one of that container's (number * 100 + 1, 2 or 3).
int32_t DsText_Generation(int32_t tag, int32_t number, bool legacy);
// The bytes left to read.
uint64_t DsText_Remaining(const CStream& stream);
// True when `count` records of at least `minBytes` bytes each can still
// follow (count >= 0).
bool DsText_CanHold(const CStream& stream, int64_t count, int64_t minBytes);

// The older map text: "d:key:value" entries separated by ','. Entries are
// appended to the map without a duplicate check. False for a malformed entry
// (the entries before it stay).
class CDS_Map;
bool DsText_ReadLegacyMap(CDS_Map* map, const char* text);
