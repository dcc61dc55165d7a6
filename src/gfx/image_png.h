// PNG decoding into 32-bit pixels (bytes R, G, B, A; rows top to bottom).
//
// The decoder holds at most one decode at a time: a successful
// Png_ReadTexture keeps its PngDecodeRecord (and the pixels it returned)
// until Png_Free. Callers copy or upload the pixels, then call Png_Free
// before the next decode. Everything runs on the main thread.
//
// Every kind of PNG comes out as 8-bit RGBA: palette images with their
// transparency as alpha, grey as r = g = b, images without alpha with alpha
// 255, 16-bit samples reduced to 8 bits, low bit depths expanded. A failure
// writes "ReadPNG :: a PNG error occured" on DebugConsole ("Not a PNG"
// first when the signature is wrong) and answers null with sizes -1, -1.
// Reads never go past the bytes given, and sizes beyond the image limits
// are refused before any pixel block is allocated.
#pragma once

#include <cstddef>
#include <cstdint>

struct png_struct_def;
struct png_info_def;

// One PNG decode in progress or held.
struct PngDecodeRecord {
    bool error = false;
    const uint8_t* source = nullptr;
    size_t size = 0;
    size_t cursor = 0;  // next byte PngMemRead hands to the library
    int32_t width = 0;
    int32_t height = 0;
    png_struct_def* png = nullptr;
    png_info_def* info = nullptr;
    png_info_def* endInfo = nullptr;
    uint8_t* pixels = nullptr;   // width x height x 4 bytes, tracked allocator
    uint8_t** rows = nullptr;    // height pointers into pixels
};

// The factor by which PNG textures are reduced when decoded with halving
// allowed: a power of two, 1 at load. Set by texture_global_scale.
extern int32_t TextureGlobalScale;

// Header only: checks the signature, reads the header, sets the
// transformations, width and height. False on failure (the record's error
// flag set, the library structures destroyed).
bool ReadPNGInfo(PngDecodeRecord* record);
// The header, then the whole image into the record's pixel block.
bool ReadPNG(PngDecodeRecord* record);

// Decodes the source (or, while a record is held, answers that record's
// image without decoding the new source). With halve set, the image is
// halved once per factor of 2 of TextureGlobalScale while both sides are at
// least 2. The pixels belong to the held record until Png_Free.
uint8_t* Png_ReadTexture(const uint8_t* source, size_t size, int32_t* width, int32_t* height, bool halve);
// The size from the header alone (the held record's size while one is
// held); always leaves no record held.
bool Png_GetSize(const uint8_t* source, size_t size, int32_t* width, int32_t* height);
// Releases the held record, if any.
void Png_Free();

// Box-filters the source into the destination at half size: each byte of a
// destination pixel is the floor of the average of a 2 x 2 source block,
// located by 16.16 fixed-point steps. Destination and source may be the same
// block.
void HalfTextureRGBA(int32_t destWidth, int32_t destHeight, uint8_t* dest, int32_t sourceWidth, int32_t sourceHeight,
                     const uint8_t* source);
