// Game shaders: records prepared into device shaders (on the recording
// device), and GLSL programs compiled, reflected and drawn with on GL.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/dialog_prepare.h"
#include "gfx/game_shaders.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "shader_blob_writer.h"
#include "support/gpu_harness.h"
#include "support/raised_message.h"
#include "support/recording_console.h"

namespace {

class GameShaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        device_ = &testsupport::UseRecordingDevice();
        using R = gpu::ProgramReflection;
        device_->reflection.blocks = {{"Globals", gpu::ShaderStage::Vertex, 0, 320},
                                      {"Lights", gpu::ShaderStage::Pixel, 0, 32}};
        device_->reflection.uniforms = {{"_kv_Matrices", 0, 0, 320, 5, 4, 4, 5},
                                        {"kv_AmbientColour", 1, 0, 16, 1, 4, 1, 0},
                                        {"loose", -1, 0, 4, 0, 1, 1, 0}};
        device_->reflection.samplers = {R::Sampler{"sampler__kv_BaseTexture", 0, gpu::ShaderStage::Pixel}};
        device_->reflection.attributes = {{1, 0}, {2, 0}};
        record_.name = "shd_test";
        record_.vertexProgram = "vertex text";
        record_.pixelProgram = "pixel text";
    }
    void TearDown() override { Graphics::FreeAllShaders(); }

    gpu::RecordingDevice* device_ = nullptr;
    ShaderRecord record_;
};

TEST_F(GameShaderTest, APreparedRecordKnowsItsSamplerAndKvUniforms)
{
    ASSERT_TRUE(Graphics::PrepareShaderRecord(record_));
    EXPECT_FALSE(record_.hasError);
    EXPECT_EQ(record_.backendShader, 0);
    EXPECT_EQ(record_.baseTextureSampler, 0);
    EXPECT_EQ(record_.uniformIndices[0], 0);   // "_" + kv_Matrices
    EXPECT_EQ(record_.uniformIndices[1], -1);
    EXPECT_EQ(record_.uniformIndices[4], 1);   // kv_AmbientColour
    const DeviceShader* d = Graphics::ShaderOf(&record_);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->buffers.size(), 2u);
    EXPECT_EQ(d->buffers[1].stage, 1u);
    EXPECT_EQ(d->buffers[1].cpu.size(), 32u);
    EXPECT_EQ(d->uniforms.size(), 2u);  // the one outside a block has no buffer
    EXPECT_EQ(d->matricesIndex, 0);
    EXPECT_EQ(Graphics::GetUniformIndex(&record_, "kv_AmbientColour"), 1);
}

TEST_F(GameShaderTest, FailuresGiveTheRecordItsErrorText)
{
    struct Case {
        const char* vertex;
        const char* pixel;
        int failStage;
        bool hasError;
        const char* text;
        uint8_t stage;
    };
    const Case cases[] = {
        {"tools: vertex message", nullptr, -1, true, "tools: vertex message", 0},
        {nullptr, "tools: pixel message", -1, true, "tools: pixel message", 1},
        {nullptr, nullptr, -1, false, "", 1},
        {"v", "p", 0, true, "Vertex shader not compatible with this device", 0},
        {"v", "p", 1, true, "Pixel shader not compatible with this device", 1},
    };
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(DebugConsole, console);
    for (const Case& c : cases) {
        ShaderRecord r;
        r.vertexProgram = c.vertex;
        r.pixelProgram = c.pixel;
        device_->failStage = c.failStage;
        device_->failLog = "0:1(1): error: syntax";
        EXPECT_FALSE(Graphics::PrepareShaderRecord(r)) << c.text;
        EXPECT_EQ(r.backendShader, -1);
        EXPECT_EQ(r.hasError, c.hasError) << c.text;
        EXPECT_EQ(r.errorText, c.text);
        if (c.hasError) {
            EXPECT_EQ(r.errorStage, c.stage) << c.text;
        }
    }
    EXPECT_NE(console.text.find("0:1(1): error: syntax\n"), std::string::npos);
    EXPECT_TRUE(g_GameShaders.empty());
}

TEST_F(GameShaderTest, ABlobThatDoesNotFitMakesTheShaderIncompatible)
{
    kvtool::ShaderBlobSpec spec;
    spec.variables = {{"kv_Matrices", 0, 0, 320, 5, 4, 4, 5}};
    std::vector<uint8_t> blob = kvtool::WriteShaderBlob(spec);
    record_.pixelBlob = blob.data();
    record_.pixelBlobSize = blob.size();
    ASSERT_TRUE(Graphics::PrepareShaderRecord(record_));
    blob[8] = 0x7F;  // variables counted far past the end
    ShaderRecord bad = record_;
    EXPECT_FALSE(Graphics::PrepareShaderRecord(bad));
    EXPECT_EQ(bad.errorText, "Pixel shader not compatible with this device");
}

