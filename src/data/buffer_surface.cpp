// Surface pixels in and out of binary buffers: 4 bytes per pixel, rows top to
// bottom without padding, in the byte order of the device's read-back.
#include <cstring>
#include <vector>

#include "core/memory_manager.h"
#include "data/buffer.h"
#include "gfx/render_targets.h"
#include "gfx/surface.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"

namespace {

GPUTexture* SurfaceTexture(int32_t surfaceId, int32_t* width, int32_t* height)
{
    const Surface* surface = Surface_Get(surfaceId);
    GPUTexture* texture = surface != nullptr ? Texture_GetGPUTexture(surface->texture) : nullptr;
    if (texture == nullptr) return nullptr;
    *width = Surface_GetWidth(surfaceId);
    *height = Surface_GetHeight(surfaceId);
    return *width > 0 && *height > 0 ? texture : nullptr;
}

}  // namespace

void IBuffer::GetSurface(int32_t surfaceId)
{
    int32_t w = 0;
    int32_t h = 0;
    GPUTexture* texture = SurfaceTexture(surfaceId, &w, &h);
    if (texture == nullptr) return;
    Graphics::Flush();  // pending draws into the surface land first
    uint32_t* pixels = Graphics::ReadSurfacePixels(texture, 0, 0, w, h);
    if (pixels == nullptr) return;
    const int64_t rowBytes = 4 * static_cast<int64_t>(w);
    for (int32_t y = 0; y < h && rowBytes <= INT32_MAX; ++y)
        WriteBlock(BUFFER_U8, pixels + static_cast<int64_t>(y) * w, static_cast<int32_t>(rowBytes));
    MemoryManager::Free(pixels);
}

void IBuffer::SetSurface(int32_t surfaceId, int32_t offset)
{
    int32_t w = 0;
    int32_t h = 0;
    GPUTexture* texture = SurfaceTexture(surfaceId, &w, &h);
    if (texture == nullptr || data == nullptr || offset < 0) return;
    const int64_t bytes = 4 * static_cast<int64_t>(w) * h;
    if (offset + bytes > size) return;
    // The buffer's bytes need not sit on a 4-byte boundary.
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    std::memcpy(pixels.data(), data + offset, static_cast<size_t>(bytes));
    Graphics::Flush();
    Graphics::WriteTexturePixels(pixels.data(), texture, 0, 0, w, h);
}
