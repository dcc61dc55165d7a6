// CBitmap32: construction from TBitmaps, copies and stream records, and the
// whole-image operations. Gradients are in bitmap32_gradient.cpp, the
// background passes in bitmap32_background.cpp.
#include "gfx/bitmap32.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/stream.h"
#include "gfx/bitmap_bytes.h"

using namespace bitmap_bytes;

// Pixel words are copied to and from blue, green, red, alpha bytes with
// memcpy, which is that order only on a little-endian host.
static_assert(std::endian::native == std::endian::little, "pixel words are stored little-endian");

namespace {

// Moves past a nested stream (u32 length, then that many bytes; 0 means the
// rest of the stream) without reading it, as reading it would.
void SkipNested(CStream* stream)
{
    // The length is clamped to what is left: at position 104 of 200, a length of 500 moves to 200.
    // A position already past the end counts as nothing left.
    const uint64_t length = static_cast<uint32_t>(stream->ReadInteger());
    const uint64_t position = stream->GetPosition();
    const uint64_t size = stream->GetSize();
    const uint64_t remaining = position < size ? size - position : 0;
    stream->SetPosition(length == 0 ? std::max(position, size) : position + std::min(length, remaining));
}

}  // namespace

CBitmap32::~CBitmap32() = default;

// The Init methods call this before they read their source, so a failed one leaves an empty,
// invalid image instead of the old pixels.
void CBitmap32::Reset()
{
    valid_ = false;
    width_ = 0;
    height_ = 0;
    data_.byteSize = 0;
    data_.pixels.reset();
}

// The new pixels are all zero, hence fully transparent. Sizes come in as 64-bit so the product is
// not cut before use; storing it in the 32-bit byteSize relies on SizeAllowed. valid_ is set last,
// once buffer and size agree.
bool CBitmap32::Allocate(int64_t width, int64_t height)
{
    Reset();
    if (!SizeAllowed(width, height)) return false;
    data_.pixels = std::make_unique<uint32_t[]>(static_cast<size_t>(width * height));
    data_.byteSize = static_cast<int32_t>(width * height * 4);
    width_ = static_cast<int32_t>(width);
    height_ = static_cast<int32_t>(height);
    valid_ = true;
    return true;
}

bool CBitmap32::InitFromTBitmap(TBitmap* bitmap, bool removeBackground, bool smooth, bool keepAlpha)
{
    // With keepAlpha the source's alpha bytes are taken over; without it every pixel gets alpha
    // 255.
    return keepAlpha ? InitFromTBitmapAlpha(bitmap, removeBackground, smooth)
                     : InitFromAnyTBitmap(bitmap, removeBackground, smooth);
}

bool CBitmap32::InitFromAnyTBitmap(TBitmap* bitmap, bool removeBackground, bool smooth)
{
    Reset();
    if (!bitmap) return false;
    const int32_t format = bitmap->GetPixelFormat();
    if (format == kPixelFormat24Bit || format == kPixelFormat32Bit) {
        return InitFromTBitmapOpaque(bitmap, removeBackground, smooth);
    }
    // Other formats are copied first; the copy is of a format that is not
    // read, so the image stays empty.
    TBitmap copy;
    copy.Assign(bitmap);
    return InitFromTBitmapOpaque(&copy, removeBackground, smooth);
}

bool CBitmap32::InitFromTBitmapOpaque(TBitmap* bitmap, bool removeBackground, bool smooth)
{
    Reset();
    if (!bitmap) return false;
    const int32_t format = bitmap->GetPixelFormat();
    if (format != kPixelFormat24Bit && format != kPixelFormat32Bit) return false;
    const int32_t step = format == kPixelFormat24Bit ? 3 : 4;
    // Tested before Lock because Allocate applies the same test: refusing the size there would
    // return with the bitmap still locked.
    if (!SizeAllowed(bitmap->GetWidth(), bitmap->GetHeight())) return false;
    int32_t pitch = 0;
    const uint8_t* rows = bitmap->Lock(0, nullptr, &pitch);
    if (!rows || !Allocate(bitmap->GetWidth(), bitmap->GetHeight())) return false;
    uint32_t* out = data_.pixels.get();
    for (int32_t y = 0; y < height_; ++y) {
        // Rows are found through pitch, not width times step, since a row may be padded. The bytes
        // 0x10, 0x20, 0x30 become the word 0xFF302010.
        const uint8_t* p = rows + int64_t(y) * pitch;
        for (int32_t x = 0; x < width_; ++x, p += step) {
            *out++ = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        }
    }
    bitmap->Unlock(nullptr);
    if (removeBackground) RemoveBackground(smooth);
    return true;
}

