// Puts frame images on texture pages with a shelf packer: each frame is cut
// down to its visible pixels (alpha not 0), the pieces are sorted by height
// and laid left to right on shelves of a page, a new page starting when one
// is full. Each page becomes a PNG block in TXTR and each frame a TPAG entry
// whose target offsets give where the cut piece sits in the full frame.
#pragma once

#include <cstdint>
#include <vector>

#include "data_file_writer.h"

namespace kvtool {

// Pixel words 0xAABBGGRR, rows from the top.
struct FrameImage {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// The visible rectangle of a frame; a frame with no visible pixel is a 1 x 1
// piece at its top-left corner.
struct FrameCrop {
    int32_t x = 0, y = 0, width = 1, height = 1;
};
FrameCrop CropFrame(const FrameImage& frame);

// Decodes a PNG file's bytes with the runtime's own reader; false when they
// are not a PNG image.
bool DecodePngImage(const std::vector<uint8_t>& bytes, FrameImage* out);

// Adds the pages and entries to the writer; the writer's entry index of each
// frame, in the order given. False when a frame does not fit a page of the
// largest size (4096 x 4096).
bool PackFramesOnPages(DataFileWriter& writer, const std::vector<FrameImage>& frames, std::vector<int32_t>* entries);

}  // namespace kvtool
