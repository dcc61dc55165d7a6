// Reading a BMP file from a stream into a TBitmap.
//
// The whole stream is the file. Its header is checked against the data
// before anything is kept: the information header and the pixel offset lie
// inside the block, the size is positive and within the family's limits,
// one plane, no compression, a known bit depth, rows that need no padding
// (the block layout has none) and pitch x height bytes of pixels after the
// offset. Files stored top-down (negative height) are refused the same way.
// A file that fails any check leaves the bitmap empty.
#include <algorithm>
#include <cstring>
#include <utility>

#include "core/stream.h"
#include "gfx/bitmap_bytes.h"
#include "gfx/bitmap_tbitmap.h"

using namespace bitmap_bytes;

namespace {

// Block offsets (the file's offsets less the 2 signature bytes).
constexpr int64_t kOffsetField = 8;
constexpr int64_t kInfoHeader = 12;
constexpr int64_t kInfoHeaderMin = 40;

struct BmpLayout {
    int64_t pixelStart = 0;
    int64_t tableStart = 0;
    int32_t bits = 0;
};

bool CheckHeader(const uint8_t* block, int64_t blockSize, BmpLayout* layout)
{
    if (blockSize < kBitmapHeaderBytes) return false;
    const int64_t headerSize = ReadLE32(block + kInfoHeader);
    if (headerSize < kInfoHeaderMin || kInfoHeader + headerSize > blockSize) return false;
    const int64_t pixelStart = int64_t(ReadLE32(block + kOffsetField)) - 2;
    if (pixelStart < kInfoHeader + headerSize || pixelStart > blockSize) return false;
    const int64_t width = static_cast<int32_t>(ReadLE32(block + 16));
    const int64_t height = static_cast<int32_t>(ReadLE32(block + 20));
    if (!SizeAllowed(width, height)) return false;
    if (ReadLE16(block + 24) != 1 || ReadLE32(block + 28) != 0) return false;
    const int32_t bits = ReadLE16(block + 26);
    int64_t storedBits;
    switch (bits) {
    case 1: case 4: case 8: case 16: case 24: case 32: storedBits = bits; break;
    case 15: storedBits = 16; break;
    default: return false;
    }
    // Rows of a file are padded to 4 bytes; only rows that need no padding
    // read correctly with an unpadded pitch.
    if ((width * storedBits) % 32 != 0) return false;
    const int64_t pitch = width * storedBits / 8;
    if (pitch * height > blockSize - pixelStart) return false;
    layout->pixelStart = pixelStart;
    layout->tableStart = kInfoHeader + headerSize;
    layout->bits = bits;
    return true;
}

}  // namespace

void TBitmap::LoadFromStream(CStream* stream)
{
    Clear();
    if (!stream || stream->GetPosition() >= stream->GetSize()) return;
    uint8_t signature[2] = {};
    if (stream->ReadBytes(signature, 2) != 2) return;
    if (signature[0] != 0x42 || signature[1] != 0x4D) return;
    ReadBMP(stream);
}

bool TBitmap::ReadBMP(CStream* stream)
{
    const uint64_t streamSize = stream->GetSize();
    if (streamSize < 2 + kBitmapHeaderBytes || streamSize > CStream::kMaxSize) return false;
    const int64_t blockSize = static_cast<int64_t>(streamSize) - 2;
    auto block = std::make_unique<uint8_t[]>(static_cast<size_t>(blockSize));
    stream->Seek(0, 0);
    uint8_t signature[2] = {};
    if (stream->ReadBytes(signature, 2) != 2) return false;
    if (stream->ReadBytes(block.get(), blockSize) != blockSize) return false;
    BmpLayout layout;
    if (!CheckHeader(block.get(), blockSize, &layout)) return false;

    block_ = std::move(block);
    blockSize_ = static_cast<int32_t>(blockSize);
    UpdateFromHeader();
    uint8_t* pixels = block_.get() + pixelOffset_;
    const int64_t rowBytes = int64_t(pitch_) * height_;
    // Pixels that follow the file in the stream (none when the file fills
    // it: they are already in the block).
    stream->ReadBytes(pixels, std::min<int64_t>(rowBytes, blockSize_ - pixelOffset_));

    // Files store the bottom row first.
    for (int32_t i = 0; i < height_ - 1 - i; ++i) {
        std::swap_ranges(pixels + int64_t(i) * pitch_, pixels + int64_t(i + 1) * pitch_,
                         pixels + int64_t(height_ - 1 - i) * pitch_);
    }
    ++changeCounter_;

    if (format_ == kPixelFormat8Bit) {
        const int64_t entries = std::min<int64_t>(256, (layout.pixelStart - layout.tableStart) / 4);
        WidenTo32(layout.tableStart, entries);
    }
    return true;
}

void TBitmap::WidenTo32(int64_t tableStart, int64_t tableEntries)
{
    const int64_t pixelBytes = int64_t(width_) * height_ * 4;
    const int64_t size = pixelBytes + kBitmapHeaderBytes;
    auto wide = std::make_unique<uint8_t[]>(static_cast<size_t>(size));
    std::memcpy(wide.get(), block_.get(), kBitmapHeaderBytes);
    WriteLE16(wide.get() + 26, 32);
    WriteLE32(wide.get() + kOffsetField, kBitmapHeaderBytes);
    const uint8_t* table = block_.get() + tableStart;
    const uint8_t* source = block_.get() + pixelOffset_;
    uint8_t* out = wide.get() + kBitmapHeaderBytes;
    for (int32_t y = 0; y < height_; ++y) {
        const uint8_t* row = source + int64_t(y) * pitch_;
        for (int32_t x = 0; x < width_; ++x, out += 4) {
            const int64_t index = row[x];
            // Table entries are blue, green, red, reserved; an index past the
            // table is black.
            if (index < tableEntries) std::memcpy(out, table + 4 * index, 3);
            out[3] = 0xFF;
        }
    }
    block_ = std::move(wide);
    blockSize_ = static_cast<int32_t>(size);
    pixelOffset_ = kBitmapHeaderBytes;
    format_ = kPixelFormat32Bit;
    pitch_ = 4 * width_;
    ++changeCounter_;
}
