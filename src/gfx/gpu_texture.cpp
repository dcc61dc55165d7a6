/*
 * Keeps a linked list of texture records whose device objects are built on demand and can be
 * dropped and rebuilt. Creating a texture fills in the record and, unless it is a render target, a
 * CPU block; EnsureTexture later decides whether device objects are needed and has SetupD3DTexture
 * upload the pixels and build any mip chain. Binding runs through SetTextureStage, which records
 * the texture of each stage in s_bound and shows the white texture where there is nothing usable.
 * FreeTexture detaches a record from the batch, the render targets and the stages before deleting
 * it. InitMaxTextureSize sets the limit that creation checks, so it belongs before the first
 * texture.
 */
#include "gfx/gpu_texture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/builtin_images.h"
#include "core/console.h"
#include "core/memory_manager.h"
#include "gfx/display.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/image_png.h"
#include "gfx/render_targets.h"
#include "gfx/state_manager.h"
#include "gfx/texture_group_log.h"
#include "gfx/texture_source.h"
#include "gfx/vertex_batch.h"
#include "platform/dialogs.h"
#include "vm/runtime_error.h"

GPUTexture* g_TextureList = nullptr;
GPUTexture* g_WhiteTexture = nullptr;
GPUTexture* g_ApplicationSurface = nullptr;

namespace {
int32_t s_maxTextureSize = 16384;
// Plain pointers without ownership, so a texture must leave this table before it is deleted. Null
// also marks a stage where the white texture was bound as a fallback.
GPUTexture* s_bound[gpu::kTextureStages] = {};
// The size limit of SetupD3DTexture's message, whatever the device allows.
constexpr int32_t kSetupSizeLimit = 16384;

// Passing here is not enough for a chain: format code 10 maps to 41 and passes, but
// SetupD3DTexture also demands RGBA8.
bool FormatTakesMips(uint32_t dxgi) { return dxgi == 28 || dxgi == 41; }

bool DeviceFormatOf(int32_t format, gpu::TextureFormat* out)
{
    switch (format) {
    case 6: *out = gpu::TextureFormat::RGBA8; return true;
    case 9: *out = gpu::TextureFormat::R16F; return true;
    case 10: *out = gpu::TextureFormat::R32F; return true;
    case 11: *out = gpu::TextureFormat::RGB565; return true;
    default: return false;  // 1-5: the GL device offers no block compression
    }
}

void ReportDeviceFailure(const char* call) { DebugConsole->Output("%s failed\n", call); }

void Link(GPUTexture* t)
{
    t->next = g_TextureList;
    g_TextureList = t;
}

// Walks the link fields rather than the records, so removing the head needs no special case: p
// starts out pointing at g_TextureList itself.
void Unlink(GPUTexture* t)
{
    for (GPUTexture** p = &g_TextureList; *p; p = &(*p)->next)
        if (*p == t) {
            *p = t->next;
            return;
        }
}

// Level `level` from the one above it: 2 x 2 box averages, or pairs when one
// side is already 1 (each byte channel summed and divided, truncating).
std::vector<uint32_t> HalveLevel(const std::vector<uint32_t>& src, int32_t w, int32_t h, int32_t nw, int32_t nh)
{
    std::vector<uint32_t> out(static_cast<size_t>(nw) * static_cast<size_t>(nh));
    auto pixel = [&](int32_t x, int32_t y) { return src[static_cast<size_t>(y) * static_cast<size_t>(w) + x]; };
    for (int32_t y = 0; y < nh; ++y)
        for (int32_t x = 0; x < nw; ++x) {
            uint32_t p[4];
            int n;
            // An odd side loses its last column or row: w = 5 gives nw = 2, which reads columns 0
            // to 3 and leaves column 4 out.
            if (w > 1 && h > 1) {
                p[0] = pixel(2 * x, 2 * y), p[1] = pixel(2 * x + 1, 2 * y);
                p[2] = pixel(2 * x, 2 * y + 1), p[3] = pixel(2 * x + 1, 2 * y + 1);
                n = 4;
            } else if (w > 1) {
                p[0] = pixel(2 * x, y), p[1] = pixel(2 * x + 1, y);
                n = 2;
            } else {
                // Needs h > 1, or row 2 * y + 1 would lie past the end. The caller's loop ends at
                // 1 x 1, so that holds here.
                p[0] = pixel(x, 2 * y), p[1] = pixel(x, 2 * y + 1);
                n = 2;
            }
            uint32_t word = 0;
            for (int c = 0; c < 4; ++c) {
                uint32_t sum = 0;
                for (int i = 0; i < n; ++i) sum += (p[i] >> (8 * c)) & 0xFF;
                // Each channel is divided before it is shifted back, so no carry reaches its
                // neighbour. Bytes 10, 11, 11, 11 sum to 43 and give 10.
                word |= (sum / static_cast<uint32_t>(n)) << (8 * c);
            }
            out[static_cast<size_t>(y) * static_cast<size_t>(nw) + x] = word;
        }
    return out;
}
}  // namespace

