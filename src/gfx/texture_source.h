// Where a texture's pixels come from when its device side is made: a "RAW "
// block, a PNG block (decoded for the moment of the upload), the CPU copy,
// or nothing (a render target).
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/gpu_texture.h"

constexpr size_t kRawHeaderBytes = 16;

// A "RAW " block's header, checked against the bytes there are.
struct RawBlockHeader {
    int32_t width = 0, height = 0;
    int32_t format = 6;        // 11 for 16-bit pixels, 6 otherwise
    int32_t bytesPerPixel = 4;
};
// True when `block` starts with the "RAW " magic (and has room for it).
bool IsRawBlock(const void* block, size_t size);
// False, with a DebugConsole line naming the sizes, for a block whose
// header is short, whose sizes are not 1..maximum, or whose pixels would run
// past `size`.
bool ReadRawBlockHeader(const void* block, size_t size, RawBlockHeader* out);

struct TextureSourcePixels {
    const void* pixels = nullptr;  // null: a render target
    int32_t width = 0, height = 0;
    bool decodedPng = false;
};
// False when the source cannot give pixels (a bad block, a PNG that does not
// decode): nothing can be made.
bool ResolveTextureSource(const GPUTexture* texture, TextureSourcePixels* out);
void ReleaseTextureSource(TextureSourcePixels* source);
