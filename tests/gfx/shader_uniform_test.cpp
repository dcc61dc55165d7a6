// Uniform writes into the CPU copies of a game shader's constant buffers, the
// name lookups, and the upload and binding of the buffers before a draw.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/shader_uniforms.h"
#include "gfx/transform.h"
#include "support/gpu_harness.h"
#include "support/recording_console.h"

namespace {

// Builds a DeviceShader by hand, with no compiler or reflection involved, so each test knows the
// exact offset, size and type of every uniform. The setters find it through g_CurrentGameShader,
// and the checks read the CPU copies of the buffers.
class ShaderUniformTest : public testing::Test {
protected:
    void SetUp() override
    {
        device_ = &testsupport::UseRecordingDevice();
        shader_.program = 1;
        // Vertex buffer 0 (slot 0): a float[4] (one register each, 52 bytes
        // as reflected) and a 4 x 4 matrix; pixel buffer (slot 2): the five
        // kv_Matrices.
        shader_.buffers.push_back({0, 128, 0, std::vector<uint8_t>(128), device_->CreateConstantBuffer(128), false});
        shader_.buffers.push_back({2, 320, 1, std::vector<uint8_t>(320), device_->CreateConstantBuffer(320), false});
        // The size is 52 and not 64 because the last element has no padding after it: three
        // registers of 16 bytes plus one float of 4.
        shader_.uniforms.push_back({"weights", 0, 0, 52, 0, 1, 1, 4});
        shader_.uniforms.push_back({"_transform", 0, 64, 64, 5, 4, 4, 0});
        shader_.uniforms.push_back({"kv_Matrices", 1, 0, 320, 5, 4, 4, 5});
        shader_.samplers.push_back({"sampler__kv_BaseTexture", 3, 1});
        shader_.matricesIndex = Graphics::GetUniformIndex(&shader_, "kv_Matrices");
        g_CurrentGameShader = &shader_;
    }
    // shader_ dies with the fixture, so the global pointer to it must not outlive the test.
    void TearDown() override { g_CurrentGameShader = nullptr; }
    float FloatAt(int buffer, size_t offset) const
    {
        float f;
        std::memcpy(&f, shader_.buffers[buffer].cpu.data() + offset, 4);
        return f;
    }

