/*
 * Answers a list of texture and surface ids with their pixels, copied back from the graphics
 * device. Debug_SendPixels bounds the number of entries by the bytes received, then WritePixels
 * resolves each id to a texture slot, reads the image and appends a header and the rows. An entry
 * that fails takes a single word, so the others are still served.
 */
#include "debug/debug_pixels.h"

#include <algorithm>
#include <cstdint>

#include "core/memory_manager.h"
#include "data/buffer.h"
#include "debug/debug_packets.h"
#include "gfx/gpu_device.h"
#include "gfx/render_targets.h"
#include "gfx/surface.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"

namespace {

// Largest reply block for one texture: the reply buffer's sizes are 32-bit.
constexpr int64_t kMaxPixelBytes = int64_t{1} << 30;

// A surface id is first mapped to its texture index, after which both kinds share the slot lookup.
// A missing surface gives index -1 and ends as an unreadable entry.
void WritePixels(IBuffer* reply, int32_t id, bool isTexture)
{
    int32_t textureIndex = id;
    int32_t surfaceId = -1;
    if (!isTexture) {
        const Surface* s = Surface_Get(id);
        textureIndex = s != nullptr ? s->texture : -1;
        surfaceId = id;
    }
    const TextureSlot* slot = textureIndex >= 0 ? Texture_GetSlot(textureIndex) : nullptr;
    GPUTexture* texture = (slot != nullptr && slot->inUse) ? slot->texture : nullptr;
    // The image the slot holds (a texture may be padded beyond it), never
    // more than the texture itself.
    const int32_t width = texture != nullptr ? std::min<int32_t>(slot->width, texture->width) : 0;
    const int32_t height = texture != nullptr ? std::min<int32_t>(slot->height, texture->height) : 0;
    // The product is taken in 64 bits: 32768 x 32768 x 4 is 4,294,967,296, which would wrap to 0
    // in 32 bits and pass the limit. 16384 x 16384 just fits.
    const int64_t bytes = int64_t{width} * height * 4;
    uint32_t* pixels = nullptr;
    if (Graphics::Device() != nullptr && texture != nullptr && width > 0 && height > 0 && bytes <= kMaxPixelBytes) {
        // Drawing still held in the batch is submitted first, so the read-back includes it.
        Graphics::Flush();
        pixels = isTexture ? Graphics::GetTexturePixels(texture, 0, 0, width, height)
                           : Graphics::ReadSurfacePixels(texture, 0, 0, width, height);
    }
    if (pixels == nullptr) {
        DebugWrite_U32(reply, 0xFFFFFFFFu);
        return;
    }
    DebugWrite_U32(reply, static_cast<uint32_t>(textureIndex));
    DebugWrite_U32(reply, static_cast<uint32_t>(surfaceId));
    DebugWrite_U32(reply, static_cast<uint32_t>(width));
    DebugWrite_U32(reply, static_cast<uint32_t>(height));
    DebugWrite_U32(reply, static_cast<uint32_t>(bytes));
    reply->WriteBufferBytes(pixels, 1, static_cast<int32_t>(bytes));
    // The read-back hands over a block that must be freed here once its bytes are in the reply.
    MemoryManager::Free(pixels);
}

}  // namespace

void Debug_SendPixels(IBuffer* request, IBuffer* reply)
{
    // A negative count (or a cut-off request) asks for nothing.
    const int32_t claimed = DebugRead_S32(request);
    // Each entry takes 8 bytes, so a claim of 5 with 20 bytes left gives 2. The reply carries this
    // bounded count.
    const int32_t n = std::clamp(claimed, 0, DebugRead_Left(request) / 8);
    DebugWrite_U32(reply, static_cast<uint32_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = DebugRead_S32(request);
        const int32_t isTexture = DebugRead_S32(request);
        WritePixels(reply, id, isTexture != 0);
    }
}
