// The render-target stack and pixel transfer: stack and binding rules on the
// recording device, clears, read-back and copies on GL.
#include <gtest/gtest.h>

#include <vector>

#include "core/memory_manager.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_texture.h"
#include "gfx/render_targets.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "support/golden_image.h"
#include "support/gpu_harness.h"

namespace {

using testsupport::HandleOf;

// Gives each texel a value that names its place: x = 4, y = 2 becomes 0xFF000204. Values are
// distinct up to 256 x 256, and the opaque alpha keeps them apart from the 0 that fills parts
// outside a texture.
std::vector<uint32_t> Pattern(int32_t w, int32_t h)
{
    std::vector<uint32_t> p(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) p[static_cast<size_t>(y * w + x)] = 0xFF000000u | static_cast<uint32_t>(y << 8 | x);
    return p;
}

// A block the back end handed out, freed at the end of the scope.
struct Pixels {
    uint32_t* p;
    // The block comes from the back end's allocator and must go back through MemoryManager. A copy
    // of this struct would free it twice, so the tests build each one in place.
    ~Pixels() { MemoryManager::Free(p); }
};

class RenderTargetTest : public testing::Test {
protected:
    // The recording device keeps bindings, draws and texture contents where a test can read them,
    // so these tests need no GL context.
    void SetUp() override { device_ = &testsupport::UseRecordingDevice(); }
    void TearDown() override { testsupport::ResetDrawingState(); }
    gpu::RecordingDevice* device_ = nullptr;
};

TEST_F(RenderTargetTest, EightPushesSucceedAndTheNinthFails)
{
    // Level 0 exists before any push, so eight pushes reach level 8. The refused ninth must leave
    // the current level unchanged.
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(Graphics::PushRenderTarget()) << i;
    EXPECT_FALSE(Graphics::PushRenderTarget());
    EXPECT_EQ(g_RenderTargets.current, 8);
}

TEST_F(RenderTargetTest, PushCopiesTheLevelAndPopRebinds)
{
    GPUTexture* a = Graphics::CreateTexture(8, 8, 0, kCreateRenderTarget, 6);
    Graphics::SetRenderTarget(0, a);
    EXPECT_EQ(device_->colourTargets[0], HandleOf(a));
    const int binds = device_->targetBinds;
    ASSERT_TRUE(Graphics::PushRenderTarget());
    EXPECT_EQ(device_->targetBinds, binds) << "a push binds nothing";
    EXPECT_EQ(g_RenderTargets.levels[1].colour[0], a);
    // Changes level 1 only, so the pop has a different target to bring back from level 0.
    Graphics::SetRenderTarget(0, nullptr);
    Graphics::PopRenderTarget();
    EXPECT_EQ(device_->colourTargets[0], HandleOf(a));
    const int before = device_->targetBinds;
    Graphics::PopRenderTarget();
    EXPECT_EQ(g_RenderTargets.current, 0) << "a pop at level 0 stays";
    EXPECT_EQ(device_->targetBinds, before + 1) << "and rebinds";
    EXPECT_FALSE(Graphics::SetRenderTarget(4, a));
}

TEST_F(RenderTargetTest, SlotZeroSetsTheDepthViewAndSlotOneDoesNot)
{
    GPUTexture* withDepth = Graphics::CreateTexture(8, 8, 0, kCreateRenderTarget | kCreateDepth, 6);
    GPUTexture* other = Graphics::CreateTexture(8, 8, 0, kCreateRenderTarget | kCreateDepth, 6);
    Graphics::SetRenderTarget(0, withDepth);
    // Handle 0 means no depth view. Without this check the comparison below could pass with zero
    // on both sides.
    ASSERT_NE(withDepth->device->depth, 0u);
    EXPECT_EQ(device_->depthTarget, withDepth->device->depth);
    // This texture has a depth view of its own, which must not replace the one that came with slot
    // 0.
    Graphics::SetRenderTarget(1, other);
    EXPECT_EQ(device_->depthTarget, withDepth->device->depth);
    EXPECT_EQ(device_->colourTargets[1], HandleOf(other));
}

TEST_F(RenderTargetTest, BecomingATargetUnbindsFromTheStages)
{
    // Creates g_WhiteTexture, which takes the place of a texture removed from a stage. The front
    // end then reports null for the stage while the device has the white texture bound.
    Graphics::CreateScreenTextures();
    GPUTexture* surface = Graphics::CreateTexture(8, 8, 0, kCreateRenderTarget, 6);
    Graphics::SetTexture(2, surface);
    Graphics::SetRenderTarget(0, surface);
    EXPECT_EQ(Graphics::BoundTexture(2), nullptr);
    EXPECT_EQ(device_->BoundTexture(2), HandleOf(g_WhiteTexture));
}

TEST_F(RenderTargetTest, NoTargetsBindTheBackBuffer)
{
    // Nothing was set at this level, so applying it falls back to the back buffer, without a depth
    // view.
    Graphics::ApplyRenderTargets();
    GPUTexture* back = Graphics::BackBufferTexture();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(device_->colourTargets[0], HandleOf(back));
    EXPECT_EQ(device_->depthTarget, 0u);
}

TEST_F(RenderTargetTest, ReadBackKeepsTheRectanglesLayout)
{
    const auto pattern = Pattern(64, 64);
    GPUTexture* t = testsupport::MakeTexture(64, 64, pattern.data());
    // The block keeps the requested 10 x 10 layout. Its first five rows and columns lie outside
    // and read 0, so texel (0, 0) lands at row 5, column 5.
    Pixels block{Graphics::ReadSurfacePixels(t, -5, -5, 10, 10)};
    ASSERT_NE(block.p, nullptr);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const uint32_t expected = x < 5 || y < 5 ? 0u : pattern[static_cast<size_t>((y - 5) * 64 + (x - 5))];
            EXPECT_EQ(block.p[y * 10 + x], expected) << x << "," << y;
        }
    // Only columns 60 to 63 and rows 62 and 63 exist. Entry 4 of the first row is column 64 and
    // row 2 of the block is row 64, so both are 0.
    Pixels right{Graphics::GetTexturePixels(t, 60, 62, 8, 4)};
    ASSERT_NE(right.p, nullptr);
    EXPECT_EQ(right.p[0], pattern[62 * 64 + 60]);
    EXPECT_EQ(right.p[4], 0u);
    EXPECT_EQ(right.p[2 * 8], 0u);
    // These rectangles share no texel with the texture: they start at its far edge, end exactly at
    // its near edge, or have no width. They give null, not a block of zeros.
    const int32_t outside[][4] = {{64, 0, 4, 4}, {0, 64, 4, 4}, {-4, 0, 4, 4}, {0, -10, 4, 10}, {0, 0, 0, 4}};
    for (const auto& r : outside) EXPECT_EQ(Graphics::ReadSurfacePixels(t, r[0], r[1], r[2], r[3]), nullptr);
}

