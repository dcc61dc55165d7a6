// Textures of vector sprites: gradient ramps (256 x 1 linear, 64 x 64
// radial) and the bitmap items decoded by kind. Bitmap data is checked
// against its blobs: palette indices past the palette and pixels past the
// data come out transparent.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gfx/image_limits.h"
#include "gfx/texture_table.h"
#include "core/memory_manager.h"
#include "sprite/sprite_file_load.h"
#include "sprite/vector_data.h"

namespace {

// Byte 0 is the lowest one, which holds red in the words DecodeImage builds: for 0x80FF4020, k = 1
// gives 0x40.
uint32_t ColourByte(uint32_t colour, int k) { return (colour >> (8 * k)) & 0xFF; }

// JPEG, PNG or GIF bytes into red, green, blue, alpha words.
std::vector<uint32_t> DecodeImage(const uint8_t* data, size_t size, int32_t* width, int32_t* height)
{
    // On failure the result is empty and *width and *height keep what the caller put there, which
    // is why VectorBitmap_Decode sets both to 0 before it calls.
    std::vector<uint32_t> out;
    int32_t w = 0, h = 0;
    uint8_t* pixels = Sprite_DecodeImage(data, size, true, &w, &h);
    if (pixels == nullptr) return out;
    // Both factors are widened first, so the product is not computed in 32 bits.
    out.resize(size_t(w) * size_t(h));
    for (size_t i = 0; i < out.size(); ++i) {
        const uint8_t* p = pixels + 4 * i;  // blue, green, red, alpha
        out[i] = uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16 | uint32_t(p[3]) << 24;
    }
    // The decoder's block belongs to this function once it is returned, and the words are a
    // separate copy, so it can go here.
    MemoryManager::Free(pixels);
    *width = w;
    *height = h;
    return out;
}

// Inflates at most `limit` bytes; fewer when the stream ends or is damaged.
std::vector<uint8_t> InflateBounded(const uint8_t* data, size_t size, size_t limit)
{
    // The whole limit is allocated up front and avail_out counts down from it, so limit -
    // avail_out is the number of bytes really produced. The zeroed z_stream makes zlib use its own
    // allocator.
    std::vector<uint8_t> out(limit);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return {};
    z.next_in = const_cast<Bytef*>(data);
    // avail_in is narrower than size_t on 64-bit builds, so the size is capped before the cast
    // instead of wrapping to a small number.
    z.avail_in = uInt(std::min<size_t>(size, 0x7FFFFFFF));
    z.next_out = out.data();
    z.avail_out = uInt(limit);
    while (z.avail_out > 0) {
        const int rc = inflate(&z, Z_NO_FLUSH);
        // The normal end of the stream (Z_STREAM_END) leaves here too, just like damaged or
        // exhausted input. The bytes written so far are kept in each case.
        if (rc != Z_OK) break;
    }
    out.resize(limit - z.avail_out);
    inflateEnd(&z);
    return out;
}

}  // namespace

// Finds the first record at or past t and blends it with the one before. With ratios 0 and 200 and
// t = 50, e is 50 * 256 / 200 = 64, a quarter of the way, so a channel going from 0 to 255 gives
// 63. Before the first record and after the last one their colours hold unchanged.
uint32_t VectorGradient_Colour(const std::vector<VectorGradientRecord>& records, int32_t t)
{
    // No records means the word 0, which is transparent, so a gradient without records still gets
    // a full-size texture.
    if (records.empty()) return 0;
    t = std::clamp(t, 0, 255);
    if (t < records[0].ratio) return records[0].colour;
    // The walk starts at 1 because the blend reads records[i - 1]. A single record therefore ends
    // in the back() case below.
    size_t i = 1;
    while (i < records.size() && records[i].ratio < t) ++i;
    if (i >= records.size()) return records.back().colour;
    const int64_t r0 = records[i - 1].ratio, r1 = records[i].ratio;
    // Ratios out of order (or outside 0..255) would give a weight outside the
    // two colours.
    const int32_t e = r1 == r0 ? 0 : int32_t(std::clamp<int64_t>(((t - r0) * 256) / (r1 - r0), 0, 256));
    const uint32_t c0 = records[i - 1].colour, c1 = records[i].colour;
    uint32_t out = 0;
    for (int k = 0; k < 4; ++k) {
        // Each product is rounded down on its own, so a channel can come out one low: 255 blended
        // with 255 at e = 100 gives 99 + 155 = 254.
        const uint32_t v = ColourByte(c1, k) * uint32_t(e) / 256 + ColourByte(c0, k) * uint32_t(256 - e) / 256;
        out |= std::min<uint32_t>(v, 255) << (8 * k);
    }
    return out;
}

