// Writes the SPRT chunk: sprite records in the legacy layout (a frame count
// at +56) or the extended one (-1 there, then a record version and a kind),
// with the fields the writer's header selects (the version-2 flag: speed,
// speed type, and by record version the sequence and nine-slice offsets).
// Bitmap frames point at the writer's texture-page entries; precise sprites
// carry packed 1-bit masks. Vector and skeleton blocks are written as given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data_file_writer.h"
#include "sequences_chunk_writer.h"

namespace kvtool {

struct SpriteNineSliceSpec {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool enabled = true;
    int32_t tileModes[5] = {};
};

struct SpriteSpec {
    bool present = true;  // false leaves a zero record offset (an empty slot)
    std::string name;
    int32_t width = 1, height = 1;
    int32_t bboxLeft = 0, bboxTop = 0, bboxRight = 0, bboxBottom = 0;
    bool transparent = true, smooth = false, preload = true;
    uint32_t bboxMode = 0;
    uint32_t collisionKind = 0;  // 1 precise masks, 2 rotated box
    int32_t xOrigin = 0, yOrigin = 0;

    bool extended = false;
    // Legacy layout with the version-2 flag: a count of 0 at +56 and the real
    // count leading the frame block (always so for a sprite without frames).
    bool countInFrameBlock = false;
    uint32_t recordVersion = 3;
    int32_t kind = 0;  // 0 bitmap, 1 vector, 2 skeleton
    float speed = 30.0f;
    uint32_t speedType = 0;

    // Bitmap (and pre-rendered vector) frames: texture-page entry indices of
    // the writer; -1 writes offset 0.
    std::vector<int32_t> frames;
    // Masks of width x height bytes (nonzero = solid), packed on writing.
    std::vector<std::vector<uint8_t>> masks;

    bool hasSequence = false;
    std::vector<uint8_t> sequenceBlock;  // after the word the reader skips
    std::vector<SequenceSpec> sequence;  // one record written instead of the block
    bool hasNineSlice = false;
    SpriteNineSliceSpec nineSlice;

    uint32_t vectorVersion = 8;
    std::vector<uint8_t> vectorBlock;    // written after the frame list
    uint32_t skeletonVersion = 2;
    std::vector<uint32_t> skeletonWords;  // five (versions 0, 1) or three (2)
    std::vector<uint8_t> skeletonData;
};

// Rows of (width + 7) / 8 bytes, the leftmost pixel in the top bit.
std::vector<uint8_t> PackSpriteMask(int32_t width, int32_t height, const std::vector<uint8_t>& mask);

// Installs the SPRT emitter; the version-2 fields follow the header's major
// version at Build.
void SetSpritesChunk(DataFileWriter& writer, std::vector<SpriteSpec> sprites);

}  // namespace kvtool