bool CBitmap32::InitFromTBitmapAlpha(TBitmap* bitmap, bool removeBackground, bool smooth)
{
    Reset();
    if (!bitmap || bitmap->GetPixelFormat() != kPixelFormat32Bit) return false;
    // A bitmap with a system handle would be assigned to itself first to
    // bring its pixels into memory; a TBitmap here never has one.
    if (bitmap->GetHandle()) bitmap->Assign(bitmap);
    if (!SizeAllowed(bitmap->GetWidth(), bitmap->GetHeight())) return false;
    int32_t pitch = 0;
    const uint8_t* rows = bitmap->Lock(0, nullptr, &pitch);
    if (!rows || !Allocate(bitmap->GetWidth(), bitmap->GetHeight())) return false;
    for (int32_t y = 0; y < height_; ++y) {
        // A 32-bit row already has the layout of the pixel words, so it is copied whole, alpha
        // included.
        std::memcpy(data_.pixels.get() + int64_t(y) * width_, rows + int64_t(y) * pitch, size_t(width_) * 4);
    }
    bitmap->Unlock(nullptr);
    if (removeBackground) RemoveBackground(smooth);
    return true;
}

bool CBitmap32::InitCopy(const CBitmap32& other)
{
    // Must come before Reset, which would free the very pixels to be copied.
    if (&other == this) return valid_;
    Reset();
    if (!other.valid_ || !Allocate(other.width_, other.height_)) return false;
    std::memcpy(data_.pixels.get(), other.data_.pixels.get(), size_t(data_.byteSize));
    return true;
}

bool CBitmap32::InitSubImage(const CBitmap32& other, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (&other == this) {
        // Cut from a copy: emptying this image first would free the source.
        CBitmap32 source;
        source.InitCopy(other);
        return InitSubImage(source, x, y, width, height);
    }
    Reset();
    // A rectangle that sticks out is refused, not clipped: x = 90 with width 20 in an image 100
    // wide gives 110 and fails. The sums are 64-bit so that a huge width cannot wrap round and
    // pass.
    if (!other.valid_ || x < 0 || y < 0 || width < 1 || height < 1 || int64_t(x) + width > other.width_ ||
        int64_t(y) + height > other.height_ || !Allocate(width, height)) {
        return false;
    }
    for (int32_t row = 0; row < height; ++row) {
        std::memcpy(data_.pixels.get() + int64_t(row) * width,
                    other.data_.pixels.get() + (int64_t(y) + row) * other.width_ + x, size_t(width) * 4);
    }
    return true;
}

// Reads one of two record forms: 540 has a presence flag and a plain nested stream, 800 has no
// flag and a compressed one. Any other version fails with only the version number consumed.
bool CBitmap32::InitFromStream(CStream* stream)
{
    Reset();
    if (!stream) return false;
    const int32_t version = stream->ReadInteger();
    std::unique_ptr<CStream> nested;
    int32_t width = 0;
    int32_t height = 0;
    if (version == 540) {
        if (!stream->ReadBoolean()) return false;
        width = stream->ReadInteger();
        height = stream->ReadInteger();
        if (!SizeAllowed(width, height)) {
            // Stepping over the pixel data leaves the stream at whatever follows this record, so
            // the caller can read on.
            SkipNested(stream);
            return false;
        }
        nested = stream->ReadStream();
    } else if (version == 800) {
        width = stream->ReadInteger();
        height = stream->ReadInteger();
        // Not inflated at all for a size no image may have.
        if (!SizeAllowed(width, height)) {
            SkipNested(stream);
            return false;
        }
        nested = stream->ReadCompressedStream();
    } else {
        return false;
    }
    // The pixels must all be there before anything is allocated for them.
    const int64_t bytes = int64_t(width) * height * 4;
    // A 64 by 32 image needs 8192 bytes; fewer is a failure, while extra bytes are ignored.
    if (!nested || nested->GetSize() < uint64_t(bytes) || !Allocate(width, height)) return false;
    nested->SetPosition(0);
    if (nested->ReadBytes(data_.pixels.get(), bytes) != bytes) {
        // Allocate has already marked the image valid, so a short read must empty it again.
        Reset();
        return false;
    }
    return true;
}

CBitmap32::OpaqueBounds CBitmap32::GetOpaqueBounds() const
{
    OpaqueBounds bounds;
    if (!valid_ || width_ < 1 || height_ < 1) return bounds;
    // Starts inverted so the first visible pixel sets all four sides. An entirely transparent 4 by
    // 4 image therefore returns left 3, top 3, right 0, bottom 0. Right and bottom are inclusive.
    bounds = {width_ - 1, height_ - 1, 0, 0};
    const uint32_t* p = data_.pixels.get();
    for (int32_t y = 0; y < height_; ++y) {
        for (int32_t x = 0; x < width_; ++x, ++p) {
            // Below this value the top byte, alpha, is zero; even alpha 1 counts as visible.
            if (*p < 0x01000000u) continue;
            bounds.left = std::min(bounds.left, x);
            bounds.top = std::min(bounds.top, y);
            bounds.right = std::max(bounds.right, x);
            bounds.bottom = std::max(bounds.bottom, y);
        }
    }
    return bounds;
}

