// TBitmap: an in-memory BMP image behind the IBitmap interface, the exchange
// form of the image family (surface grabs, gradients, 32-bit images and the
// sprite loaders pass images to each other as TBitmaps).
//
// The block is a BMP file without its "BM" signature: the 40-byte information
// header starts at byte 12 and, in a block built in memory, the pixels at
// byte 52. Header words are little-endian (bitmap_bytes.h).
//
//   block  0 file size   4 reserved   8 pixel data offset   12 header size
//         16 width      20 height    24 planes             26 bits per pixel
//         28 compression (0)          52 pixel rows (a colour table first in
//                                        an 8-bit file)
//
// Two conventions for the offset field meet here: a block read from a stream
// keeps the file's value, so its pixels start at offset - 2; a block built in
// memory (Lock, BitmapLoader, the 8-bit widening) stores 52 and keeps its
// pixels at byte 52. The bitmap remembers where its pixels are, so the two
// never mix.
//
// Pixel byte order (what every entry point reads and writes): rows top to
// bottom, pitch bytes apart and never padded; a 24-bit pixel is the bytes
// blue, green, red; a 32-bit pixel the bytes blue, green, red, alpha (the word
// 0xAARRGGBB on this little-endian host). Nothing here reorders bytes.
//
// Formats (TBitmapPixelFormat): 1 one bit, 2 four bits, 3 eight bits,
// 4 fifteen bits, 5 sixteen bits, 6 twenty-four bits, 7 thirty-two bits.
#pragma once

#include <cstdint>
#include <memory>

class CStream;

enum TBitmapPixelFormat : int32_t {
    kPixelFormat1Bit = 1,
    kPixelFormat4Bit = 2,
    kPixelFormat8Bit = 3,
    kPixelFormat15Bit = 4,
    kPixelFormat16Bit = 5,
    kPixelFormat24Bit = 6,
    kPixelFormat32Bit = 7,
};

// Where the pixels of a block built in memory start, and the header size.
constexpr int32_t kBitmapHeaderBytes = 52;

class IBitmap {
public:
    virtual ~IBitmap();
    virtual void LoadFromStream(CStream* stream) = 0;
    virtual void SetWidth(int32_t width) = 0;
    virtual int32_t GetWidth() const = 0;
    virtual void SetHeight(int32_t height) = 0;
    virtual int32_t GetHeight() const = 0;
    virtual void SetPixelFormat(int32_t format) = 0;
    virtual int32_t GetPixelFormat() const = 0;
    virtual uint8_t* Lock(int32_t row, uint8_t** rowAddress, int32_t* pitch) = 0;
    virtual void Unlock(void* token) = 0;
    virtual void Assign(const IBitmap* other) = 0;
    virtual void Clear() = 0;
    virtual void* GetHandle() const = 0;
    virtual bool Attach(std::unique_ptr<uint8_t[]> block, int32_t size) = 0;
};

class TBitmap final : public IBitmap {
public:
    TBitmap() = default;
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    // Clears, then reads a "BM" file that fills the stream; any other
    // signature, an empty stream or a header that does not match the data
    // leaves the bitmap empty.
    void LoadFromStream(CStream* stream) override;

    // Each stores the value, adds 1 to the change counter (even for an
    // unchanged value) and recomputes the pitch; the block is not touched.
    void SetWidth(int32_t width) override;
    void SetHeight(int32_t height) override;
    void SetPixelFormat(int32_t format) override;
    int32_t GetWidth() const override { return width_; }
    int32_t GetHeight() const override { return height_; }
    int32_t GetPixelFormat() const override { return format_; }
    void* GetHandle() const override { return nullptr; }

    // The pixel start. Makes a zero-filled block of pitch x height + 52 bytes
    // (offset field 52) when there is none, or when the block no longer holds
    // height rows of the current pitch. Gives the pitch and the given row's
    // address through the out parameters (null for a row outside the
    // image). Null, with no block, for a negative or too large size.
    uint8_t* Lock(int32_t row, uint8_t** rowAddress, int32_t* pitch) override;
    void Unlock(void*) override {}

    // Frees the block; adds 1 to the counter.
    void Clear() override;
    // A copy of the other bitmap: its size, format, pitch and, when it has a
    // block, a copy of that block with the pixels at the same place.
    // Assigning a bitmap to itself changes nothing.
    void Assign(const IBitmap* other) override;
    // Takes a 32-bit block built in memory: pixels at the offset field,
    // width and height from the header, format 7, pitch 4 x width. A block
    // whose header does not fit its size is freed and the bitmap left empty
    // (false).
    bool Attach(std::unique_ptr<uint8_t[]> block, int32_t size) override;

    // Pixels, width, height, format and pitch from the block's header, for a
    // block read from a stream (pixels at offset field - 2).
    void UpdateFromHeader();

    // Bytes from one row to the next for a format and width.
    static int32_t ComputePitch(int32_t format, int32_t width);

    const uint8_t* GetBlock() const { return block_.get(); }
    int32_t GetBlockSize() const { return blockSize_; }
    int32_t GetPitch() const { return pitch_; }
    int32_t GetChangeCounter() const { return changeCounter_; }
    // Pixel rows, or null without a block.
    const uint8_t* GetPixels() const { return block_ ? block_.get() + pixelOffset_ : nullptr; }

private:
    // Reads the rest of a "BM" stream; false (nothing changed) when its
    // header does not match the data.
    bool ReadBMP(CStream* stream);
    // Replaces an 8-bit block by a 32-bit one built in memory.
    void WidenTo32(int64_t tableStart, int64_t tableEntries);
    // Whether the block holds height rows of the pitch from the pixel start.
    bool HoldsRows() const;

    std::unique_ptr<uint8_t[]> block_;
    int64_t pixelOffset_ = 0;  // where the pixels start in the block
    int32_t blockSize_ = 0;
    int32_t format_ = kPixelFormat32Bit;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t pitch_ = 0;
    int32_t changeCounter_ = -1;
};

// A new empty bitmap: no block, format 7, 0 x 0, pitch 0, counter -1.
std::unique_ptr<TBitmap> TBitmap_Create();
