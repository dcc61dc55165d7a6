// libFuzzer target over the run-time sprite path of downloaded and loaded
// image bytes: the first byte is a frame count and a flag set, the rest is
// decoded by its signature (JPEG, GIF, PNG) and cut into a strip of frames,
// with textures uploaded to a recording device, the box, masks and an
// automatic collision mask made from the frames. Any input must end in a
// sprite or a failed decode — never a crash, a read outside the input or an
// allocation beyond the image limits.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/console.h"
#include "core/memory_manager.h"
#include "gfx/gpu_device.h"
#include "gfx/image_limits.h"
#include "gfx/texture_table.h"
#include "platform/gpu_recording.h"
#include "sprite/sprite.h"
#include "sprite/sprite_file_load.h"
#include "vm/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    OutputConsole = &quiet;
    Image_SetMaxPixels(1 << 20);
    ErrorsSuppressed = true;
    if (Graphics::Device() == nullptr) Graphics::SetDevice(std::make_unique<gpu::RecordingDevice>());
    if (size < 1) return 0;

    const uint8_t options = data[0];
    int32_t width = 0, height = 0;
    uint8_t* pixels = Sprite_DecodeImage(data + 1, size - 1, (options & 0x80) != 0, &width, &height);
    if (pixels == nullptr) return 0;
    {
        CSprite sprite;
        const bool removeBackground = (options & 0x40) != 0;
        sprite.LoadFromPixels(reinterpret_cast<const uint32_t*>(pixels), width, height, options & 0x0F,
                              (options & 0x20) != 0, removeBackground, (options & 0x10) != 0, 0, 0, !removeBackground);
        sprite.SetCollisionMask((options & 1) != 0, 0, 0, 0, 0, 0, SPRITE_MASK_PRECISE, 0x7Fu << 24);
    }
    MemoryManager::Free(pixels);
    Texture_FreeAll();
    return 0;
}
