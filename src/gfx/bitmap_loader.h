// BitmapLoader: holds one image built from raw 32-bit pixels and hands out
// TBitmap copies of it.
//
// Byte order: the pixels given to BitmapLoader_CreateFromPixels are copied as
// they are, rows top to bottom; a TBitmap reads them as the bytes blue,
// green, red, alpha. A decoder that gives red, green, blue, alpha must swap
// before it calls this.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/bitmap_tbitmap.h"

class IBitmapLoader {
public:
    virtual ~IBitmapLoader();
    virtual bool GetFlag() const = 0;
    virtual int32_t GetCount() const = 0;
    virtual std::unique_ptr<TBitmap> GetBitmap(int32_t index) const = 0;
};

class BitmapLoader final : public IBitmapLoader {
public:
    // Takes a block of width x height x 4 + 52 bytes built in memory.
    BitmapLoader(std::unique_ptr<uint8_t[]> block, int32_t size);
    BitmapLoader() = default;

    bool GetFlag() const override { return false; }
    int32_t GetCount() const override { return count_; }
    // Null when index is not below the count; otherwise a new bitmap attached
    // to a fresh copy of the held block (the caller owns it).
    std::unique_ptr<TBitmap> GetBitmap(int32_t index) const override;

private:
    std::unique_ptr<uint8_t[]> block_;
    int32_t size_ = 0;
    int32_t count_ = 0;
};

// A loader holding one image of width x height 32-bit pixels, copied from
// `pixels`. Null pixels, or a size outside the image limits, give a loader
// that holds none (count 0).
std::unique_ptr<BitmapLoader> BitmapLoader_CreateFromPixels(const uint32_t* pixels, int32_t width, int32_t height);