// Covers more codes than DeviceFormatOf: 1 to 5 get a number here although creation refuses them,
// so a nonzero result does not mean the texture can be built.
uint32_t Graphics_DxgiFormat(int32_t format)
{
    switch (format) {
    case 1:
    case 2: return 71;
    case 3:
    case 4: return 74;
    case 5: return 77;
    case 6: return 28;
    case 9: return 54;
    case 10: return 41;
    case 11: return 85;
    default: return 0;
    }
}

namespace Graphics {

int32_t GetMaxTextureSize() { return s_maxTextureSize; }

void InitMaxTextureSize()
{
    gpu::Device* device = Device();
    const uint32_t level = device ? device->FeatureLevel() : gpu::kFeatureLevel11_0;
    int32_t size = 2048;
    if (level == 0x9300) size = 4096;
    else if (level == 0xA000 || level == 0xA100) size = 8192;
    else if (level == 0xB000 || level == 0xB100) size = 16384;
    // The device's own limit can only lower the figure: at level 0xA000 a device limit of 4096
    // gives 4096, while 16384 leaves 8192.
    if (device && device->MaxTextureSize() > 0) size = std::min(size, device->MaxTextureSize());
    s_maxTextureSize = size;
}

// The smallest power of two not below n: 100 gives 128, 128 stays, and zero or a negative number
// gives 1.
int32_t RoundTextureSize(int32_t n)
{
    int32_t size = 1;
    while (size < n && size < s_maxTextureSize) size <<= 1;
    // Matters when the limit is not a power of two: with a limit of 5000, n = 4500 doubles up to
    // 8192 and is cut back to 5000.
    return std::min(size, s_maxTextureSize);
}

// Returns a linked record even for a zero or refused size, so callers must look at its width or
// cpuPixels, not for null. Render targets keep the exact size and get no CPU block; other textures
// are rounded up and may end up larger than asked.
GPUTexture* CreateTexture(int32_t width, int32_t height, int32_t levelParameter, uint32_t flags, int32_t format)
{
    auto* t = new GPUTexture;
    t->format = format;
    Link(t);
    if (width == 0 || height == 0) return t;
    if (width < 0 || height < 0 || width > s_maxTextureSize || height > s_maxTextureSize) {
        // Refused before any allocation: the record stays empty.
        DebugConsole->Output("Cannot create a texture of size %d x %d (maximum %d)\n", width, height,
                             s_maxTextureSize);
        return t;
    }
    if (flags & kCreateRenderTarget) {
        levelParameter = 0;
        if (flags & kCreateDepth) t->flags |= kTexDepthBuffer;
    } else {
        width = RoundTextureSize(width);
        height = RoundTextureSize(height);
        // Four bytes a pixel whatever the format, counted after rounding: 100 x 50 becomes 128 x
        // 64 and takes 32768 + 16 bytes.
        const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4 + 16;
        t->cpuBlock = static_cast<uint8_t*>(MemoryManager::Alloc(bytes, __FILE__, __LINE__, false));
        t->cpuPixels = reinterpret_cast<uint32_t*>(t->cpuBlock);
    }
    if (flags & kCreateMipmap) t->flags |= kTexMipmap;
    if (flags & kCreateKeep) t->flags |= kTexKeep;
    t->width = width;
    t->height = height;
    t->levelParameter = levelParameter;
    return t;
}

// Unlike CreateTexture, answers null for a bad size, before any record exists. The pixels are
// copied, so the caller keeps its buffer.
GPUTexture* CreateTextureFromPixels(const uint32_t* pixels, int32_t width, int32_t height, TextureInfo* info)
{
    if (width <= 0 || height <= 0 || width > s_maxTextureSize || height > s_maxTextureSize || pixels == nullptr)
        return nullptr;
    GPUTexture* t = CreateTexture(width, height, 0, 0, 6);
    // Reports the rounded size, so a 100 x 50 image is described as 128 x 64.
    if (info) *info = TextureInfo{t->width, t->height, 32, 0, 6};
    UpdateTextureRegion(t, width, height, pixels);
    return t;
}

// Copies into the top left corner, clipping what does not fit. Source rows are `width` pixels
// apart but rows of the block t->width apart, hence the copy row by row. Records without a CPU
// block, such as render targets, are left alone.
void UpdateTextureRegion(GPUTexture* t, int32_t width, int32_t height, const uint32_t* pixels)
{
    if (t == nullptr || pixels == nullptr || t->cpuPixels == nullptr || t->format == 11 || width <= 0 ||
        height <= 0)
        return;
    const int32_t w = std::min(t->width, width), h = std::min(t->height, height);
    const size_t pitch = static_cast<size_t>(t->width);
    for (int32_t y = 0; y < h; ++y) {
        uint32_t* row = t->cpuPixels + static_cast<size_t>(y) * pitch;
        std::memcpy(row, pixels + static_cast<size_t>(y) * static_cast<size_t>(width), static_cast<size_t>(w) * 4);
        // One repeated pixel against filtering bleed.
        if (w < t->width) row[w] = row[w - 1];
    }
    // The same guard below the image, corner included: 100 x 50 pixels in a 128 x 64 texture also
    // fill column 100 and row 50, and the rest of the block keeps what it held.
    if (h < t->height) {
        const uint32_t* last = t->cpuPixels + static_cast<size_t>(h - 1) * pitch;
        uint32_t* below = t->cpuPixels + static_cast<size_t>(h) * pitch;
        std::memcpy(below, last, static_cast<size_t>(w) * 4);
        if (w < t->width) below[w] = last[w - 1];
    }
    if (t->device && Device())
        Device()->UpdateTexture(t->device->texture, 0, 0, t->width, t->height, t->cpuPixels, pitch * 4);
}

GPUTexture* CreateWhiteTexture()
{
    GPUTexture* t = CreateTexture(16, 16, 1, 0, 6);
    // Rounding leaves 16 alone, so this covers exactly the pixels. The test is for a size limit
    // below 16, where CreateTexture hands back an empty record.
    if (t->cpuBlock) std::memset(t->cpuBlock, 0xFF, 16 * 16 * 4);
    return t;
}

void RecreateAppSurface()
{
    if (g_ApplicationSurface) {
        GPUTexture* old = g_ApplicationSurface;
        // Once the global is null, FreeTexture no longer exempts this texture from its check for
        // current targets. It must therefore leave the render targets first, or the free would be
        // refused with a runtime error.
        g_ApplicationSurface = nullptr;
        // The scene keeps it bound between frames; it is ours to replace.
        RemoveFromRenderTargets(old);
        FreeTexture(old);
    }
    // At least 1 x 1, since a zero side would give an empty record with nothing to draw into.
    const int32_t w = std::max(g_Display.appSurfaceWidth, 1), h = std::max(g_Display.appSurfaceHeight, 1);
    g_ApplicationSurface = CreateTexture(w, h, 1, kCreateRenderTarget | kCreateKeep, 6);
    EnsureTexture(g_ApplicationSurface, false, 0);
}

void CreateScreenTextures()
{
    if (g_WhiteTexture) {
        GPUTexture* old = g_WhiteTexture;
        // Cleared before the free so that WhiteView answers 0 and a stage still holding the old
        // texture is not handed its dying view.
        g_WhiteTexture = nullptr;
        FreeTexture(old);
    }
    g_WhiteTexture = CreateWhiteTexture();
    RecreateAppSurface();
}

void FreeScreenTextures()
{
    GPUTexture* white = g_WhiteTexture;
    GPUTexture* surface = g_ApplicationSurface;
    // With both globals null, stages still holding either texture are set to handle 0 as they are
    // freed.
    g_WhiteTexture = nullptr;
    g_ApplicationSurface = nullptr;
    if (white) FreeTexture(white);
    RemoveFromRenderTargets(surface);
    if (surface) FreeTexture(surface);
}

// Expects t->device to be null, because it is overwritten at the end; EnsureTexture releases the
// old objects first. On failure the record stays without a device side, and each exit after the
// source is resolved releases it.
bool SetupD3DTexture(GPUTexture* t, int mipMode)
{
    gpu::Device* device = Device();
    if (t == nullptr || device == nullptr) return false;
    TextureSourcePixels src;
    if (!ResolveTextureSource(t, &src)) return false;
    const bool renderTarget = src.pixels == nullptr;
    const int32_t w = renderTarget ? t->width : src.width, h = renderTarget ? t->height : src.height;
    if (w > kSetupSizeLimit || h > kSetupSizeLimit) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "Attempting to create a texture of size %d x %d in SetupD3DTexture, this is bigger than the "
                      "maximum allowable dimension (%d)\n",
                      t->width, t->height, kSetupSizeLimit);
        Platform_ShowMessage(text);
        ReleaseTextureSource(&src);
        return false;
    }
    gpu::TextureFormat format;
    const uint32_t dxgi = Graphics_DxgiFormat(t->format);
    if (w <= 0 || h <= 0 || !DeviceFormatOf(t->format, &format)) {
        ReportDeviceFailure("GR_D3D_Device->CreateTexture2D");
        ReleaseTextureSource(&src);
        return false;
    }
    auto* d = new GPUTextureDevice;
    d->width = w;
    d->height = h;
    d->dxgiFormat = dxgi;
    d->renderTarget = renderTarget;
    // Only 8-bit channels average correctly on the CPU, so only RGBA8 takes a
    // chain here.
    if (FormatTakesMips(dxgi) && format == gpu::TextureFormat::RGBA8 && !renderTarget) d->flags |= kDevTakesMips;
    int32_t levels = 1;
    if ((d->flags & kDevTakesMips) && (mipMode == 1 || (mipMode == 2 && (t->flags & kTexMipmap)))) {
        for (int32_t m = std::max(w, h); m > 1; m >>= 1) ++levels;
        // A full chain for 128 x 64 is 8 levels; a levelParameter of 3 cuts it to 4, and 0 or less
        // sets no cap.
        if (t->levelParameter > 0) levels = std::min(levels, t->levelParameter + 1);
        // Marked even when the chain is one level (a 1 x 1 image), so the
        // policy does not rebuild it on every bind.
        d->flags |= kDevMipChain;
    }
    const size_t bpp = static_cast<size_t>(gpu::TextureBytesPerPixel(format));
    d->texture = device->CreateTexture(w, h, format, renderTarget, src.pixels, static_cast<size_t>(w) * bpp);
    if (d->texture == 0) {
        ReportDeviceFailure("GR_D3D_Device->CreateTexture2D");
        delete d;
        ReleaseTextureSource(&src);
        return false;
    }
    if (levels > 1) {
        // More than one level implies RGBA8 with pixels present, so reading the source as 32-bit
        // words is valid here.
        std::vector<uint32_t> level(static_cast<const uint32_t*>(src.pixels),
                                    static_cast<const uint32_t*>(src.pixels) + static_cast<size_t>(w) * h);
        int32_t lw = w, lh = h;
        int made = 1;
        while (made < levels && (lw > 1 || lh > 1)) {
            // The shorter side stays at 1 while the longer goes on halving: 8 x 2, 4 x 1, 2 x 1, 1
            // x 1.
            const int32_t nw = std::max(lw / 2, 1), nh = std::max(lh / 2, 1);
            level = HalveLevel(level, lw, lh, nw, nh);
            device->UploadTextureLevel(d->texture, made, nw, nh, level.data(), static_cast<size_t>(nw) * 4);
            lw = nw, lh = nh;
            ++made;
        }
        d->mipLevels = made;
    }
    if (renderTarget && (t->flags & kTexDepthBuffer)) {
        // A missing depth texture is not fatal: it is reported, and the colour side stays usable
        // with depth 0.
        d->depth = device->CreateTexture(w, h, gpu::TextureFormat::Depth24Stencil8, true, nullptr, 0);
        if (d->depth == 0) ReportDeviceFailure("GR_D3D_Device->CreateDepthStencilView");
    }
    t->device = d;
    ReleaseTextureSource(&src);
    t->flags |= kTexResident;
    return true;
}

