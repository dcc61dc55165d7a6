// TBitmap: size, format, block ownership and copies. Reading BMP streams is
// in bitmap_bmp_read.cpp.
#include "gfx/bitmap_tbitmap.h"

#include <climits>
#include <cstring>

#include "gfx/bitmap_bytes.h"

using namespace bitmap_bytes;

namespace {

// Sizes Lock may allocate for: zero sides are allowed (a block of the header
// alone), anything else within the family's limits.
bool LockSizeAllowed(int64_t width, int64_t height)
{
    if (width < 0 || height < 0) return false;
    if (width == 0 || height == 0) return width <= kMaxBitmapSide && height <= kMaxBitmapSide;
    return SizeAllowed(width, height);
}

}  // namespace

IBitmap::~IBitmap() = default;

TBitmap::~TBitmap()
{
    block_.reset();
    ++changeCounter_;
}

std::unique_ptr<TBitmap> TBitmap_Create()
{
    return std::make_unique<TBitmap>();
}

int32_t TBitmap::ComputePitch(int32_t format, int32_t width)
{
    int64_t w = width;
    int64_t pitch;
    switch (format) {
    case kPixelFormat1Bit: pitch = w / 8; break;
    case kPixelFormat4Bit: pitch = w / 2; break;
    case kPixelFormat8Bit: pitch = w; break;
    case kPixelFormat15Bit:
    case kPixelFormat16Bit: pitch = 2 * w; break;
    case kPixelFormat24Bit: pitch = 3 * w; break;
    default: pitch = 4 * w; break;
    }
    // A width no image can have saturates; Lock refuses it.
    if (pitch > INT32_MAX) return INT32_MAX;
    if (pitch < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(pitch);
}

void TBitmap::SetWidth(int32_t width)
{
    width_ = width;
    ++changeCounter_;
    pitch_ = ComputePitch(format_, width_);
}

void TBitmap::SetHeight(int32_t height)
{
    height_ = height;
    ++changeCounter_;
    pitch_ = ComputePitch(format_, width_);
}

void TBitmap::SetPixelFormat(int32_t format)
{
    format_ = format;
    ++changeCounter_;
    pitch_ = ComputePitch(format_, width_);
}

bool TBitmap::HoldsRows() const
{
    if (!block_ || pitch_ < 0 || height_ < 0 || pixelOffset_ < 0 || pixelOffset_ > blockSize_) return false;
    return int64_t(pitch_) * height_ <= blockSize_ - pixelOffset_;
}

uint8_t* TBitmap::Lock(int32_t row, uint8_t** rowAddress, int32_t* pitch)
{
    if (pitch) *pitch = pitch_;
    if (rowAddress) *rowAddress = nullptr;
    if (!HoldsRows()) {
        // No block yet, or one the size or format has outgrown: rows written
        // at the current pitch must stay inside the block.
        if (!LockSizeAllowed(width_, height_) || pitch_ < 0) return nullptr;
        const int64_t size = int64_t(pitch_) * height_ + kBitmapHeaderBytes;
        block_ = std::make_unique<uint8_t[]>(static_cast<size_t>(size));
        WriteLE32(block_.get() + 8, kBitmapHeaderBytes);
        blockSize_ = static_cast<int32_t>(size);
        pixelOffset_ = kBitmapHeaderBytes;
        ++changeCounter_;
    }
    uint8_t* pixels = block_.get() + pixelOffset_;
    if (rowAddress && (row == 0 || (row > 0 && row < height_))) *rowAddress = pixels + int64_t(row) * pitch_;
    return pixels;
}

void TBitmap::Clear()
{
    block_.reset();
    blockSize_ = 0;
    pixelOffset_ = 0;
    ++changeCounter_;
}

void TBitmap::Assign(const IBitmap* other)
{
    if (other == this) return;
    Clear();
    if (!other) return;
    width_ = other->GetWidth();
    height_ = other->GetHeight();
    pitch_ = ComputePitch(format_, width_);
    const auto* source = dynamic_cast<const TBitmap*>(other);
    if (!source || !source->block_) return;
    // The copy keeps the pixels where the source has them: a block read from
    // a stream and one built in memory place them differently, and a block
    // made by Lock carries no size in its header to derive them from.
    block_ = std::make_unique<uint8_t[]>(static_cast<size_t>(source->blockSize_));
    std::memcpy(block_.get(), source->block_.get(), static_cast<size_t>(source->blockSize_));
    blockSize_ = source->blockSize_;
    pixelOffset_ = source->pixelOffset_;
    format_ = source->format_;
    pitch_ = source->pitch_;
    ++changeCounter_;
}

bool TBitmap::Attach(std::unique_ptr<uint8_t[]> block, int32_t size)
{
    Clear();
    if (!block || size < kBitmapHeaderBytes) return false;
    const int64_t offset = ReadLE32(block.get() + 8);
    const int64_t width = static_cast<int32_t>(ReadLE32(block.get() + 16));
    const int64_t height = static_cast<int32_t>(ReadLE32(block.get() + 20));
    if (!SizeAllowed(width, height) || offset < kBitmapHeaderBytes || offset > size ||
        width * height * 4 > size - offset) {
        return false;
    }
    block_ = std::move(block);
    blockSize_ = size;
    pixelOffset_ = offset;
    width_ = static_cast<int32_t>(width);
    height_ = static_cast<int32_t>(height);
    format_ = kPixelFormat32Bit;
    pitch_ = static_cast<int32_t>(4 * width);
    ++changeCounter_;
    return true;
}

void TBitmap::UpdateFromHeader()
{
    if (!block_ || blockSize_ < kBitmapHeaderBytes) return;
    const uint8_t* b = block_.get();
    const int64_t offset = int64_t(ReadLE32(b + 8)) - 2;
    const int32_t width = static_cast<int32_t>(ReadLE32(b + 16));
    const int32_t height = static_cast<int32_t>(ReadLE32(b + 20));
    int32_t format;
    switch (ReadLE16(b + 26)) {
    case 1: format = kPixelFormat1Bit; break;
    case 4: format = kPixelFormat4Bit; break;
    case 8: format = kPixelFormat8Bit; break;
    case 15: format = kPixelFormat15Bit; break;
    case 16: format = kPixelFormat16Bit; break;
    case 24: format = kPixelFormat24Bit; break;
    default: format = kPixelFormat32Bit; break;
    }
    const int32_t pitch = ComputePitch(format, width);
    // A header that does not fit the block changes nothing.
    if (offset < 0 || offset > blockSize_ || width < 0 || height < 0 || pitch < 0 ||
        int64_t(pitch) * height > blockSize_ - offset) {
        return;
    }
    pixelOffset_ = offset;
    width_ = width;
    height_ = height;
    format_ = format;
    pitch_ = pitch;
}