TEST_F(RenderTargetTest, WriteTexturePixelsClipsAndKeepsTheSourceLayout)
{
    GPUTexture* t = testsupport::MakeTexture(8, 8);
    const auto pattern = Pattern(4, 4);
    // Source rows 0 and 1 fall above the texture and columns 2 and 3 fall to its right. Texel (6,
    // 0) therefore takes source column 0 of row 2, and (7, 1) takes column 1 of row 3.
    Graphics::WriteTexturePixels(pattern.data(), t, 6, -2, 4, 4);
    const auto& px = device_->textures.at(HandleOf(t)).pixels;
    EXPECT_EQ(px[0 * 8 + 6], pattern[2 * 4 + 0]);
    EXPECT_EQ(px[1 * 8 + 7], pattern[3 * 4 + 1]);
    // The source ends at row -2 + 4 = 2, exclusive, so this row keeps its old contents.
    EXPECT_EQ(px[2 * 8 + 6], 0u);
}

TEST_F(RenderTargetTest, EmitQuadWritesSixVerticesInTheStandardOrder)
{
    GPUTexture* t = testsupport::MakeTexture(4, 4);
    const float corners[4][2] = {{1, 2}, {3, 2}, {3, 4}, {1, 4}};
    // The colours only number the corners, so the order of the emitted vertices can be read back
    // from them.
    const uint32_t colours[4] = {1, 2, 3, 4};
    Graphics_EmitQuad(t, corners, 0.25f, 0.5f, 0.75f, 1.0f, colours);
    // The quad is only queued until the flush turns the batch into a draw.
    Graphics::Flush();
    ASSERT_EQ(device_->draws.size(), 1u);
    const gpu::DrawRecord& d = device_->draws[0];
    EXPECT_EQ(d.primitive, static_cast<uint32_t>(kPrimTriangleList));
    ASSERT_EQ(d.count, 6u);
    // Mirrors the batch's 24-byte vertex: 8 bytes of texture coordinates, 4 of colour and 12 of
    // position. It must change together with that layout.
    struct V24 {
        float u, v;
        uint32_t colour;
        float x, y, z;
    };
    const auto* v = reinterpret_cast<const V24*>(d.vertices.data());
    // Two triangles, 1-2-3 and 3-4-1, that share the diagonal. Vertex 2 is thus the third corner,
    // with the far texture coordinates, and vertex 4 is the fourth, at (1, 4).
    const uint32_t order[6] = {1, 2, 3, 3, 4, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i].colour, order[i]) << i;
    EXPECT_FLOAT_EQ(v[2].u, 0.75f);
    EXPECT_FLOAT_EQ(v[2].v, 1.0f);
    EXPECT_FLOAT_EQ(v[4].x, 1.0f);
    EXPECT_FLOAT_EQ(v[4].y, 4.0f);
    EXPECT_EQ(d.textures[0], HandleOf(t));
}