// A texture without device objects is built whatever the mip mode, even -1. An existing one is
// rebuilt only when its chain disagrees with the mode. Render targets never get kDevTakesMips or
// kDevMipChain, so a change of mode cannot throw away their content.
void EnsureTexture(GPUTexture* t, bool resolve, int mipMode)
{
    if (t == nullptr) return;
    bool rebuild = t->device == nullptr;
    if (!rebuild) {
        const bool takes = (t->device->flags & kDevTakesMips) != 0;
        const bool chain = (t->device->flags & kDevMipChain) != 0;
        switch (mipMode) {
        case 1: rebuild = takes && !chain; break;
        // A flagged texture without a chain gains one and an unflagged texture with a chain loses
        // it. Formats that take no mips are left as they are, or they would be rebuilt at each
        // bind.
        case 2: rebuild = (takes && chain != ((t->flags & kTexMipmap) != 0)) || (chain && !(t->flags & kTexMipmap)); break;
        case 0: rebuild = chain; break;
        default: break;
        }
    }
    if (rebuild) {
        ReleaseTextureObjects(t);
        SetupD3DTexture(t, mipMode);
    }
    // Targets are single-sampled on this device, so nothing waits for a resolve.
    if (resolve && t->device) t->device->flags &= ~kDevDrawnSinceResolve;
}