namespace {

// A new TBitmap of the format and size with its block made; null when the
// block cannot be made.
std::unique_ptr<TBitmap> NewLockedBitmap(int32_t format, int32_t width, int32_t height, uint8_t** rows,
                                         int32_t* pitch)
{
    auto bitmap = TBitmap_Create();
    bitmap->SetPixelFormat(format);
    bitmap->SetWidth(width);
    bitmap->SetHeight(height);
    *rows = bitmap->Lock(0, nullptr, pitch);
    // On success the block is still locked, and the caller must unlock it after writing the rows.
    return *rows ? std::move(bitmap) : nullptr;
}

}  // namespace

// Alpha is dropped, so an image taken through this and back through InitFromTBitmapOpaque comes
// out fully opaque.
std::unique_ptr<TBitmap> CBitmap32::ToTBitmap24() const
{
    if (!valid_) return nullptr;
    uint8_t* rows = nullptr;
    int32_t pitch = 0;
    auto bitmap = NewLockedBitmap(kPixelFormat24Bit, width_, height_, &rows, &pitch);
    if (!bitmap) return nullptr;
    const uint32_t* in = data_.pixels.get();
    for (int32_t y = 0; y < height_; ++y) {
        uint8_t* p = rows + int64_t(y) * pitch;
        for (int32_t x = 0; x < width_; ++x, p += 3) {
            const uint32_t word = *in++;
            p[0] = uint8_t(word);
            p[1] = uint8_t(word >> 8);
            p[2] = uint8_t(word >> 16);
        }
    }
    bitmap->Unlock(nullptr);
    return bitmap;
}

std::unique_ptr<TBitmap> CBitmap32::ToTBitmap32() const
{
    if (!valid_) return nullptr;
    uint8_t* rows = nullptr;
    int32_t pitch = 0;
    auto bitmap = NewLockedBitmap(kPixelFormat32Bit, width_, height_, &rows, &pitch);
    if (!bitmap) return nullptr;
    for (int32_t y = 0; y < height_; ++y) {
        // Copied row by row because the bitmap's pitch may differ from this image's width times 4.
        std::memcpy(rows + int64_t(y) * pitch, data_.pixels.get() + int64_t(y) * width_, size_t(width_) * 4);
    }
    bitmap->Unlock(nullptr);
    return bitmap;
}

void CBitmap32::SetAlphaFromBitmap(const CBitmap32* other)
{
    if (!valid_ || !other || !other->valid_) return;
    // Only the overlap from the top left corner is changed; pixels beyond the other image keep
    // their alpha.
    const int32_t width = std::min(width_, other->width_);
    const int32_t height = std::min(height_, other->height_);
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* p = data_.pixels.get() + int64_t(y) * width_;
        const uint32_t* q = other->data_.pixels.get() + int64_t(y) * other->width_;
        for (int32_t x = 0; x < width; ++x) {
            // The other image's brightness is the mask and its own alpha is ignored. Channels 100,
            // 150 and 200 give 450 / 3 = 150, so alpha 255 drops to 150 while alpha 100 stays:
            // alpha is never raised.
            const uint32_t grey = ((q[x] >> 16 & 0xFF) + (q[x] >> 8 & 0xFF) + (q[x] & 0xFF)) / 3;
            const uint32_t alpha = std::min(p[x] >> 24, grey);
            p[x] = (p[x] & 0x00FFFFFFu) | alpha << 24;
        }
    }
}

void CBitmap32::Resize(int32_t newWidth, int32_t newHeight)
{
    // A refused size leaves the image as it was, unlike the Init methods, which empty it.
    if (!valid_ || (newWidth == width_ && newHeight == height_) || !SizeAllowed(newWidth, newHeight)) return;
    auto pixels = std::make_unique<uint32_t[]>(size_t(int64_t(newWidth) * newHeight));
    const uint32_t* old = data_.pixels.get();
    for (int32_t i = 0; i < newHeight; ++i) {
        // Nearest-pixel sampling, rounded down: from 4 rows to 2, rows 0 and 2 are taken; from 2
        // to 4, the rows are 0, 0, 1, 1. Since i is below newHeight, the result stays below
        // height_.
        const int64_t sy = int64_t(i) * height_ / newHeight;
        for (int32_t j = 0; j < newWidth; ++j) {
            const int64_t sx = int64_t(j) * width_ / newWidth;
            pixels[size_t(int64_t(i) * newWidth + j)] = old[sy * width_ + sx];
        }
    }
    // Replaced only after the loop, because old points into the buffer that this assignment frees.
    data_.pixels = std::move(pixels);
    width_ = newWidth;
    height_ = newHeight;
    data_.byteSize = static_cast<int32_t>(int64_t(newWidth) * newHeight * 4);
}
