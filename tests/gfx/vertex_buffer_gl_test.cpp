// Vertex buffers drawn with game shaders read from a written SHDR chunk, on
// the GL back end (software GL, 32 x 32 target): a shader that inverts the
// vertex colours, and one that reads a second texture bound with
// texture_set_stage. Both are compared with goldens.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "shader_support.h"
#include "support/golden_image.h"

namespace {

using shadertest::Real;

// The position stands to the left of the matrix as a row vector, and the block is declared
// row_major; change one of the two alone and the matrix is applied transposed. Both fragment
// shaders below take v_colour and v_uv by these names.
const char* const kVertex = R"(#version 330 core
layout(std140, row_major) uniform Matrices { mat4 kv_Matrices[5]; };
in vec2 a_POSITION0;
in vec4 a_COLOR0;
in vec2 a_TEXCOORD0;
out vec4 v_colour;
out vec2 v_uv;
void main()
{
    gl_Position = vec4(a_POSITION0, 0.0, 1.0) * kv_Matrices[4];
    v_colour = a_COLOR0;
    v_uv = a_TEXCOORD0;
}
)";
const char* const kInvert = R"(#version 330 core
in vec4 v_colour;
in vec2 v_uv;
out vec4 o_colour;
void main() { o_colour = vec4(vec3(1.0) - v_colour.rgb, v_colour.a); }
)";
const char* const kSecondStage = R"(#version 330 core
uniform sampler2D u_second;
in vec4 v_colour;
in vec2 v_uv;
out vec4 o_colour;
void main() { o_colour = v_colour * texture(u_second, v_uv); }
)";

// Compares byte by byte, so a small difference in one channel cannot carry into the next. A
// difference of 6 still passes: 0xF9 against 0xFF is accepted, 0xF8 is not.
bool Near(uint32_t actual, uint32_t expected)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (a - e > 6 || e - a > 6) return false;
    }
    return true;
}

