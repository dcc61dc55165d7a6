// CBitmap32: the 32-bit working image. Sprites, backgrounds and their frames
// are assembled, cut, resized, keyed and alpha-masked in this form before they
// become textures or collision masks.
//
// Byte order at each entry point:
// - Pixel words are 0xAARRGGBB, stored as the bytes blue, green, red, alpha
//   (rows top to bottom, no padding). Textures take red, green, blue, alpha:
//   Texture_CreateFromBitmap32 swaps red and blue, nothing here does (the
//   conversion points are listed in gfx/pixel_order.h).
// - Colours given to InitFilled, InitGradient and BlendColour are script
//   colours 0xBBGGRR (red in the low byte).
// - InitFromTBitmapOpaque reads 24-bit TBitmap pixels as blue, green, red and
//   32-bit ones as blue, green, red with the fourth byte ignored;
//   InitFromTBitmapAlpha and InitFromStream take the bytes blue, green, red,
//   alpha as they are; ToTBitmap24 writes blue, green, red and ToTBitmap32
//   blue, green, red, alpha. A TBitmap → CBitmap32 (alpha kept) → TBitmap
//   round trip leaves every byte where it was.
//
// An empty image (valid false) is 0 x 0 with no pixels. Every size is held to
// the limits of bitmap_bytes.h; a size outside them, like any bad input,
// gives an empty image.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/bitmap_tbitmap.h"

class CStream;

class CBitmap32 {
public:
    // The {byte size, pixels} pair; callers take the pixel pointer.
    struct DataBlock {
        int32_t byteSize = 0;
        std::unique_ptr<uint32_t[]> pixels;
    };
    struct OpaqueBounds {
        int32_t left = 0;
        int32_t top = 0;
        int32_t right = 0;
        int32_t bottom = 0;
    };

    CBitmap32() = default;
    virtual ~CBitmap32();
    CBitmap32(const CBitmap32&) = delete;
    CBitmap32& operator=(const CBitmap32&) = delete;

    // Constructors: each empties the image first and gives whether it ended
    // valid.
    // Width and height raised to at least 1; every pixel opaque `colour`.
    bool InitFilled(int32_t width, int32_t height, uint32_t colour);
    // A gradient from colour1 to colour2 of the given kind (0 left to right,
    // 1 top to bottom, 2 rectangular, 3 elliptical, 4 from both sides, 5 from
    // top and bottom; any other kind draws nothing: black), all opaque.
    bool InitGradient(int32_t width, int32_t height, uint32_t colour1, uint32_t colour2, int32_t kind);
    bool InitFromTBitmap(TBitmap* bitmap, bool removeBackground, bool smooth, bool keepAlpha);
    bool InitFromAnyTBitmap(TBitmap* bitmap, bool removeBackground, bool smooth);
    // 24-bit and 32-bit sources only; alpha becomes 255.
    bool InitFromTBitmapOpaque(TBitmap* bitmap, bool removeBackground, bool smooth);
    // 32-bit sources only; alpha kept.
    bool InitFromTBitmapAlpha(TBitmap* bitmap, bool removeBackground, bool smooth);
    bool InitCopy(const CBitmap32& other);
    // Empty unless the rectangle (of positive size) lies inside the other
    // image.
    bool InitSubImage(const CBitmap32& other, int32_t x, int32_t y, int32_t width, int32_t height);
    // A version 540 or 800 record; anything else, a truncated record or too
    // few pixel bytes give an empty image.
    bool InitFromStream(CStream* stream);

    bool IsValid() const { return valid_; }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    const DataBlock* GetDataBlock() const { return &data_; }
    uint32_t* GetPixels() { return data_.pixels.get(); }
    const uint32_t* GetPixels() const { return data_.pixels.get(); }

    // The smallest rectangle holding every pixel with alpha; all 0 for an
    // empty image, (width - 1, height - 1, 0, 0) for a transparent one.
    OpaqueBounds GetOpaqueBounds() const;
    std::unique_ptr<TBitmap> ToTBitmap24() const;
    std::unique_ptr<TBitmap> ToTBitmap32() const;
    // Lowers each pixel's alpha to the other image's grey level at the same
    // place, over the area the two share from the top-left corner.
    void SetAlphaFromBitmap(const CBitmap32* other);
    // Nearest-neighbour; nothing for an empty image, an unchanged size or a
    // size outside the limits.
    void Resize(int32_t newWidth, int32_t newHeight);

    // Each colour byte of c1 x (1 - t) + c2 x t, rounded (ties to even).
    static uint32_t BlendColour(uint32_t colour1, uint32_t colour2, double t);

private:
    void Reset();
    // Makes width x height zero pixels (valid); false outside the limits.
    bool Allocate(int64_t width, int64_t height);
    // Key from the bottom-left pixel, fill, and smooth when asked.
    void RemoveBackground(bool smooth);

    bool valid_ = false;
    int32_t width_ = 0;
    int32_t height_ = 0;
    DataBlock data_;
};
