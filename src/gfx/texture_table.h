// The texture table: every image the game draws sits in a numbered slot that
// wraps one back-end texture with the image size the drawing code works in
// and the texel scales that turn pixel positions into texture coordinates.
// Texture-page entries cut one image out of one slot.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/gpu_texture.h"

class CBitmap32;

struct TextureSlot {
    GPUTexture* texture = nullptr;
    int16_t width = 0;
    int16_t height = 0;
    float texelWidth = 0.0f;
    float texelHeight = 0.0f;
    uint8_t inUse = 0;
};

// The 22-byte entry of eleven little-endian signed 16-bit fields, used in
// place inside the loaded data file (no alignment is assumed).
struct TPageEntry {
    uint8_t bytes[22];
};
static_assert(sizeof(TPageEntry) == 22);

enum TPageField : int {
    kTPageSourceX = 0,
    kTPageSourceY,
    kTPageSourceWidth,
    kTPageSourceHeight,
    kTPageTargetX,
    kTPageTargetY,
    kTPageTargetWidth,
    kTPageTargetHeight,
    kTPageBoundingWidth,
    kTPageBoundingHeight,
    kTPageTexture,
};
int16_t TPageEntry_Get(const TPageEntry* entry, TPageField field);
void TPageEntry_Set(TPageEntry* entry, TPageField field, int16_t value);

// Entries handed out: the data file's TPAG entries and the run-time entries
// of sprites, backgrounds and fonts. A texture value's payload is resolved to
// an entry only through this registry, so a number that merely looks like a
// pointer is never dereferenced.
void TPageEntry_Register(const TPageEntry* entry);
void TPageEntry_Unregister(const TPageEntry* entry);
bool TPageEntry_IsRegistered(const TPageEntry* entry);
TPageEntry* TPageEntry_FromValue(uint64_t payload);
// The data file's entries go with the file.
void TPageEntry_UnregisterRange(const void* begin, size_t size);
// True when the entry's texture index names a slot in use.
bool TPageEntry_IsValid(const TPageEntry* entry);

// On at load; `surface_depth_disable` writes its negation.
extern bool g_SurfaceDepthEnabled;

int32_t Texture_AllocSlot();
// Exactly width x height x 4 bytes are raw pixels (copied); any other size is
// an encoded block, which the texture points at and, when the memory manager
// made it, takes over. -1, the slot left free, when nothing could be made
// (the caller keeps the block).
int32_t Texture_CreateFromData(int32_t width, int32_t height, const void* data, size_t size);
int32_t Texture_CreateFromImage(const void* block, size_t size);
int32_t Texture_CreateFromImageFlags(const void* block, size_t size, bool scalable);
// The image's blue-first pixels become a red-first texture.
int32_t Texture_CreateFromBitmap32(CBitmap32* bitmap);
int32_t Texture_CreateFromAlphaMap(int32_t width, int32_t height, const uint8_t* alpha);
int32_t Texture_Create(int32_t width, int32_t height, bool renderTarget, int32_t kind);
int32_t Texture_AddExisting(GPUTexture* texture, int32_t width, int32_t height);
// A nonzero level word of the data file marks the texture for mipmapping.
void Texture_SetMipLevels(int32_t index, uint32_t levels);

int32_t Texture_Count();
bool Texture_Exists(int32_t index);
TextureSlot* Texture_GetSlot(int32_t index);
GPUTexture* Texture_GetGPUTexture(int32_t index);
float Texture_GetUVWidth(int32_t index);
float Texture_GetUVHeight(int32_t index);
void Texture_Free(int32_t index);
TextureSlot* Texture_Preload(int32_t index);
void Texture_SetPriority(int32_t index, int32_t priority);
void Graphics_FlushAllTextures(bool all);
void Texture_ClearTable();
// Frees the slots whose texture decodes from a block inside [begin, begin +
// size): the data file's pages, before the file image goes.
void Texture_FreeFromBlocksIn(const void* begin, size_t size);
void Texture_FreeAll();