void PrefetchTexture(GPUTexture* t)
{
    if (t == nullptr) return;
    const bool wasResident = (t->flags & kTexResident) != 0;
    // Goes by the requested mip state of stage 0, whereas SetTextureStage goes by the applied one.
    EnsureTexture(t, true, static_cast<int>(GPUState_GetSamplerState(0, kSS_MipEnable)));
    if (!wasResident && (t->flags & kTexResident) && TextureDebugMessageLevel != 0) TextureGroup_LogUnpacked(t);
}

// The record, its CPU block and its source stay, so EnsureTexture can build the device side again;
// a render target loses its content. Without a device the handles are just dropped.
void ReleaseTextureObjects(GPUTexture* t)
{
    if (t == nullptr || t->device == nullptr) return;
    t->flags &= ~kTexResident;
    if (gpu::Device* device = Device()) {
        device->Release(t->device->texture);
        device->Release(t->device->depth);
    }
    delete t->device;
    t->device = nullptr;
}

void ReleaseAllTextureObjects()
{
    for (GPUTexture* t = g_TextureList; t; t = t->next) ReleaseTextureObjects(t);
}

void FlushTexture(GPUTexture* t)
{
    if (t == nullptr) return;
    if (g_VertexBatch.texture == t) {
        // Flushed while the device objects still exist, since the batch refers to this texture.
        Flush();
        g_VertexBatch.texture = nullptr;
    }
    RemoveFromRenderTargets(t);
    // Read before the release, which clears the bit.
    const bool wasResident = (t->flags & kTexResident) != 0;
    ReleaseTextureObjects(t);
    if (wasResident && TextureDebugMessageLevel != 0) TextureGroup_LogFlushed(t);
}