// An unknown kind returns no texels and a 0 x 0 size; callers test for the empty vector to tell
// that no texture can be made.
std::vector<uint32_t> VectorGradient_Texels(int32_t kind, const std::vector<VectorGradientRecord>& records,
                                            int32_t* width, int32_t* height)
{
    std::vector<uint32_t> texels;
    *width = *height = 0;
    if (kind == VECTOR_GRADIENT_LINEAR) {
        texels.resize(256);
        for (int32_t i = 0; i < 256; ++i) texels[size_t(i)] = VectorGradient_Colour(records, i);
        *width = 256;
        *height = 1;
    } else if (kind == VECTOR_GRADIENT_RADIAL) {
        texels.resize(64 * 64);
        for (int32_t y = 0; y < 64; ++y) {
            for (int32_t x = 0; x < 64; ++x) {
                // The centre is texel (31, 31), so the ramp reaches 255 at x = 0 but the far edge
                // is 32 away. There t is 263, and 372 in the corner (63, 63);
                // VectorGradient_Colour clamps both to 255.
                const float dx = float(x - 31), dy = float(y - 31);
                const int32_t t = int32_t(std::sqrt(dx * dx + dy * dy) / 31.0f * 255.0f);
                texels[size_t(y) * 64 + size_t(x)] = VectorGradient_Colour(records, t);
            }
        }
        *width = *height = 64;
    }
    return texels;
}

