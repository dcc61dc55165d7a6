// libFuzzer target over the vector block reader: the first byte is a flag
// set (precise, fringe on, a frame to draw), the rest a vector block as a
// ".qvs" file or a SPRT vector record carries it. A block that reads is drawn
// frame by frame, whole and tiled, into a recording device, then freed. Any
// input must end in a loaded sprite or a refused block: never a crash, a read
// outside the input or an allocation the block's size does not allow, and a
// long run stays the same size.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/console.h"
#include "gfx/draw_state.h"
#include "gfx/gpu_device.h"
#include "gfx/image_limits.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "platform/gpu_recording.h"
#include "sprite/sprite.h"
#include "vm/runtime_error.h"
#include "fuzz_runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // What an input leaves to the runtime (a refused block still raises its
    // error, suppressed) is freed only by a collection or the runtime's
    // shutdown, and grew a long run by a gigabyte a million inputs: the
    // input runs in a life of the runtime of its own.
    fuzzing::RuntimeLife life;
    Image_SetMaxPixels(1 << 20);
    ErrorsSuppressed = true;
    static gpu::RecordingDevice* device = nullptr;
    if (Graphics::Device() == nullptr) {
        auto made = std::make_unique<gpu::RecordingDevice>();
        device = made.get();
        Graphics::SetDevice(std::move(made));
    }
    if (size < 1) return 0;

    const uint8_t options = data[0];
    {
        CSprite sprite;
        sprite.precise = (options & 1) != 0;
        if (sprite.LoadVectorData(data + 1, size - 1, options >> 4, 0)) {
            g_SwfAntialias = (options & 2) != 0;
            for (int32_t f = 0; f < sprite.frameCount && f < 8; ++f)
                sprite.DrawVector(f, 1, 2, 10, 20, 1.5f, -0.5f, 30, 0xFFFFFF, 0.5f);
            sprite.DrawVectorTiled(options >> 2, 3, 4, 2, 2, true, true, 0, 0, 64, 48, 0x00FF00, 1);
            Graphics::ResetBatchForFrame();
            g_SwfAntialias = false;
        }
    }
    Texture_FreeAll();
    // The device keeps every draw and mapping; one input's are enough.
    if (device != nullptr) {
        device->draws.clear();
        device->maps.clear();
    }
    return 0;
}