// False means there is no CPU copy. True does not promise an upload: without a device side, or
// with an empty rectangle or a format other than 6, nothing is sent.
bool UploadTextureRect(GPUTexture* t, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (t == nullptr || t->cpuPixels == nullptr) return false;
    if (t->device == nullptr || Device() == nullptr) return true;
    // Clips the rectangle to the texture: x = -5 with width 20 uploads columns 0 to 14.
    const int32_t x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int32_t x1 = std::min(x + width, t->width), y1 = std::min(y + height, t->height);
    if (x1 <= x0 || y1 <= y0 || t->format != 6) return true;
    const size_t pitch = static_cast<size_t>(t->width);
    Device()->UpdateTexture(t->device->texture, x0, y0, x1 - x0, y1 - y0,
                            t->cpuPixels + static_cast<size_t>(y0) * pitch + x0, pitch * 4);
    return true;
}

GPUTexture* BoundTexture(int stage)
{
    return stage >= 0 && stage < gpu::kTextureStages ? s_bound[stage] : nullptr;
}

bool IsTextureBound(int stage) { return BoundTexture(stage) != nullptr; }

void ForgetBoundTextures()
{
    for (GPUTexture*& t : s_bound) t = nullptr;
}

namespace {
gpu::Handle WhiteView()
{
    if (g_WhiteTexture == nullptr) return 0;
    // Rebuilds the white texture if its device side was dropped. Mode 0 keeps it free of mips.
    EnsureTexture(g_WhiteTexture, false, 0);
    return g_WhiteTexture->device ? g_WhiteTexture->device->texture : 0;
}
}  // namespace

