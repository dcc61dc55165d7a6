// Back-end textures: every image the system draws with, or draws into. A
// `GPUTexture` owns an optional CPU copy of its pixels or points at an
// encoded source block ("RAW " or PNG); its device objects (`GPUTextureDevice`)
// are made lazily on first use, with the mip policy of the sampler state, and
// can be dropped and rebuilt at any time from the CPU copy or the block.
// Render targets have neither: their content lives only on the device.
//
// Format codes: 1-5 block-compressed (not offered by the GL device), 6 RGBA8
// (words 0xAABBGGRR), 9 R16 float, 10 R32 float, 11 B5G6R5; any other code
// fails at creation of the device side and binds as the white texture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gpu.h"

// Texture flags.
constexpr uint32_t kTexDecodeFullSize = 0x2;
constexpr uint32_t kTexMipmap = 0x10;
constexpr uint32_t kTexResident = 0x80;
constexpr uint32_t kTexKeep = 0x100;
constexpr uint32_t kTexDepthBuffer = 0x200;

// Creation flags of Graphics::CreateTexture.
constexpr uint32_t kCreateRenderTarget = 0x2;
constexpr uint32_t kCreateDepth = 0x4;
constexpr uint32_t kCreateMipmap = 0x20;
constexpr uint32_t kCreateKeep = 0x40;

// Device flags.
constexpr uint32_t kDevDrawnSinceResolve = 0x1;
constexpr uint32_t kDevMultisampled = 0x2;
constexpr uint32_t kDevTakesMips = 0x4;
constexpr uint32_t kDevMipChain = 0x8;

struct GPUTextureDevice {
    // The description it was made with.
    int32_t width = 0, height = 0;
    int32_t mipLevels = 1;
    uint32_t dxgiFormat = 0;
    bool renderTarget = false;
    gpu::Handle texture = 0;  // sampled, and the colour target of a render target
    gpu::Handle depth = 0;    // depth-stencil texture of a target with kTexDepthBuffer
    uint32_t flags = 0;
};

struct GPUTexture {
    int32_t format = 6;
    int32_t width = 0, height = 0;
    int32_t levelParameter = 0;
    int32_t slot = -1;
    uint32_t flags = 0;
    GPUTextureDevice* device = nullptr;
    uint8_t* cpuBlock = nullptr;   // width x height x 4 + 16 bytes
    uint32_t* cpuPixels = nullptr; // the same block
    const uint8_t* source = nullptr;
    size_t sourceSize = 0;
    GPUTexture* next = nullptr;
};

// What the creators report of a new texture.
struct TextureInfo {
    int32_t width = 0, height = 0;
    int32_t bitsPerPixel = 0;
    int32_t reserved = 0;
    int32_t format = 0;
};

extern GPUTexture* g_TextureList;
extern GPUTexture* g_WhiteTexture;
extern GPUTexture* g_ApplicationSurface;

namespace Graphics {
int32_t RoundTextureSize(int32_t n);
int32_t GetMaxTextureSize();
// From the feature level (9_3 4096, 10_x 8192, 11_x 16384, else 2048),
// capped by what the device can make.
void InitMaxTextureSize();

GPUTexture* CreateTexture(int32_t width, int32_t height, int32_t levelParameter, uint32_t flags, int32_t format);
GPUTexture* CreateTextureFromPixels(const uint32_t* pixels, int32_t width, int32_t height, TextureInfo* info);
// A "RAW " block or a PNG; null for anything else, for a block that does not
// hold what its header claims, and for sizes outside 1..maximum. The record
// points at the block and, when the memory manager made it, takes it over:
// FreeTexture frees it (blocks of the game data file and the built-in images
// are never freed). On null the caller keeps the block.
GPUTexture* CreateTextureFromMemory(const void* block, size_t size, TextureInfo* info, bool scalable);
void UpdateTextureRegion(GPUTexture* texture, int32_t width, int32_t height, const uint32_t* pixels);
GPUTexture* CreateWhiteTexture();
void CreateScreenTextures();
void RecreateAppSurface();
void FreeScreenTextures();

// Residency. Mip mode: -1 never rebuild, 0 no mips, 1 mips where the format
// takes them, 2 mips for textures flagged kTexMipmap.
bool SetupD3DTexture(GPUTexture* texture, int mipMode);
void EnsureTexture(GPUTexture* texture, bool resolve, int mipMode);
void PrefetchTexture(GPUTexture* texture);
void ReleaseTextureObjects(GPUTexture* texture);
void FlushTexture(GPUTexture* texture);
bool UploadTextureRect(GPUTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height);
// Every texture's device side (the device is going away).
void ReleaseAllTextureObjects();

// Binding to the eight pixel stages.
void SetTexture(int stage, GPUTexture* texture);
void SetTextureStage(int stage, GPUTexture* texture, bool check);
void UnbindTextures();
GPUTexture* BoundTexture(int stage);
bool IsTextureBound(int stage);
// Drops the stage bindings without touching the device.
void ForgetBoundTextures();

// Raises "Cannot free this surface ..." for a current colour target.
void FreeTexture(GPUTexture* texture);
}  // namespace Graphics

// The DXGI format of a back-end code (0 for none).
uint32_t Graphics_DxgiFormat(int32_t format);
