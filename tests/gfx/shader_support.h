// Shared by the game-shader and vertex-buffer tests: a written SHDR chunk
// read by the runtime's reader, the shader, vertex-format and vertex-builder
// built-ins registered on the recording device.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/console.h"
#include "data_file_writer.h"
#include "game/data_file.h"
#include "gfx/game_shaders.h"
#include "gfx/light_table.h"
#include "gfx/shader_selection.h"
#include "gfx/shader_table.h"
#include "gfx/vertex_batch.h"
#include "gfx/vertex_buffer.h"
#include "gfx/vertex_format.h"
#include "shaders_chunk_writer.h"
#include "support/builtin_call_support.h"
#include "support/gpu_harness.h"
#include "support/raised_message.h"
#include "support/value_builders.h"
#include "vm/array_values.h"
#include "vm/builtin_registry.h"

namespace shadertest {

using testvals::Real;

// Neither source declares a uniform. The uniforms, samplers and attributes that the tests work
// with come from the reflection filled in by SetUp.
constexpr const char* kVertexGLSL = "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n";
constexpr const char* kFragmentGLSL = "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";

// Builds a data file around the chunk and finds the chunk in it.
struct WrittenShaders {
    std::vector<uint8_t> image;
    // Offset of the chunk's contents, past its 8-byte header. It stays 0 when the chunk is not
    // found; no real chunk can be there, as the first contents start at 16.
    size_t chunk = 0;
    uint32_t size = 0;
};

inline WrittenShaders WriteShaders(std::vector<kvtool::ShaderSpec> shaders)
{
    kvtool::DataFileWriter w;
    kvtool::SetShadersChunk(w, std::move(shaders));
    WrittenShaders out;
    std::string error;
    EXPECT_TRUE(w.Build(&out.image, &error)) << error;
    // The file opens with 8 bytes of its own, then each chunk has a 4-byte tag, a 4-byte length
    // and its contents. A chunk at 8 with length 100 puts the next at 8 + 8 + 100 = 116. The loop
    // condition keeps the tag and length reads inside the image.
    for (size_t at = 8; at + 8 <= out.image.size();) {
        const uint32_t size = ReadLE32(out.image.data() + at + 4);
        if (std::memcmp(out.image.data() + at, "SHDR", 4) == 0) {
            out.chunk = at + 8;
            out.size = size;
            break;
        }
        at += 8 + size_t(size);
    }
    EXPECT_NE(out.chunk, 0u) << "no SHDR chunk";
    return out;
}

class ShaderBuiltinTest : public HeldBuiltinCallTest {
protected:
    void SetUp() override
    {
        device_ = &testsupport::UseRecordingDevice();
        // The built-in registry is global, so it is emptied first and then holds just the three
        // groups these tests call.
        ClearBuiltinFunctions();
        InitShaderFunctions();
        InitVertexFormatFunctions();
        InitVertexBuilderFunctions();
        LightTable_Reset();
        using R = gpu::ProgramReflection;
        device_->reflection = {};
        // The blocks are 480 and 160 bytes, and the uniforms must fit in them. Each uniform gives
        // its block index, offset and size: kv_Lights_Colour runs from 352 for 128 bytes, to
        // exactly 480, and u_mats ends at 16 + 128 = 144.
        device_->reflection.blocks = {{"Globals", gpu::ShaderStage::Vertex, 0, 480},
                                      {"Frag", gpu::ShaderStage::Pixel, 0, 160}};
        device_->reflection.uniforms = {{"kv_Matrices", 0, 0, 320, 5, 4, 4, 5},
                                        {"kv_AmbientColour", 0, 320, 16, 1, 4, 1, 0},
                                        {"kv_LightingEnabled", 0, 336, 4, 0, 1, 1, 0},
                                        {"kv_Lights_Colour", 0, 352, 128, 1, 4, 1, 8},
                                        {"u_vec", 1, 0, 16, 1, 4, 1, 0},
                                        {"u_mats", 1, 16, 128, 3, 4, 4, 2}};
        device_->reflection.samplers = {R::Sampler{"kv_BaseTexture", 2, gpu::ShaderStage::Pixel}};
        device_->reflection.attributes = {{1, 0}, {2, 0}};
    }
    void TearDown() override
    {
        // Array hands out values that refer to these entries, so they are released here, once,
        // after the test is done with them.
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        // Shaders, buffers and formats are freed while the recording device is still in place; the
        // drawing state is reset last.
        Shader_FreeAll();
        VertexBuffer_FreeAll();
        VertexFormat_FreeAll();
        LightTable_Reset();
        ClearBuiltinFunctions();
        testsupport::ResetDrawingState();
    }
    // Reads the chunk; true when the reader accepted it.
    bool Load(std::vector<kvtool::ShaderSpec> shaders, std::string* error = nullptr)
    {
        // Kept in a member, so the image stays alive after the load for as long as the test runs.
        written_ = WriteShaders(std::move(shaders));
        std::string e;
        const bool ok = SHDR_Load(written_.image.data(), written_.image.size(), written_.chunk, written_.size, &e);
        // Written on success as well, so text from an earlier load does not linger in the caller's
        // string.
        if (error) *error = e;
        return ok;
    }
    using HeldBuiltinCallTest::Call;
    // Reads the numeric field without looking at the value's kind, so it suits only built-ins that
    // answer a number.
    double Number(const char* name, std::vector<RValue> args = {}) { return Call(name, std::move(args)).real; }
    std::string Raised(const char* name, std::vector<RValue> args = {})
    {
        // The arguments are moved into the call, so the function passed here can run only once.
        return testsupport::RaisedMessage([&] { Call(name, std::move(args)); });
    }
    RValue Array(std::vector<double> reals)
    {
        // The entry in held_ owns the array and is released in TearDown, so a test must not
        // release the value it gets. Returning by value keeps it usable when a later push_back
        // moves the entries.
        held_.push_back(RValue{});
        NewArrayValue(&held_.back(), int32_t(reals.size()), reals.data());
        return held_.back();
    }
    // The bytes of constant buffer `buffer` of shader `index`.
    std::vector<uint8_t> Constants(int32_t index, size_t buffer)
    {
        // A shader without a device side and a buffer index past the end both give an empty
        // vector, which FloatAt then reads as 0.
        const DeviceShader* d = Graphics::ShaderOf(Shader_Get(index));
        if (d == nullptr || buffer >= d->buffers.size()) return {};
        return d->buffers[buffer].cpu;
    }
    static float FloatAt(const std::vector<uint8_t>& bytes, size_t offset)
    {
        float f = 0;
        // The bytes need not be aligned for a float, hence the copy. An offset that does not leave
        // four bytes gives 0, the same as a constant that was never set.
        if (offset + 4 <= bytes.size()) std::memcpy(&f, bytes.data() + offset, 4);
        return f;
    }
    // Queues one colour triangle into the batch.
    static void QueueTriangle() { ASSERT_NE(Graphics::AllocVerts(kPrimTriangleList, nullptr, kFormatColour, 3), nullptr); }

    gpu::RecordingDevice* device_ = nullptr;
    WrittenShaders written_;
};

}  // namespace shadertest