void SetTexture(int stage, GPUTexture* texture) { SetTextureStage(stage, texture, true); }

// With `check` off, both the test for a repeated bind and the refusal of current targets are
// skipped, so the texture is sent to the device again.
void SetTextureStage(int stage, GPUTexture* texture, bool check)
{
    if (stage < 0 || stage >= gpu::kTextureStages) return;
    if (check) {
        if (s_bound[stage] == texture) return;
        const RenderTargetLevel& level = g_RenderTargets.levels[g_RenderTargets.current];
        if (texture && g_RenderTargets.current >= 1) {
            if (level.depth == texture) {
                DebugConsole->Output("Trying to set texture that is also bound as depth buffer - bailing...\n");
                return;
            }
            for (GPUTexture* c : level.colour)
                if (c == texture) {
                    DebugConsole->Output("Trying to set texture that is also bound as surface - bailing...\n");
                    return;
                }
        }
    }
    gpu::Device* device = Device();
    if (device == nullptr) return;
    // Has to come before the assignment below, because the old null is what shows that the stage
    // was empty.
    if (s_bound[stage] == nullptr && texture != nullptr) g_StateManager.dirty |= kSMDirtySampler0 << stage;
    s_bound[stage] = texture;
    ++TextureBindCount;
    if (texture == nullptr) {
        device->SetTexture(stage, WhiteView());
        return;
    }
    EnsureTexture(texture, true, static_cast<int>(GPUState_GetAppliedSamplerState(stage, kSS_MipEnable)));
    if (texture->device) {
        device->SetTexture(stage, texture->device->texture);
    } else {
        device->SetTexture(stage, WhiteView());
        // Forgetting the texture lets the next SetTexture with it get past the repeated-bind test
        // and try the build again.
        s_bound[stage] = nullptr;
    }
}

void UnbindTextures()
{
    // Cleared even without a device. The next texture on any stage then counts as arriving on an
    // empty one and marks its sampler dirty.
    for (GPUTexture*& t : s_bound) t = nullptr;
    gpu::Device* device = Device();
    if (device == nullptr) return;
    const gpu::Handle white = WhiteView();
    for (int stage = 0; stage < gpu::kTextureStages; ++stage) device->SetTexture(stage, white);
}

void FreeTexture(GPUTexture* t)
{
    if (t == nullptr) return;
    if (g_VertexBatch.texture == t) {
        Flush();
        g_VertexBatch.texture = nullptr;
    }
    if (t != g_ApplicationSurface) {
        // Looks through all levels up to the current one, not just the top. A refused texture
        // stays linked and intact.
        for (int l = 0; l <= g_RenderTargets.current; ++l)
            for (GPUTexture* c : g_RenderTargets.levels[l].colour)
                if (c == t) {
                    RaiseRuntimeError("Cannot free this surface - call surface_reset_target before calling surface_free\n");
                    return;
                }
    }
    RemoveFromRenderTargets(t);
    for (int stage = 0; stage < gpu::kTextureStages; ++stage)
        if (s_bound[stage] == t) {
            s_bound[stage] = nullptr;
            // The white texture cannot replace itself while it is being freed, so its stages get
            // handle 0.
            if (Device()) Device()->SetTexture(stage, t == g_WhiteTexture ? 0 : WhiteView());
        }
    ReleaseTextureObjects(t);
    // Blocks of the game data file and of the built-in images are not ours;
    // only blocks the memory manager handed out are freed.
    if (t->source && !EmbeddedImages_Contains(t->source) && MemoryManager::IsManagedBlock(t->source))
        MemoryManager::Free(const_cast<uint8_t*>(t->source));
    if (t->cpuBlock) MemoryManager::Free(t->cpuBlock);
    Unlink(t);
    // Keeps the globals from pointing at a deleted record when the caller did not clear them
    // first.
    if (t == g_WhiteTexture) g_WhiteTexture = nullptr;
    if (t == g_ApplicationSurface) g_ApplicationSurface = nullptr;
    delete t;
}

}  // namespace Graphics