class VertexBufferGL : public testsupport::GLRenderTest {
protected:
    void SetUp() override
    {
        GLRenderTest::SetUp();
        ClearBuiltinFunctions();
        InitShaderFunctions();
        InitVertexFormatFunctions();
        InitVertexBuilderFunctions();
        Graphics_SetViewArea(0, 0, 32, 32, 0);
        // The order of this list fixes the shader indices the tests use: 0 inverts, 1 reads the
        // second texture. The result is kept in a member, so the bytes given to SHDR_Load stay
        // alive for the whole test.
        written_ = shadertest::WriteShaders({kvtool::GLSLShader("shd_invert", kVertex, kInvert),
                                             kvtool::GLSLShader("shd_second", kVertex, kSecondStage, 1)});
        std::string error;
        ASSERT_TRUE(SHDR_Load(written_.image.data(), written_.image.size(), written_.chunk, written_.size, &error))
            << error;
    }
    void TearDown() override
    {
        // The current shader is reset before Shader_FreeAll, so that no freed shader stays
        // selected. The tables are emptied while the base fixture is still set up.
        RValue r{};
        F_Shader_Reset(r, nullptr, nullptr, 0, nullptr);
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        Shader_FreeAll();
        VertexBuffer_FreeAll();
        VertexFormat_FreeAll();
        ClearBuiltinFunctions();
        GLRenderTest::TearDown();
        testsupport::ResetDrawingState();
    }
    // The result is written into an entry of held_, which TearDown releases; callers do not
    // release the copy they get. A Call nested in the arguments finishes before the outer
    // push_back, so held_.back() is the outer call's own entry even though the vector may have
    // grown.
    RValue Call(const char* name, std::vector<RValue> args)
    {
        held_.push_back(RValue{});
        held_.back().kind = VALUE_UNDEFINED;
        testsupport::CallBuiltin(name, held_.back(), args);
        return held_.back();
    }
    // Four 16 x 16 quads (red, green, blue, white), texture coordinates over
    // the whole target; the buffer's index.
    double Quads()
    {
        Call("vertex_format_begin", {});
        Call("vertex_format_add_position", {});
        Call("vertex_format_add_colour", {});
        Call("vertex_format_add_texcoord", {});
        const RValue format = Call("vertex_format_end", {});
        const double vb = Call("vertex_create_buffer", {}).real;
        Call("vertex_begin", {Real(vb), format});
        const uint32_t colours[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
        for (int q = 0; q < 4; ++q) {
            // q % 2 picks the column and q / 2 the row: q = 2 gives l = 0 and t = 16, so blue
            // lands at the lower left. The six corners are two triangles sharing the diagonal from
            // (l, t) to (r, b), which makes 24 vertices for a triangle list.
            const float l = float(16 * (q % 2)), t = float(16 * (q / 2)), r = l + 16, b = t + 16;
            const float corners[6][2] = {{l, t}, {r, t}, {r, b}, {l, t}, {r, b}, {l, b}};
            for (const auto& c : corners) {
                Call("vertex_position", {Real(vb), Real(c[0]), Real(c[1])});
                Call("vertex_colour", {Real(vb), Real(colours[q]), Real(1)});
                Call("vertex_texcoord", {Real(vb), Real(c[0] / 32), Real(c[1] / 32)});
            }
        }
        Call("vertex_end", {Real(vb)});
        return vb;
    }

    shadertest::WrittenShaders written_;
    std::vector<RValue> held_;
};

TEST_F(VertexBufferGL, AnInvertingShaderDrawsTheComplementaryColours)
{
    ASSERT_FALSE(Shader_Get(0)->hasError) << Shader_Get(0)->errorText;
    const double vb = Quads();
    Call("shader_set", {Real(0)});
    Call("vertex_submit", {Real(vb), Real(kPrimTriangleList), Real(-1)});
    // Submitted vertices can still be waiting in the batch, so they are flushed before the target
    // is read.
    Graphics::Flush();
    const testsupport::Image image = ReadTarget();
    // Pixels hold red in the lowest byte and alpha in the highest. The shader inverts only rgb, so
    // alpha stays 0xFF in all four.
    EXPECT_EQ(image.Pixel(4, 4), 0xFFFFFF00u);    // red becomes cyan
    EXPECT_EQ(image.Pixel(20, 4), 0xFFFF00FFu);   // green becomes magenta
    EXPECT_EQ(image.Pixel(4, 20), 0xFF00FFFFu);   // blue becomes yellow
    EXPECT_EQ(image.Pixel(20, 20), 0xFF000000u);  // white becomes black
    EXPECT_TRUE(testsupport::MatchesGolden(image, "gfx", "vbuffer_invert.png"));
}

TEST_F(VertexBufferGL, ASecondTextureStageReachesTheShader)
{
    ASSERT_FALSE(Shader_Get(1)->hasError) << Shader_Get(1)->errorText;
    // 2 x 2: white, half grey / red, green.
    const uint32_t pixels[4] = {0xFFFFFFFFu, 0xFF808080u, 0xFF0000FFu, 0xFF00FF00u};
    const int32_t texture = Texture_CreateFromData(2, 2, pixels, sizeof pixels);
    ASSERT_GE(texture, 0);
    const double vb = Quads();
    Call("shader_set", {Real(1)});
    const double stage = Call("shader_get_sampler_index", {Real(1), Call("shader_get_name", {Real(1)})}).real;
    EXPECT_EQ(stage, -1.0);  // a shader name is no sampler
    RValue samplerName{};
    NewStringRecord(&samplerName, "u_second");
    // Hands the string to held_, so that TearDown releases it once; the local copy is only passed
    // on as an argument.
    held_.push_back(samplerName);
    const double unit = Call("shader_get_sampler_index", {Real(1), samplerName}).real;
    ASSERT_GE(unit, 0.0);
    Call("texture_set_stage", {Real(unit), Real(texture)});
    EXPECT_DOUBLE_EQ(Call("texture_get_texel_width", {Real(texture)}).real, 0.5);
    Call("vertex_submit", {Real(vb), Real(kPrimTriangleList), Real(-1)});
    Graphics::Flush();
    // Each quad covers one texel of the 2 x 2 texture. The centre of pixel 8 is 8.5 / 32 x 2 =
    // 0.53 texels in, 0.03 past the texel's centre, so linear filtering would mix in about 3% of
    // the neighbour: white with half grey gives about 251 in red, inside Near's tolerance.
    const testsupport::Image image = ReadTarget();
    // Texel centres, within the filter's rounding.
    EXPECT_TRUE(Near(image.Pixel(8, 8), 0xFF0000FFu)) << std::hex << image.Pixel(8, 8);     // red x white
    EXPECT_TRUE(Near(image.Pixel(24, 24), 0xFF00FF00u)) << std::hex << image.Pixel(24, 24);  // white x green
    EXPECT_TRUE(Near(image.Pixel(8, 24), 0xFF000000u)) << std::hex << image.Pixel(8, 24);   // blue x red
    EXPECT_TRUE(testsupport::MatchesGolden(image, "gfx", "vbuffer_second_stage.png"));
    Texture_Free(texture);
}

}  // namespace