    gpu::RecordingDevice* device_ = nullptr;
    DeviceShader shader_;
};

TEST_F(ShaderUniformTest, NamesAreFoundPlainOrPrefixed)
{
    EXPECT_EQ(Graphics::GetUniformIndex(&shader_, "weights"), 0);
    EXPECT_EQ(Graphics::GetUniformIndex(&shader_, "transform"), 1);
    EXPECT_EQ(Graphics::GetUniformIndex(&shader_, "missing"), -1);
    // The result is the 3 stored with the sampler, not its position in the list, which is 0. The
    // name matches without its "sampler__" prefix, as "transform" matches "_transform".
    EXPECT_EQ(Graphics::GetSamplerIndex(&shader_, "kv_BaseTexture"), 3);
    EXPECT_EQ(Graphics::GetSamplerIndex(&shader_, "other"), -1);
    EXPECT_EQ(Graphics::GetSamplerIndex(static_cast<const DeviceShader*>(nullptr), "kv_BaseTexture"), -1);
    EXPECT_EQ(shader_.matricesIndex, 2);
}

TEST_F(ShaderUniformTest, ScalarArraysArePaddedToRegisters)
{
    const float four[4] = {1, 2, 3, 4};
    ASSERT_TRUE(Graphics::SetShaderConstantsF(0, 4, four));
    EXPECT_EQ(FloatAt(0, 0), 1.0f);
    EXPECT_EQ(FloatAt(0, 16), 2.0f);
    EXPECT_EQ(FloatAt(0, 32), 3.0f);
    EXPECT_EQ(FloatAt(0, 48), 4.0f);
    EXPECT_EQ(FloatAt(0, 4), 0.0f);
    EXPECT_TRUE(shader_.buffers[0].dirty);

    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(OutputConsole, console);
    const float five[5] = {9, 9, 9, 9, 9};
    // Too many values is reported on the console but still returns true; nothing is written, not
    // even the four values that would fit.
    EXPECT_TRUE(Graphics::SetShaderConstantsF(0, 5, five));
    EXPECT_EQ(console.text, "Trying to set too much data for shader uniform weights...\n");
    EXPECT_EQ(FloatAt(0, 0), 1.0f);  // unchanged
    console.text.clear();
    EXPECT_TRUE(Graphics::SetShaderConstantsF(0, 0, five));
    EXPECT_EQ(console.text, "Trying to set too little data for shader uniform weights...\n");
}

TEST_F(ShaderUniformTest, MatricesReachTypeOneShadersTransposed)
{
    Matrix m;
    for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(i);
    // The type is read at each write, so changing typeWord is enough. For type 1 the float at byte
    // 68, the second of the first row, is m[4] = 4; for types 0 and 2 it is m[1] = 1.
    for (uint32_t type : {0u, 1u, 2u}) {
        shader_.typeWord = type;
        ASSERT_TRUE(Graphics::SetShaderConstantsMatrix(1, 1, &m));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(FloatAt(0, 64 + 4 * (r * 4 + c)), type == 1 ? m.m[c * 4 + r] : m.m[r * 4 + c]) << type;
    }
}

TEST_F(ShaderUniformTest, SettersRefuseWithoutAShaderOrAValidIndex)
{
    const double v[4] = {1, 2, 3, 4};
    EXPECT_FALSE(Graphics::SetShaderUniformF(-1, 1, v));
    // Three uniforms are listed, so 3 is the first index past the end.
    EXPECT_FALSE(Graphics::SetShaderUniformF(3, 1, v));
    g_CurrentGameShader = nullptr;
    EXPECT_FALSE(Graphics::SetShaderUniformF(0, 1, v));
    // The pointer is put back so that the zero program is the only reason left for the next
    // refusal.
    g_CurrentGameShader = &shader_;
    shader_.program = 0;
    EXPECT_FALSE(Graphics::SetShaderUniformI(0, 1, v));
}

TEST_F(ShaderUniformTest, IntegerAndFloatUniformsAndOutOfRangeReflection)
{
    const double v[4] = {7.9, -2.5, 0, 0};
    // Conversion drops the fraction: 7.9 becomes 7 and -2.5 becomes -2, where rounding down would
    // give -3. The second value lands at byte 16, the next register.
    ASSERT_TRUE(Graphics::SetShaderUniformI(0, 2, v));
    int32_t first, second;
    std::memcpy(&first, shader_.buffers[0].cpu.data(), 4);
    std::memcpy(&second, shader_.buffers[0].cpu.data() + 16, 4);
    EXPECT_EQ(first, 7);
    EXPECT_EQ(second, -2);
    const double huge[4] = {1e20, -1e20, 0, 0};
    // Values outside the range of int32_t are clamped to its ends; a plain C++ cast of such a
    // double is undefined.
    ASSERT_TRUE(Graphics::SetShaderUniformI(0, 2, huge));
    std::memcpy(&first, shader_.buffers[0].cpu.data(), 4);
    std::memcpy(&second, shader_.buffers[0].cpu.data() + 16, 4);
    EXPECT_EQ(first, INT32_MAX);
    EXPECT_EQ(second, INT32_MIN);
    // A uniform that reflection placed past its buffer's end is cut to it.
    shader_.uniforms.push_back({"wild", 0, 120, 64, 0, 4, 1, 0});
    const float many[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // The uniform claims 64 bytes from offset 120 of a 128-byte buffer. Only 8 bytes remain, so
    // two of the sixteen floats are written and the call still succeeds.
    ASSERT_TRUE(Graphics::SetShaderConstantsF(3, 16, many));
    EXPECT_EQ(FloatAt(0, 120), 1.0f);
    EXPECT_EQ(FloatAt(0, 124), 2.0f);
    shader_.uniforms.push_back({"beyond", 0, 500, 64, 0, 4, 1, 0});
    // Offset 500 is wholly past the buffer, so there is no room for even one float, and the call
    // still returns true.
    EXPECT_TRUE(Graphics::SetShaderConstantsF(4, 16, many));
}

TEST_F(ShaderUniformTest, MatrixChangesReachKvMatricesAndBuffersUploadWhenDirty)
{
    Matrix world;
    Matrix::BuildRotationZ(world, 10);
    Graphics::SetMatrix(kMatrixWorld, world);
    EXPECT_EQ(std::memcmp(shader_.buffers[1].cpu.data(), g_Matrices, 320), 0);
    Graphics::BindShaderConstantBuffers(shader_);
    // One update, not two: SetMatrix touched only the buffer with kv_Matrices, and the other was
    // never marked dirty. Uploading clears the mark, so the second bind below sends nothing.
    EXPECT_EQ(device_->constantUpdates, 1);
    EXPECT_FALSE(shader_.buffers[1].dirty);
    EXPECT_EQ(std::memcmp(device_->constantBuffers.at(shader_.buffers[1].buffer).data(), g_Matrices, 320), 0);
    Graphics::BindShaderConstantBuffers(shader_);
    EXPECT_EQ(device_->constantUpdates, 1);
}

}  // namespace
