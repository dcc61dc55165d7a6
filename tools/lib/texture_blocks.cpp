// Texture blocks and page entries for written data files.
#include "data_file_writer.h"
#include "image_encoders.h"

namespace kvtool {

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Makes the 16 bytes that open both raw formats: the tag, width, height and pixel format, with the
// numbers low byte first.
std::vector<uint8_t> RawHeader(int32_t width, int32_t height, uint32_t pixelFormat)
{
    std::vector<uint8_t> out{'R', 'A', 'W', ' '};
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put32(out, pixelFormat);
    return out;
}

}  // namespace

TexturePageSpec MakeTexturePage(int16_t sx, int16_t sy, int16_t sw, int16_t sh, int16_t cropX, int16_t cropY,
                                int16_t w, int16_t h, int16_t bw, int16_t bh, int16_t texture)
{
    TexturePageSpec p;
    // The order here is the order of the stored fields: source rectangle, crop position, drawn
    // size, full size, then the texture index.
    const int16_t f[11] = {sx, sy, sw, sh, cropX, cropY, w, h, bw, bh, texture};
    for (int i = 0; i < 11; ++i) p.fields[i] = f[i];
    return p;
}

// The pixel count is not checked against the header, so callers must pass width x height pixels.
// Each is written low byte first, which puts red first and alpha last.
std::vector<uint8_t> MakeRawTextureBlock(int32_t width, int32_t height, const std::vector<uint32_t>& pixels)
{
    std::vector<uint8_t> out = RawHeader(width, height, 0);
    for (uint32_t p : pixels) Put32(out, p);
    return out;
}

std::vector<uint8_t> MakeRaw565TextureBlock(int32_t width, int32_t height, const std::vector<uint32_t>& pixels)
{
    std::vector<uint8_t> out = RawHeader(width, height, 1);
    for (uint32_t p : pixels) {
        // Red sits in the low byte and alpha is dropped. 0xFF4080C0 has red 192, green 128 and
        // blue 64, which become 24, 32 and 8 and pack to 0xC408, stored as 08 C4.
        const uint32_t r = (p & 0xFF) >> 3, g = ((p >> 8) & 0xFF) >> 2, b = ((p >> 16) & 0xFF) >> 3;
        const uint32_t v = r << 11 | g << 5 | b;
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    return out;
}

std::vector<uint8_t> MakePngTextureBlock(int32_t width, int32_t height, const std::vector<uint32_t>& pixels)
{
    PngImageSpec spec;
    spec.width = width;
    spec.height = height;
    // PNG colour type 6 is RGB with alpha, so each pixel gives four bytes in the order red, green,
    // blue, alpha.
    spec.colourType = 6;
    for (uint32_t p : pixels)
        for (int i = 0; i < 4; ++i) spec.rows.push_back(static_cast<uint8_t>(p >> (8 * i)));
    std::vector<uint8_t> out;
    EncodePng(spec, &out);
    return out;
}

}  // namespace kvtool
