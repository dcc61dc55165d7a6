/*
 * Wraps raw 32-bit pixels in one block, header first, which GetBitmap later copies and hands to
 * TBitmap::Attach; the header written here must pass the checks made there.
 */
#include "gfx/bitmap_loader.h"

#include <cstring>

#include "gfx/bitmap_bytes.h"

using namespace bitmap_bytes;

IBitmapLoader::~IBitmapLoader() = default;

// The count tests the member block_, which is declared first and already holds the pointer; the
// moved-from parameter is null by then.
BitmapLoader::BitmapLoader(std::unique_ptr<uint8_t[]> block, int32_t size)
    : block_(std::move(block)), size_(size), count_(block_ ? 1 : 0)
{
}

std::unique_ptr<TBitmap> BitmapLoader::GetBitmap(int32_t index) const
{
    if (index < 0 || index >= count_ || !block_) return nullptr;
    auto copy = std::make_unique<uint8_t[]>(static_cast<size_t>(size_));
    std::memcpy(copy.get(), block_.get(), static_cast<size_t>(size_));
    auto bitmap = TBitmap_Create();
    if (!bitmap->Attach(std::move(copy), size_)) return nullptr;
    return bitmap;
}

std::unique_ptr<BitmapLoader> BitmapLoader_CreateFromPixels(const uint32_t* pixels, int32_t width, int32_t height)
{
    if (!pixels || !SizeAllowed(width, height)) return std::make_unique<BitmapLoader>();
    const int64_t pixelBytes = int64_t(width) * height * 4;
    // A 2 x 3 image takes 24 + 52 = 76 bytes.
    const int64_t size = pixelBytes + kBitmapHeaderBytes;
    auto block = std::make_unique<uint8_t[]>(static_cast<size_t>(size));
    uint8_t* b = block.get();
    // Counted from the block's start, as Attach reads it; UpdateFromHeader instead subtracts 2
    // from a file's offset.
    WriteLE32(b + 8, kBitmapHeaderBytes);
    WriteLE32(b + 12, 40);
    WriteLE32(b + 16, static_cast<uint32_t>(width));
    WriteLE32(b + 20, static_cast<uint32_t>(height));
    WriteLE16(b + 24, 1);
    WriteLE16(b + 26, 32);
    WriteLE32(b + 28, 0);
    std::memcpy(b + kBitmapHeaderBytes, pixels, static_cast<size_t>(pixelBytes));
    return std::make_unique<BitmapLoader>(std::move(block), static_cast<int32_t>(size));
}