std::vector<uint32_t> VectorBitmap_Decode(int32_t kind, int32_t width, int32_t height, const uint8_t* blob1,
                                          size_t size1, const uint8_t* blob2, size_t size2, const uint8_t* blob3,
                                          size_t size3, const std::vector<uint8_t>& tables, int32_t* outWidth,
                                          int32_t* outHeight)
{
    *outWidth = *outHeight = 0;
    // Kinds 0 to 4 hold an encoded image and take their size from it; kinds 5 to 9 hold raw data
    // and use the width and height passed in. Other kinds give an empty result.
    switch (kind) {
    case 0: {
        // The decoder wants one contiguous buffer, so the shared tables are copied in front of the
        // item's own bytes.
        std::vector<uint8_t> whole(tables);
        whole.insert(whole.end(), blob1, blob1 + size1);
        return DecodeImage(whole.data(), whole.size(), outWidth, outHeight);
    }
    case 1:
    case 3:
    case 4: return DecodeImage(blob1, size1, outWidth, outHeight);
    case 2: {
        std::vector<uint32_t> pixels = DecodeImage(blob1, size1, outWidth, outHeight);
        if (pixels.empty()) return pixels;
        // Pixels the alpha blob does not reach stay opaque.
        const std::vector<uint8_t> alpha = InflateBounded(blob2, size2, pixels.size());
        // The pixel count was the inflate limit, so alpha cannot be longer than pixels. The mask
        // clears the old alpha byte before the new one goes in.
        for (size_t i = 0; i < alpha.size(); ++i) pixels[i] = (pixels[i] & 0xFFFFFFu) | uint32_t(alpha[i]) << 24;
        return pixels;
    }
    case 5:
    case 6:
    case 7:
    case 8:
    case 9: break;
    default: return {};
    }
    // The size must pass before the casts to unsigned and before the allocation. A refused size
    // returns no pixels and leaves the output at 0 x 0.
    if (!Image_SizeAllowed(width, height)) return {};
    const size_t w = size_t(width), h = size_t(height);
    std::vector<uint32_t> pixels(w * h, 0);
    if (kind == 5 || kind == 8) {
        // Index rows are padded to a multiple of 4 bytes: a width of 5 takes 8 bytes a row, a
        // width of 8 takes 8. The output rows have no padding.
        const size_t pitch = (w + 3) & ~size_t(3);
        // Only whole palette entries count: 10 bytes of palette are 2 entries.
        const size_t entries = size3 / 4;
        for (size_t y = 0; y < h; ++y) {
            for (size_t x = 0; x < w; ++x) {
                const size_t at = y * pitch + x;
                if (at >= size1) continue;
                const size_t index = blob1[at];
                if (index >= entries) continue;
                const uint8_t* e = blob3 + 4 * index;
                pixels[y * w + x] = uint32_t(e[0]) | uint32_t(e[1]) << 8 | uint32_t(e[2]) << 16 | uint32_t(e[3]) << 24;
            }
        }
    } else {
        // A trailing part of a pixel is ignored: 10 bytes give 2 pixels. These rows are read
        // without padding.
        const size_t whole = std::min(pixels.size(), size1 / 4);
        for (size_t i = 0; i < whole; ++i) {
            const uint8_t* p = blob1 + 4 * i;
            pixels[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        }
    }
    *outWidth = width;
    *outHeight = height;
    return pixels;
}

// Texture handles are overwritten here without freeing the old ones, so VectorData_FreeTextures
// has to run before this is called again on the same data.
void VectorData_MakeTextures(VectorSpriteData* data, const uint8_t* block, size_t size)
{
    for (VectorItem& item : data->items) {
        if (item.type == VECTOR_ITEM_BITMAP && data->dataVersion < 8 && block != nullptr) {
            const uint8_t* b[3];
            for (int i = 0; i < 3; ++i)
                b[i] = item.blobAt[i] + item.blobSize[i] <= size ? block + item.blobAt[i] : nullptr;
            // One blob outside the block skips the whole item, even when its kind would not read
            // that blob.
            if (!b[0] || !b[1] || !b[2]) continue;
            int32_t w = 0, h = 0;
            const std::vector<uint32_t> pixels =
                VectorBitmap_Decode(item.bitmapKind, item.width, item.height, b[0], item.blobSize[0], b[1],
                                    item.blobSize[1], b[2], item.blobSize[2], data->jpegTables, &w, &h);
            if (pixels.empty()) continue;
            item.texture = Texture_CreateFromData(w, h, pixels.data(), pixels.size() * 4);
            // The decoded size replaces the stored one, because an encoded image carries its own
            // and the texture was made with that.
            item.width = w;
            item.height = h;
        }
        for (VectorSubshape& s : item.subshapes) {
            for (VectorFillStyle& f : s.fills) {
                if (f.type != VECTOR_FILL_GRADIENT) continue;
                int32_t w = 0, h = 0;
                const std::vector<uint32_t> texels = VectorGradient_Texels(f.kind, f.records, &w, &h);
                if (!texels.empty()) f.texture = Texture_CreateFromData(w, h, texels.data(), texels.size() * 4);
            }
        }
    }
}

// A negative handle means no texture, while 0 is a real handle. Resetting to -1 makes a second
// call harmless and lets the textures be made again.
void VectorData_FreeTextures(VectorSpriteData* data)
{
    for (VectorItem& item : data->items) {
        if (item.texture >= 0) Texture_Free(item.texture);
        item.texture = -1;
        for (VectorSubshape& s : item.subshapes) {
            for (VectorFillStyle& f : s.fills) {
                if (f.texture >= 0) Texture_Free(f.texture);
                f.texture = -1;
            }
        }
    }
}
