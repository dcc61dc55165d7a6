// libFuzzer target over the image decoders: every input goes to the PNG
// decoder (a texture decode with halving, then a header-only size query),
// the JPEG decoder, the GIF decoder and the texture back end's reader of
// "RAW " and PNG blocks (a texture made from the block and uploaded to a
// recording device, which copies every pixel it is given). Any input must end in pixels or the
// decoder's failure answer — never a crash, a read outside the input or an
// allocation beyond the image limits.
//
// The decoders need no running game, so no runtime is made per input. The
// pixel budget is lowered so that a header claiming a large image costs
// little memory; runtime errors are suppressed, which turns the JPEG
// decoder's fatal-error raise into its null answer (the raise itself happens
// after the decoder has cleaned up, the same either way).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/console.h"
#include "core/memory_manager.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_texture.h"
#include "gfx/image_gif.h"
#include "gfx/image_jpeg.h"
#include "gfx/image_limits.h"
#include "gfx/image_png.h"
#include "platform/gpu_recording.h"
#include "vm/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    OutputConsole = &quiet;
    Image_SetMaxPixels(1 << 20);
    ErrorsSuppressed = true;
    TextureGlobalScale = 2;

    int32_t width = 0;
    int32_t height = 0;
    // Each decoder's last pixel is read: the size answered must match the block.
    const uint8_t* png = Png_ReadTexture(data, size, &width, &height, true);
    if (png) {
        volatile uint8_t last = png[static_cast<size_t>(width) * height * 4 - 1];
        (void)last;
    }
    Png_Free();
    Png_GetSize(data, size, &width, &height);

    uint8_t* pixels = Jpeg_Decode(data, size, &width, &height);
    if (pixels) {
        volatile uint8_t last = pixels[static_cast<size_t>(width) * height * 4 - 1];
        (void)last;
    }
    KV_FREE(pixels);

    pixels = Gif_Decode(data, size, &width, &height);
    if (pixels) {
        volatile uint8_t last = pixels[static_cast<size_t>(width) * height * 4 - 1];
        (void)last;
    }
    KV_FREE(pixels);

    // The texture reader: a block the header describes wrongly is refused, a
    // good one is uploaded whole.
    if (Graphics::Device() == nullptr) Graphics::SetDevice(std::make_unique<gpu::RecordingDevice>());
    // The texture takes the block over (freeing it frees the block), so it gets
    // a copy of its own.
    auto* block = static_cast<uint8_t*>(MemoryManager::Alloc(size ? size : 1, __FILE__, __LINE__, false));
    if (size) std::memcpy(block, data, size);
    TextureInfo info;
    if (GPUTexture* texture = Graphics::CreateTextureFromMemory(block, size, &info, false)) {
        Graphics::EnsureTexture(texture, false, 1);
        Graphics::FreeTexture(texture);
    } else {
        MemoryManager::Free(block);
    }
    return 0;
}
