// libFuzzer target over the SHDR reader: the input is a data file whose SHDR
// chunk is read into the shader table on the recording device; every shader
// read is then looked up, selected and given uniforms. Nothing may be read
// outside the input, whatever its offsets, counts and blocks say, and a
// long run stays the same size.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/console.h"
#include "core/value.h"
#include "game/data_file.h"
#include "gfx/gpu_device.h"
#include "gfx/shader_selection.h"
#include "gfx/shader_table.h"
#include "gfx/shader_uniforms.h"
#include "gfx/vertex_batch.h"
#include "platform/gpu_recording.h"
#include "vm/runtime_error.h"
#include "fuzz_runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A shader that never built raises its error when applied, and each
    // error makes collected objects (the exception and its prototype) that
    // only a collection or the runtime's shutdown frees: the input runs in a
    // life of the runtime of its own, or a long run grows without end.
    fuzzing::RuntimeLife life;
    static DummyConsole quiet;
    StartupConsole = &quiet;
    if (Graphics::Device() == nullptr) Graphics::SetDevice(std::make_unique<gpu::RecordingDevice>());
    // A block of exactly the input's length, so a read past it is caught.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(bytes.get(), data, size);
    ChunkWalker walker(bytes.get(), size);
    ChunkRef chunk;
    std::string error;
    while (walker.Next(&chunk, &error)) {
        if (std::memcmp(chunk.tag, "SHDR", 4) != 0) continue;
        if (!SHDR_Load(bytes.get(), size, chunk.data, chunk.size, &error)) break;
        for (int32_t i = 0; i < Shader_Count(); ++i) {
            Shader_Find(Shader_GetName(i));
            RValue result{};
            RValue arg{};
            arg.kind = VALUE_REAL;
            arg.real = i;
            try {
                F_Shader_Set(result, nullptr, nullptr, 1, &arg);
                const double values[4] = {1, 2, 3, 4};
                Graphics::SetShaderUniformF(0, 4, values);
            } catch (const QvZSLException&) {
                // A shader that never built raises its text when applied.
            }
            F_Shader_Reset(result, nullptr, nullptr, 0, nullptr);
        }
    }
    Graphics::ResetBatchForFrame();
    Shader_FreeAll();  // the records point into the input
    return 0;
}
