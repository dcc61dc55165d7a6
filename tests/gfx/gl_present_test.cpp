// A whole frame on software GL: the application surface cleared to a colour
// with a marker pixel top-left, the frame ended with a present, and the
// window's own pixels read back (64 x 64).
#include <gtest/gtest.h>

#include <vector>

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

// A whole texture copied over the application surface is shown from the
// texture until either changes; clearing the texture then leaves the
// surface, and what the next present shows, as the copy made them.
TEST_F(GLPresent, ACopyOverTheApplicationSurfaceReachesTheWindowAndOutlivesItsSource)
{
    ASSERT_TRUE(Graphics_InitDisplay(64, 64, kDisplayFlagShowOnce));
    ASSERT_NE(glHost.gl, nullptr);
    gpu::Device& device = *glHost.gl;
    constexpr uint32_t kBlue = 0xFFFF0000u, kYellow = 0xFF00FFFFu, kRed = 0xFF0000FFu;
    std::vector<uint32_t> pixels(64 * 64, kBlue);
    pixels[0] = kYellow;
    const gpu::Handle source = device.CreateTexture(64, 64, gpu::TextureFormat::RGBA8, true, pixels.data(), 64 * 4);
    ASSERT_NE(source, 0u);
    const gpu::Handle screen = testsupport::HandleOf(g_ApplicationSurface);
    const auto window = [&] {
        std::vector<uint32_t> shown(64 * 64);
        EXPECT_TRUE(device.ReadWindowPixels(0, 0, 64, 64, shown.data()));
        return shown;
    };

    ASSERT_TRUE(Graphics_StartFrame());
    ASSERT_TRUE(device.CopyTexture(source, screen));
    ASSERT_TRUE(Graphics_EndFrame(true));
    EXPECT_TRUE(window() == pixels);

    ASSERT_TRUE(Graphics_StartFrame());
    const gpu::Handle only[gpu::kColourTargets] = {source, 0, 0, 0};
    device.SetRenderTargets(only, 0);
    static constexpr float kRedClear[4] = {1, 0, 0, 1};
    device.ClearColour(0, kRedClear);
    std::vector<uint32_t> read(64 * 64);
    ASSERT_TRUE(device.ReadTexturePixels(source, 0, 0, 64, 64, read.data()));
    EXPECT_TRUE(read == std::vector<uint32_t>(64 * 64, kRed));
    ASSERT_TRUE(device.ReadTexturePixels(screen, 0, 0, 64, 64, read.data()));
    EXPECT_TRUE(read == pixels);
    const gpu::Handle back[gpu::kColourTargets] = {screen, 0, 0, 0};
    device.SetRenderTargets(back, 0);
    ASSERT_TRUE(Graphics_EndFrame(true));
    EXPECT_TRUE(window() == pixels);
    device.Release(source);
}

}  // namespace
