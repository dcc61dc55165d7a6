// A whole frame on software GL: the application surface cleared to a colour
// with a marker pixel top-left, the frame ended with a present, and the
// window's own pixels read back (64 x 64).
#include <gtest/gtest.h>

#include "display_test_support.h"
#include "gfx/gpu_texture.h"
#include "gfx/render_targets.h"
#include "support/gpu_harness.h"

namespace {

// The stand-in window system, but with the process's GL device on its own
// 64 x 64 window.
class GLHost final : public displaytest::FakeHost {
public:
    bool CreateDevice(void*, std::string* error) override
    {
        gl = testsupport::UseGLDevice(error);
        return gl != nullptr;
    }
    gpu::Device* gl = nullptr;
};

class GLPresent : public displaytest::DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        Graphics_SetHost(&glHost);
    }
    GLHost glHost;
};

TEST_F(GLPresent, AFrameReachesTheWindowTheRightWayUp)
{
    ASSERT_TRUE(Graphics_InitDisplay(64, 64, kDisplayFlagShowOnce));
    ASSERT_NE(glHost.gl, nullptr);
    ASSERT_TRUE(Graphics_StartFrame());
    Graphics::Clear(0xFF804020u, 1.0f, 1);  // opaque, red 0x20, green 0x40, blue 0x80
    const uint32_t marker = 0xFF00FFFFu;     // yellow
    Graphics::WriteTexturePixels(&marker, g_ApplicationSurface, 0, 0, 1, 1);
    ASSERT_TRUE(Graphics_EndFrame(true));

    testsupport::Image image;
    image.width = 64;
    image.height = 64;
    image.rgba.assign(64 * 64 * 4, 0);
    ASSERT_TRUE(glHost.gl->ReadWindowPixels(0, 0, 64, 64, image.rgba.data()));
    EXPECT_EQ(image.Pixel(0, 0), marker);
    EXPECT_EQ(image.Pixel(63, 63), 0xFF804020u);
    EXPECT_EQ(image.Pixel(0, 63), 0xFF804020u);
    EXPECT_TRUE(testsupport::MatchesGolden(image, "gfx", "present_frame.png"));
}

}  // namespace