TEST_F(GameShaderTest, RaisingTheErrorNamesTheShaderAndStage)
{
    record_.pixelProgram = nullptr;
    record_.vertexProgram = "bad vertex";
    EXPECT_FALSE(Graphics::PrepareShaderRecord(record_));
    EXPECT_EQ(testsupport::RaisedMessage([&] { Graphics::RaiseShaderError(record_); }), "bad vertex");
    EXPECT_STREQ(CurrentShaderName, "shd_test");
    EXPECT_FALSE(CurrentShaderIsFragment);
    ShaderRecord fine;
    EXPECT_EQ(testsupport::RaisedMessage([&] { Graphics::RaiseShaderError(fine); }, "none"), "none");
}

TEST_F(GameShaderTest, DeviceLossKeepsUniformValues)
{
    ASSERT_TRUE(Graphics::PrepareShaderRecord(record_));
    DeviceShader* d = Graphics::ShaderOf(&record_);
    g_CurrentGameShader = d;
    const double colour[4] = {0.25, 0.5, 0.75, 1};
    ASSERT_TRUE(Graphics::SetShaderUniformF(1, 4, colour));
    Graphics::ReleaseAllShaders();
    EXPECT_EQ(d->program, 0u);
    EXPECT_FALSE(Graphics::SetShaderUniformF(1, 4, colour));
    Graphics::CreateAllShaders();
    EXPECT_NE(d->program, 0u);
    float f;
    std::memcpy(&f, d->buffers[1].cpu.data() + 8, 4);
    EXPECT_EQ(f, 0.75f);
    EXPECT_TRUE(d->buffers[1].dirty);
    g_CurrentGameShader = nullptr;
}

// ---- on GL -----------------------------------------------------------------------------

const char* const kVertex = R"(#version 330 core
layout(std140, row_major) uniform Matrices { mat4 kv_Matrices[5]; };
in vec3 a_POSITION0;
in vec4 a_COLOR0;
out vec4 v_colour;
void main() { gl_Position = vec4(a_POSITION0, 1.0) * kv_Matrices[4]; v_colour = a_COLOR0; }
)";
const char* const kPixel = R"(#version 330 core
layout(std140) uniform Tint { vec4 tint; float weights[4]; };
in vec4 v_colour;
out vec4 o_colour;
void main() { o_colour = v_colour * tint + vec4(weights[2], 0.0, 0.0, 0.0); }
)";

class GLGameShader : public testsupport::GLRenderTest {
protected:
    // The upper-left half of the 32 x 32 view, in white.
    static void WhiteTriangle()
    {
        struct V16 {
            float x, y, z;
            uint32_t colour;
        };
        auto* v = static_cast<V16*>(Graphics::AllocVerts(kPrimTriangleList, nullptr, kFormatColour, 3));
        ASSERT_NE(v, nullptr);
        v[0] = {0, 0, 0, 0xFFFFFFFF};
        v[1] = {32, 0, 0, 0xFFFFFFFF};
        v[2] = {0, 32, 0, 0xFFFFFFFF};
    }
    void TearDown() override
    {
        g_CurrentGameShader = nullptr;
        Graphics::FreeAllShaders();
        GLRenderTest::TearDown();
    }
};

TEST_F(GLGameShader, CompileAndLinkFailuresGiveTheirCodesAndGLsLog)
{
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(DebugConsole, console);
    EXPECT_EQ(Graphics::CreateShader("#version 330 core\nvoid main() { nonsense; }\n", kPixel, nullptr, nullptr), -1);
    EXPECT_NE(console.text.find("nonsense"), std::string::npos) << console.text;
    EXPECT_EQ(Graphics::CreateShader(kVertex, "#version 330 core\nvoid main() { 1 = 2; }\n", nullptr, nullptr), -2);
    // Both compile, but they declare the block "Matrices" differently.
    const char* unlinked =
        "#version 330 core\nlayout(std140) uniform Matrices { vec4 other; };\nout vec4 o;\nvoid main() { o = other; }\n";
    EXPECT_EQ(Graphics::CreateShader(kVertex, unlinked, nullptr, nullptr), -2);
    EXPECT_TRUE(g_GameShaders.empty());
}

