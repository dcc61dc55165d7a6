// The gpu_ built-ins seen in pixels: software GL draws rectangles under
// blend modes, the alpha test and colour write masks set by name.
#include <gtest/gtest.h>

#include <vector>

#include "core/header_flags.h"
#include "gfx/builtins_3d.h"
#include "gfx/draw_primitives.h"
#include "gfx/draw_state.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "support/builtin_call_support.h"
#include "support/gpu_harness.h"
#include "support/value_builders.h"
#include "vm/builtin_registry.h"

namespace {

using testvals::Real;

class GpuBuiltinsGL : public testsupport::GLRenderTest {
protected:
    void SetUp() override
    {
        GLRenderTest::SetUp();
        if (HasFatalFailure()) return;
        Draw_ForgetWhiteTexture();
        ASSERT_GE(Draw_EnsureWhiteTexture(), 0);
        Graphics_SetViewMatrices(0, 0, float(kSize), float(kSize), 0);
        ClearBuiltinFunctions();
        savedVersion2_ = GameVersion2Flag;
        GameVersion2Flag = true;
        Init3DFunctions();
    }
    void TearDown() override
    {
        Graphics::Flush();
        ClearBuiltinFunctions();
        GameVersion2Flag = savedVersion2_;
        Texture_FreeAll();
        Draw_ForgetWhiteTexture();
        DrawState_Reset();
        GLRenderTest::TearDown();
    }
    void Call(const char* name, std::vector<RValue> args = {})
    {
        RValue result{};
        testsupport::CallBuiltin(name, result, args);
        ReleaseValue(&result);
    }
    void Rect(float x1, float y1, float x2, float y2, uint32_t colour, float alpha)
    {
        Draw_SetColour(colour);
        Draw_SetAlpha(alpha);
        Draw_Rectangle(x1, y1, x2, y2, false);
    }
    bool savedVersion2_ = false;
};

TEST_F(GpuBuiltinsGL, BlendModesAlphaTestAndWriteMasks)
{
    // Grey backing in the top half for the blend modes to work on.
    Rect(0, 0, 31, 15, 0x808080, 1.0f);
    // Half-alpha red in the normal and additive modes, then a multiply by green.
    Call("gpu_set_blendmode", {Real(0)});
    Rect(0, 0, 7, 15, 0x0000FF, 0.5f);
    Call("gpu_set_blendmode", {Real(1)});
    Rect(8, 0, 15, 15, 0x0000FF, 0.5f);
    Call("gpu_set_blendmode_ext", {Real(1), Real(3)});  // zero x source + source colour x destination
    Rect(16, 0, 23, 15, 0x00FF00, 1.0f);
    Call("gpu_set_blendmode", {Real(0)});
    // Alpha test: a fragment with alpha 0.25 fails a reference of 128.
    Call("gpu_set_alphatestenable", {Real(1)});
    Call("gpu_set_alphatestref", {Real(128)});
    Rect(24, 0, 31, 7, 0xFFFFFF, 0.25f);
    Rect(24, 8, 31, 15, 0xFFFFFF, 0.75f);
    Call("gpu_set_alphatestenable", {Real(0)});
    // Write masks in the bottom half: white drawn through red only, then green and blue only.
    Call("gpu_set_colourwriteenable", {Real(1), Real(0), Real(0), Real(1)});
    Rect(0, 16, 15, 31, 0xFFFFFF, 1.0f);
    Call("gpu_set_colourwriteenable", {Real(0), Real(1), Real(1), Real(1)});
    Rect(16, 16, 31, 31, 0xFFFFFF, 1.0f);
    Call("gpu_set_colourwriteenable", {Real(1), Real(1), Real(1), Real(1)});
    Draw_SetAlpha(1.0f);
    Graphics::Flush();
    const testsupport::Image image = ReadTarget();
    EXPECT_EQ(image.Pixel(20, 4) & 0xFFFFFFu, 0x008000u) << "grey times green";
    EXPECT_EQ(image.Pixel(28, 4) & 0xFFFFFFu, 0x808080u) << "alpha test refused the quarter-alpha white";
    EXPECT_EQ(image.Pixel(28, 12) & 0xFFFFFFu, 0xDFDFDFu & 0xFFFFFFu) << "three-quarter white over grey";
    EXPECT_EQ(image.Pixel(4, 24) & 0xFFFFFFu, 0x0000FFu) << "red only";
    EXPECT_EQ(image.Pixel(20, 24) & 0xFFFFFFu, 0xFFFF00u) << "green and blue only";
    EXPECT_TRUE(testsupport::MatchesGolden(image, "gfx", "gpu_builtins_states.png", {2, 8}));
}

}  // namespace
