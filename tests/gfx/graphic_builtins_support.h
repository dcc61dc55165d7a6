// Shared by the drawing group's built-in tests: calls by name with the raised
// text or the real result, and the file tests' save area for GL tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <cstring>

#include "core/memory_manager.h"
#include "data/file_test_env.h"
#include "gfx/builtins_graphic.h"
#include "gfx/draw_primitives.h"
#include "gfx/draw_state.h"
#include "gfx/gpu_state.h"
#include "gfx/image_png.h"
#include "gfx/render_targets.h"
#include "gfx/surface.h"
#include "gfx/vertex_batch.h"
#include "support/gpu_harness.h"
#include "support/builtin_call_support.h"
#include "support/raised_message.h"
#include "support/value_builders.h"

namespace graphictest {

using testvals::Real;

// Built-ins called by name; derived fixtures release held_ in TearDown.
class BuiltinCalls : public HeldBuiltinCallTest {
protected:
    std::string Raised(const char* name, std::vector<RValue> args = {})
    {
        return testsupport::RaisedMessage([&] { Call(name, std::move(args)); });
    }
    double Number(const char* name, std::vector<RValue> args = {})
    {
        const RValue r = Call(name, std::move(args));
        EXPECT_EQ(r.Kind(), VALUE_REAL) << name;
        return r.real;
    }
};

// The file tests' game folder and save area (the current folder and
// KORVELT_SAVE_DIR), run from inside another fixture.
class SaveArea : public file_test::FileTestEnv {
public:
    void TestBody() override {}
    void Begin() { SetUp(); }
    void End() { TearDown(); }
    using FileTestEnv::Call;
    using FileTestEnv::ReadFile;
    using FileTestEnv::TakeConsole;
    const std::string& Folder() const { return save_; }
    const std::string& Root() const { return root_; }
};

// Software GL with a 64 x 64 target, the drawing group registered, the save
// area in place, the white texture made and pixels drawn one texel each (as
// a game that does not interpolate).
class GraphicGLTest : public testsupport::GLRenderTest {
protected:
    static constexpr int32_t kTarget = 64;
    GraphicGLTest() : GLRenderTest(kTarget) {}
    void SetUp() override
    {
        GLRenderTest::SetUp();
        if (HasFatalFailure()) return;
        files_.Begin();
        InitGraphicFunctions();
        AppSurface_ResetWords();
        Draw_ForgetWhiteTexture();
        ASSERT_GE(Draw_EnsureWhiteTexture(), 0);
        GPUState_SetTexFilter(false);
    }
    void TearDown() override
    {
        Graphics::Flush();
        while (Surface_StackDepth() > 0) Surface_ResetTarget();
        Png_Free();
        files_.End();
        Draw_ForgetWhiteTexture();
        DrawState_Reset();
        testsupport::ResetDrawingState();
        AppSurface_ResetWords();
        GLRenderTest::TearDown();
    }

    // The texture's pixels as an image.
    static testsupport::Image ReadTexture(GPUTexture* texture, int32_t w, int32_t h)
    {
        testsupport::Image image;
        image.width = w;
        image.height = h;
        image.rgba.assign(size_t(w) * size_t(h) * 4, 0);
        uint32_t* pixels = Graphics::ReadSurfacePixels(texture, 0, 0, w, h);
        EXPECT_NE(pixels, nullptr);
        if (pixels == nullptr) return image;
        std::memcpy(image.rgba.data(), pixels, image.rgba.size());
        MemoryManager::Free(pixels);
        return image;
    }

    SaveArea files_;
};

}  // namespace graphictest