TEST_F(GLGameShader, ReflectionFillsTheUniformsAndTheShaderDraws)
{
    const int32_t index = Graphics::CreateShader(kVertex, kPixel, nullptr, nullptr);
    ASSERT_EQ(index, 0);
    DeviceShader& d = g_GameShaders[0]->device;
    ASSERT_EQ(d.buffers.size(), 2u);
    EXPECT_EQ(d.buffers[0].cpu.size(), 320u);
    EXPECT_EQ(d.buffers[0].stage, 0u);
    EXPECT_EQ(d.buffers[1].stage, 1u);
    const int32_t matrices = Graphics::GetUniformIndex(&d, "kv_Matrices");
    const int32_t tint = Graphics::GetUniformIndex(&d, "tint");
    const int32_t weights = Graphics::GetUniformIndex(&d, "weights");
    ASSERT_GE(matrices, 0);
    ASSERT_GE(tint, 0);
    ASSERT_GE(weights, 0);
    EXPECT_EQ(d.uniforms[matrices].size, 320u);
    EXPECT_EQ(d.uniforms[matrices].elements, 5u);
    EXPECT_EQ(d.uniforms[weights].offset, 16u);
    EXPECT_EQ(d.uniforms[weights].size, 52u);
    EXPECT_EQ(d.uniforms[weights].elements, 4u);
    ASSERT_EQ(d.attributes.size(), 2u);

    g_CurrentGameShader = &d;
    Graphics_SetViewArea(0, 0, 32, 32, 0);  // reaches kv_Matrices
    const double t[4] = {0.5, 1, 1, 1};
    ASSERT_TRUE(Graphics::SetShaderUniformF(tint, 4, t));
    const float w[4] = {0, 0, 0.25f, 0};
    ASSERT_TRUE(Graphics::SetShaderConstantsF(weights, 4, w));
    WhiteTriangle();
    const testsupport::Image image = ReadTarget();
    const uint32_t p = image.Pixel(4, 4);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 191, 2);
    EXPECT_EQ(p & 0xFFFFFF00u, 0xFFFFFF00u);
    EXPECT_EQ(image.Pixel(30, 30), 0xFF000000u);
}

TEST_F(GLGameShader, TheBaseTextureSamplerTakesUnitZero)
{
    const char* pixel = R"(#version 330 core
uniform sampler2D a_first;
uniform sampler2D kv_BaseTexture;
in vec4 v_colour;
out vec4 o_colour;
void main() { o_colour = v_colour * texture(kv_BaseTexture, vec2(0.5)) * texture(a_first, vec2(0.5)); }
)";
    ShaderRecord record;
    record.vertexProgram = kVertex;
    record.pixelProgram = pixel;
    ASSERT_TRUE(Graphics::PrepareShaderRecord(record));
    EXPECT_EQ(record.baseTextureSampler, 0);
    EXPECT_EQ(Graphics::GetSamplerIndex(&record, "a_first"), 1);
    EXPECT_EQ(record.uniformIndices[0], Graphics::GetUniformIndex(&record, "kv_Matrices"));
    EXPECT_GE(record.uniformIndices[0], 0);
}

// Uniforms outside any block live in the program's loose block: each on a
// 16-byte boundary, arrays one register an element, matrices row by row.
TEST_F(GLGameShader, LooseUniformsReachTheProgram)
{
    const char* pixel = R"(#version 330 core
uniform vec4 u_tint;
uniform float u_add[3];
uniform mat4 u_pick;
in vec4 v_colour;
out vec4 o_colour;
void main()
{
    o_colour = v_colour * u_tint + vec4(u_add[2], 0.0, (vec4(0.0, 0.0, 0.0, 1.0) * u_pick).z, 0.0);
}
)";
    ASSERT_EQ(Graphics::CreateShader(kVertex, pixel, nullptr, nullptr), 0);
    DeviceShader& d = g_GameShaders[0]->device;
    const int32_t tint = Graphics::GetUniformIndex(&d, "u_tint");
    const int32_t add = Graphics::GetUniformIndex(&d, "u_add");
    const int32_t pick = Graphics::GetUniformIndex(&d, "u_pick");
    ASSERT_GE(tint, 0);
    ASSERT_GE(add, 0);
    ASSERT_GE(pick, 0);
    EXPECT_EQ(d.uniforms[add].size, 36u);
    EXPECT_EQ(d.uniforms[add].elements, 3u);
    EXPECT_EQ(d.buffers[d.uniforms[tint].buffer].slot, -1);

    g_CurrentGameShader = &d;
    Graphics_SetViewArea(0, 0, 32, 32, 0);
    const double t[4] = {0.25, 1, 0.25, 1};
    ASSERT_TRUE(Graphics::SetShaderUniformF(tint, 4, t));
    const float a[3] = {0, 0, 0.25f};
    ASSERT_TRUE(Graphics::SetShaderConstantsF(add, 3, a));
    Matrix m;
    Matrix_Identity(m);
    m.SetTranslation(0, 0, 0.5f);
    ASSERT_TRUE(Graphics::SetShaderConstantsMatrix(pick, 1, &m));
    WhiteTriangle();
    const uint32_t p = ReadTarget().Pixel(4, 4);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 128, 2);
    EXPECT_EQ((p >> 8) & 0xFF, 0xFFu);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 191, 2);
}

}  // namespace