// GL: a 32 x 32 surface on the stack, cleared and read back.
class GLRenderTargetTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        device_ = testsupport::UseGLDevice(&error);
        ASSERT_NE(device_, nullptr) << error;
        surface_ = Graphics::CreateTexture(kSize, kSize, 0, kCreateRenderTarget | kCreateDepth, 6);
        Graphics::SetRenderTarget(0, surface_);
        Graphics::SetViewport(0, 0, kSize, kSize);
        // Mask 1 clears colour and mask 2 clears depth, so 3 clears both. Opaque black is the
        // background that the tests expect wherever nothing was drawn.
        Graphics::Clear(0xFF000000, 1.0f, 3);
    }
    void TearDown() override { testsupport::ResetDrawingState(); }
    uint32_t At(int32_t x, int32_t y)
    {
        Pixels p{Graphics::ReadSurfacePixels(surface_, x, y, 1, 1)};
        // A failed read answers a colour no test expects, so the comparison fails instead of the
        // null pointer being read.
        return p.p ? p.p[0] : 0xDEADBEEF;
    }
    static constexpr int32_t kSize = 32;
    gpu::Device* device_ = nullptr;
    GPUTexture* surface_ = nullptr;
};

TEST_F(GLRenderTargetTest, FullViewportClearCoversTheTarget)
{
    Graphics::Clear(0xFF336699, 1.0f, 1);
    EXPECT_EQ(At(0, 0), 0xFF336699u);
    EXPECT_EQ(At(31, 31), 0xFF336699u);
}

TEST_F(GLRenderTargetTest, PartialViewportClearTouchesOnlyTheViewport)
{
    // Covers columns 8 to 23 and rows 4 to 11. The probes below sit just inside two opposite
    // corners and just outside each of the four edges.
    Graphics::SetViewport(8, 4, 16, 8);
    Graphics::Clear(0xFF0000FF, 0.5f, 1);
    Graphics::SetViewport(0, 0, kSize, kSize);
    EXPECT_EQ(At(8, 4), 0xFF0000FFu);
    EXPECT_EQ(At(23, 11), 0xFF0000FFu);
    EXPECT_EQ(At(7, 4), 0xFF000000u);
    EXPECT_EQ(At(24, 11), 0xFF000000u);
    EXPECT_EQ(At(8, 12), 0xFF000000u);
    EXPECT_EQ(At(8, 3), 0xFF000000u);
    testsupport::Image image;
    image.width = kSize;
    image.height = kSize;
    Pixels all{Graphics::ReadSurfacePixels(surface_, 0, 0, kSize, kSize)};
    ASSERT_NE(all.p, nullptr);
    // The image takes bytes in RGBA order. The words are stored with red in the low byte, so on a
    // little-endian machine their memory can be copied as it stands.
    image.rgba.assign(reinterpret_cast<const uint8_t*>(all.p), reinterpret_cast<const uint8_t*>(all.p) + kSize * kSize * 4);
    EXPECT_TRUE(testsupport::MatchesGolden(image, "gfx", "partial_clear.png"));
}

TEST_F(GLRenderTargetTest, DepthOnlyClearsLeaveColour)
{
    Graphics::Clear(0xFF00FF00, 1.0f, 1);
    // A colour is passed although mask 2 asks for depth only; it must not reach the target.
    Graphics::Clear(0xFFFF0000, 1.0f, 2);
    EXPECT_EQ(At(5, 5), 0xFF00FF00u);
    // A viewport smaller than the target sends the clear down a different path from the full one
    // above.
    Graphics::SetViewport(0, 0, 16, 16);
    Graphics::Clear(0xFFFF0000, 0.25f, 2);
    Graphics::SetViewport(0, 0, kSize, kSize);
    EXPECT_EQ(At(5, 5), 0xFF00FF00u) << "the partial path writes no colour either";
}

TEST_F(GLRenderTargetTest, RawPixelsReadBackWithTheirBorder)
{
    std::vector<uint32_t> pixels = Pattern(100, 60);
    GPUTexture* t = Graphics::CreateTextureFromPixels(pixels.data(), 100, 60, nullptr);
    // Reads columns 98 to 101 of a picture 100 wide. The read is bounded by the texture, which is
    // larger than the picture and repeats its edge, so column 100 holds a copy and not 0.
    Pixels back{Graphics::GetTexturePixels(t, 98, 58, 4, 4)};
    ASSERT_NE(back.p, nullptr);
    EXPECT_EQ(back.p[0], pixels[58 * 100 + 98]);
    EXPECT_EQ(back.p[2], back.p[1]) << "column 100 repeats column 99";
    EXPECT_EQ(back.p[2 * 4 + 1], back.p[1 * 4 + 1]) << "row 60 repeats row 59";
}

