// Vector sprites drawn by software GL into a 64 x 64 target with a stencil
// buffer: a solid triangle, linear and radial gradients, a bitmap fill, and
// a clip mask over two objects. 64 pixels are 1,280 twips.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/draw_state.h"
#include "gfx/gpu_state.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "sprite/sprite.h"
#include "support/gpu_harness.h"
#include "vector_block_writer.h"

namespace {

using namespace kvtool;

// Colours are packed with red in the lowest byte and alpha in the highest, the same order in which
// Image::Pixel returns them.
constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFFFF0000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;
constexpr float kSide = 1280;  // the target in twips

// A rectangle in pixels as twips.
std::vector<float> Rect(float left, float top, float right, float bottom)
{
    // One pixel is 20 twips, since 1280 / 64 = 20. The corners run clockwise from the top left as
    // x, y pairs.
    return {left * 20, top * 20, right * 20, top * 20, right * 20, bottom * 20, left * 20, bottom * 20};
}

// A red to blue gradient across the whole target; the tests pass kind 0 for linear and 1 for
// radial.
VectorFillSpec Gradient(int32_t kind)
{
    VectorFillSpec f;
    f.type = 2;
    f.kind = kind;
    f.stops = {{0, kRed}, {255, kBlue}};
    // The target's twips onto gradient space -16384..16384.
    const float k = 32768.0f / kSide;
    // Each row of three gives one coordinate from x, y and a constant. With k = 25.6, twip 0 lands
    // on -16384 and twip 1280 on 32768 - 16384 = 16384.
    f.matrix = {k, 0, -16384, 0, k, -16384};
    return f;
}

class VectorGLGolden : public testsupport::GLRenderTest {
protected:
    static constexpr int32_t kTarget = 64;
    VectorGLGolden() : GLRenderTest(kTarget) {}
    void SetUp() override
    {
        // Saved before anything can fail, because TearDown writes savedView_ back even when SetUp
        // returns early.
        savedView_ = g_ViewState;
        GLRenderTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it has to be checked
        // here before device_ and target_ are used.
        if (HasFatalFailure()) return;
        depth_ = device_->CreateTexture(kTarget, kTarget, gpu::TextureFormat::Depth24Stencil8, true, nullptr, 0);
        ASSERT_NE(depth_, 0u);
        const gpu::Handle colour[gpu::kColourTargets] = {target_, 0, 0, 0};
        // The colour target is bound again together with the depth-stencil texture, as the call
        // sets both at once.
        device_->SetRenderTargets(colour, depth_);
        // The stencil starts at 0, the level from which the clip mask counts up.
        device_->ClearDepthStencil(true, 1.0f, true, 0);
        Graphics_SetViewMatrices(0, 0, float(kTarget), float(kTarget), 0);
        GPUState_SetTexFilter(false);
    }
    void TearDown() override
    {
        // Vertices still waiting in the batch may use the sprite's textures, so they are sent
        // before the sprite and the textures are freed.
        Graphics::Flush();
        sprite_.Clear();
        Texture_FreeAll();
        DrawState_Reset();
        g_ViewState = savedView_;
        // depth_ stays 0 if SetUp stopped early. Otherwise the texture is unbound from the target
        // first and released after that.
        if (device_ && depth_) {
            const gpu::Handle colour[gpu::kColourTargets] = {target_, 0, 0, 0};
            device_->SetRenderTargets(colour, 0);
            device_->Release(depth_);
        }
        GLRenderTest::TearDown();
    }
    // Loads one frame of the items and objects and draws it at (0, 0).
    testsupport::Image Draw(std::vector<VectorItemSpec> items, std::vector<VectorObjectSpec> objects)
    {
        VectorBlockSpec spec;
        spec.items = std::move(items);
        spec.frames.resize(1);
        spec.frames[0].objects = std::move(objects);
        // Bounds are in twips in the order left, right, top, bottom, so entries 1 and 3 are the
        // right and bottom edges.
        spec.bounds[1] = spec.bounds[3] = kSide;
        const std::vector<uint8_t> block = BuildVectorBlock(spec);
        EXPECT_TRUE(sprite_.LoadVectorData(block.data(), block.size(), 0, 0));
        sprite_.DrawVector(0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
        return ReadTarget();
    }
    // Each channel of the pixel within 3 of the colour's.
    static void ExpectNear(const testsupport::Image& image, int x, int y, uint32_t want)
    {
        const uint32_t got = image.Pixel(x, y);
        // Only red, green and blue are compared; alpha is left out.
        for (int k = 0; k < 3; ++k) {
            const int a = int((got >> (8 * k)) & 0xFF), b = int((want >> (8 * k)) & 0xFF);
            EXPECT_LE(std::abs(a - b), 3) << "channel " << k << " at " << x << ", " << y << ": " << std::hex << got;
        }
    }

    ViewState savedView_;
    gpu::Handle depth_ = 0;
    CSprite sprite_;
};

TEST_F(VectorGLGolden, SolidTriangle)
{
    const auto image =
        Draw({VectorPolygonShape(1, VectorSolid(kRed), {100, 100, 1100, 100, 100, 1100})}, {VectorPlaced(0, 1)});
    ExpectNear(image, 10, 10, 0xFF0000FC);  // 254 at alpha 254 over black
    // The triangle's legs run from pixel 5 to 55 and its long side lies on x + y = 60. (6, 50) is
    // therefore inside, (40, 40) is past the long side, and (2, 2) is before both legs.
    ExpectNear(image, 6, 50, 0xFF0000FC);
    ExpectNear(image, 40, 40, kBlack);
    ExpectNear(image, 2, 2, kBlack);
    EXPECT_TRUE(testsupport::MatchesGolden(image, "sprite", "vector_solid_triangle.png", {2, 4}));
}

TEST_F(VectorGLGolden, LinearGradient)
{
    const auto image = Draw({VectorPolygonShape(1, Gradient(0), Rect(0, 0, 64, 64))}, {VectorPlaced(0, 1)});
    ExpectNear(image, 0, 32, kRed);
    ExpectNear(image, 63, 5, kBlue);
    // Halfway across, both channels are near 127. The wider tolerance of 6 leaves room for the
    // position of the pixel centre and for rounding.
    const uint32_t middle = image.Pixel(32, 40);
    EXPECT_NEAR(int(middle & 0xFF), 127, 6);
    EXPECT_NEAR(int((middle >> 16) & 0xFF), 127, 6);
    EXPECT_TRUE(testsupport::MatchesGolden(image, "sprite", "vector_linear_gradient.png", {2, 4}));
}

TEST_F(VectorGLGolden, RadialGradient)
{
    const auto image = Draw({VectorPolygonShape(1, Gradient(1), Rect(0, 0, 64, 64))}, {VectorPlaced(0, 1)});
    ExpectNear(image, 31, 31, kRed);
    // The corners are farther from the centre than the radius of 32 pixels, about 43, so they show
    // the last stop.
    ExpectNear(image, 1, 1, kBlue);
    ExpectNear(image, 62, 62, kBlue);
    EXPECT_TRUE(testsupport::MatchesGolden(image, "sprite", "vector_radial_gradient.png", {2, 4}));
}

TEST_F(VectorGLGolden, BitmapFill)
{
    VectorItemSpec bitmap;
    bitmap.type = 2;
    bitmap.id = 40;
    bitmap.bitmapKind = 6;  // raw red, green, blue, alpha
    bitmap.width = bitmap.height = 2;
    for (uint32_t c : {kRed, kGreen, kBlue, kWhite})
        for (int k = 0; k < 4; ++k) bitmap.blobs[0].push_back(uint8_t(c >> (8 * k)));
    VectorFillSpec fill;
    fill.type = 3;
    fill.kind = 1;  // clamped
    fill.bitmapId = 40;
    fill.matrix = {2 / kSide, 0, 0, 0, 2 / kSide, 0};  // the target's twips onto the bitmap's 2 x 2 pixels
    // The fill finds its bitmap by the id 40, but a placed object names its item by position: 1 is
    // the shape, which follows the bitmap in the list.
    const auto image = Draw({bitmap, VectorPolygonShape(2, fill, Rect(0, 0, 64, 64))}, {VectorPlaced(1, 1)});
    ExpectNear(image, 10, 10, kRed);
    ExpectNear(image, 50, 10, kGreen);
    ExpectNear(image, 10, 50, kBlue);
    ExpectNear(image, 50, 50, kWhite);
    EXPECT_TRUE(testsupport::MatchesGolden(image, "sprite", "vector_bitmap_fill.png", {2, 4}));
}

TEST_F(VectorGLGolden, ClipMaskOverTwoObjects)
{
    // The mask (clip depth 3) shows the red and green bars only inside the
    // square 16..48; the blue corner at depth 4 is not clipped.
    const auto image = Draw({VectorPolygonShape(0, VectorSolid(kWhite), Rect(16, 16, 48, 48)),
                             VectorPolygonShape(1, VectorSolid(kRed), Rect(0, 0, 64, 32)),
                             VectorPolygonShape(2, VectorSolid(kGreen), Rect(0, 32, 64, 64)),
                             VectorPolygonShape(3, VectorSolid(kBlue), Rect(0, 0, 8, 8))},
                            {VectorPlaced(0, 1, 3), VectorPlaced(1, 2), VectorPlaced(2, 3), VectorPlaced(3, 4)});
    // Solid fills come out slightly below full strength, hence 0xFC within a tolerance of 3 and
    // not 0xFF.
    ExpectNear(image, 20, 20, 0xFF0000FC);
    ExpectNear(image, 44, 44, 0xFF00FC00);
    // The next three points lie left of, right of and above the square, where the bars must not
    // show. The last point is outside the square too, yet blue, because depth 4 is beyond the
    // mask's clip depth.
    ExpectNear(image, 10, 20, kBlack);
    ExpectNear(image, 52, 40, kBlack);
    ExpectNear(image, 30, 10, kBlack);
    ExpectNear(image, 4, 4, 0xFFFC0000);
    EXPECT_TRUE(testsupport::MatchesGolden(image, "sprite", "vector_clip_mask.png", {2, 4}));
}

}  // namespace
