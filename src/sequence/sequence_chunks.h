// The readers of the ACRV (animation curves) and SEQN (sequences) chunks and
// of the sequence record a sprite embeds. Every word is read in place through
// the little-endian accessors; every offset, count and text is checked against
// the file before use, and a bad record stops the load with an error naming
// the chunk, the offset and the field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CAnimCurve;
class CSequence;
class CSequenceBaseTrack;

// A bounded read position over the file image. The first failed read records
// its error; later reads fail at once.
struct SequenceChunkCursor {
    const uint8_t* image = nullptr;
    size_t size = 0;  // records end here: the end of the chunk that holds them
    size_t imageSize = 0;  // texts lie anywhere in the file
    size_t position = 0;
    const char* tag = "SEQN";
    std::string* error = nullptr;
    bool failed = false;

    bool Fail(size_t at, const char* field);
    bool I32(int32_t* out, const char* field);
    bool F32(float* out, const char* field);
    // A count of records of at least `minBytes` bytes each that the rest of
    // the file can hold (0 or more).
    bool Count(int32_t* out, size_t minBytes, const char* field);
    // The text at a file offset read here: null for 0, an error when the
    // offset leaves the file or the text has no end.
    bool Text(const char** out, const char* field);
    // Moves to the next multiple of 4 (within the file).
    bool Align4(const char* field);
};

// ACRV: every curve in the first free slot of the curve table, its id its
// position in the list. False, with the error set, for a bad chunk.
bool AnimCurve_Load(const uint8_t* image, size_t imageSize, size_t data, size_t dataSize, std::string* error);
// SEQN: every sequence in the first free slot of the sequence table.
bool Sequence_Load(const uint8_t* image, size_t imageSize, size_t data, size_t dataSize, std::string* error);

// The sequence a sprite record embeds, read from the record at `record` (4
// bytes past the sprite's sequence offset) and bounded by the sprite chunk's
// end; in no table, held by the root container. Null, with the error set
// (naming SPRT), for a bad record.
CSequence* Sequence_LoadEmbedded(const uint8_t* image, size_t imageSize, size_t record, size_t chunkEnd,
                                 std::string* error);

// The number of curves and sequences the data file held.
extern int32_t AnimCurvesFromData;
extern int32_t SequencesFromData;