TEST_F(GLRenderTargetTest, ReadBackFromOutsideTheTopLeft)
{
    const auto pattern = Pattern(64, 64);
    GPUTexture* t = testsupport::MakeTexture(64, 64, pattern.data());
    Pixels block{Graphics::ReadSurfacePixels(t, -5, -5, 10, 10)};
    ASSERT_NE(block.p, nullptr);
    EXPECT_EQ(block.p[0], 0u);
    EXPECT_EQ(block.p[4 * 10 + 9], 0u);
    EXPECT_EQ(block.p[5 * 10 + 5], pattern[0]);
    // Block position (9, 9) lies 5 further in than the texture's origin, so it shows texel (4, 4).
    EXPECT_EQ(block.p[9 * 10 + 9], pattern[4 * 64 + 4]);
}

TEST_F(GLRenderTargetTest, CopySurfacePartDrawsTheSourceRectangle)
{
    Graphics::CreateScreenTextures();
    const auto pattern = Pattern(16, 16);
    GPUTexture* source = testsupport::MakeTexture(16, 16, pattern.data());
    // Takes 6 x 5 texels from (4, 2) to (10, 20), so the last one, source (9, 6), lands at (15,
    // 24). The probes after that lie one pixel outside the copy.
    Graphics::CopySurfacePart(surface_, 10, 20, source, 4, 2, 6, 5);
    EXPECT_EQ(At(10, 20), pattern[2 * 16 + 4]);
    EXPECT_EQ(At(15, 24), pattern[6 * 16 + 9]);
    EXPECT_EQ(At(9, 20), 0xFF000000u);
    EXPECT_EQ(At(16, 20), 0xFF000000u);
    EXPECT_EQ(At(10, 25), 0xFF000000u);
}

TEST_F(GLRenderTargetTest, MakingATextureKeepsTheStagesBindings)
{
    const uint32_t red = 0xFF0000FF;
    GPUTexture* t = testsupport::MakeTexture(1, 1, &red);
    Graphics::SetTexture(0, t);
    // An upload that binds the new texture and does not put t back would make the quad below
    // sample the wrong texture.
    testsupport::MakeTexture(2, 2);  // made and uploaded while t is bound
    const float corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    // White vertex colours leave the texel as it is, so the target should show plain red.
    const uint32_t white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    Graphics_EmitQuad(t, corners, 0, 0, 1, 1, white);
    Graphics::Flush();
    EXPECT_EQ(At(16, 16), red);
}

TEST_F(GLRenderTargetTest, TargetSetsSwitchAndSurviveAFreedMember)
{
    GPUTexture* other = Graphics::CreateTexture(kSize, kSize, 0, kCreateRenderTarget, 6);
    Graphics::SetRenderTarget(0, other);
    Graphics::Clear(0xFF00FF00, 1.0f, 1);
    Graphics::SetRenderTarget(0, surface_);
    Graphics::Clear(0xFF0000FF, 1.0f, 1);
    Graphics::SetRenderTarget(0, other);  // the set made first, again
    Graphics::Clear(0xFFFF0000, 1.0f, 1);
    // The last clear went to the other texture, so this one must still have the colour from its
    // own clear.
    EXPECT_EQ(At(3, 3), 0xFF0000FFu);
    Pixels o{Graphics::ReadSurfacePixels(other, 3, 3, 1, 1)};
    ASSERT_NE(o.p, nullptr);
    EXPECT_EQ(o.p[0], 0xFFFF0000u);

    Graphics::SetRenderTarget(0, surface_);
    // Makes a target set that holds both textures, then takes the second one off again before it
    // is freed. Drawing to the surface must keep working once that set is gone.
    Graphics::SetRenderTarget(1, other);
    Graphics::SetRenderTarget(1, nullptr);
    Graphics::FreeTexture(other);  // its framebuffers go; the surface stays the target
    Graphics::Clear(0xFF00FFFF, 1.0f, 1);
    EXPECT_EQ(At(3, 3), 0xFF00FFFFu);
}

TEST_F(GLRenderTargetTest, MipLevelsAreUploadedOnGL)
{
    // 2 x 2 of red, green, blue, white: the 1 x 1 level is their average.
    const uint32_t px[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};
    GPUTexture* t = Graphics::CreateTextureFromPixels(px, 2, 2, nullptr);
    // The device texture is needed before its level count can be read. A 2 x 2 picture has two
    // levels, 2 x 2 and 1 x 1.
    Graphics::EnsureTexture(t, false, 1);
    ASSERT_NE(t->device, nullptr);
    EXPECT_EQ(t->device->mipLevels, 2);
}

}  // namespace
