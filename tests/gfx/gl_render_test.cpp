// What reaches pixels on the GL back end (software GL, 32 x 32 target):
// the top-left conventions, culling of clockwise faces, clears, and the goldens.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "batch_helpers.h"
#include "gfx/gpu_state.h"
#include "support/gpu_harness.h"

namespace {

using gfxtest::V16;

class GLRender : public testsupport::GLRenderTest {};

// Clip-space vertices; colour words are 0xAABBGGRR.
void Triangles(const std::vector<V16>& vertices)
{
    auto* v = static_cast<V16*>(Graphics::AllocVerts(kPrimTriangleList, nullptr, kFormatColour,
                                                     static_cast<int32_t>(vertices.size())));
    ASSERT_NE(v, nullptr);
    std::copy(vertices.begin(), vertices.end(), v);
}

void Quad(float left, float top, float right, float bottom, uint32_t colour)
{
    // Clockwise on the screen: top-left, top-right, bottom-right, then
    // top-left, bottom-right, bottom-left.
    Triangles({{left, top, 0, colour}, {right, top, 0, colour}, {right, bottom, 0, colour},
               {left, top, 0, colour}, {right, bottom, 0, colour}, {left, bottom, 0, colour}});
}

TEST_F(GLRender, TheTopOfClipSpaceIsRowZero)
{
    Quad(-1, 1, 1, 0, 0xFF0000FF);  // the upper half, red
    const testsupport::Image image = ReadTarget();
    EXPECT_EQ(image.Pixel(16, 2), 0xFF0000FFu);
    EXPECT_EQ(image.Pixel(16, 29), 0xFF000000u);
}

TEST_F(GLRender, CullModeOneRemovesClockwiseTrianglesAndTwoKeepsThem)
{
    const struct { uint32_t cull; uint32_t centre; } rows[] = {{0, 0xFF00FF00u}, {1, 0xFF000000u}, {2, 0xFF00FF00u}};
    for (const auto& r : rows) {
        static constexpr float kBlack[4] = {0, 0, 0, 1};
        device_->ClearColour(0, kBlack);
        GPUState_SetRenderState(kRS_CullMode, r.cull);
        Quad(-0.5f, 0.5f, 0.5f, -0.5f, 0xFF00FF00);
        EXPECT_EQ(ReadTarget().Pixel(16, 16), r.centre) << "cull mode " << r.cull;
    }
}

void QuadAt(float left, float top, float right, float bottom, float z, uint32_t colour)
{
    Triangles({{left, top, z, colour}, {right, top, z, colour}, {right, bottom, z, colour},
               {left, top, z, colour}, {right, bottom, z, colour}, {left, bottom, z, colour}});
}

TEST_F(GLRender, DepthRunsFromZeroToOneAndTheDepthTestHidesFartherQuads)
{
    const gpu::Handle depth = device_->CreateTexture(kSize, kSize, gpu::TextureFormat::Depth24Stencil8, true, nullptr, 0);
    ASSERT_NE(depth, 0u);
    const gpu::Handle colour[gpu::kColourTargets] = {target_, 0, 0, 0};
    device_->SetRenderTargets(colour, depth);
    device_->ClearDepthStencil(true, 1.0f, true, 0);
    GPUState_SetRenderState(kRS_ZTestEnable, 1);
    GPUState_SetRenderState(kRS_ZWriteEnable, 1);
    QuadAt(-1, 1, 0.5f, -0.5f, 0.5f, 0xFF0000FF);    // red, middle depth
    QuadAt(-0.5f, 0.5f, 1, -1, 0.8f, 0xFF00FF00);    // green, farther: hidden under red
    QuadAt(0.25f, 1, 1, 0.25f, -0.5f, 0xFFFF0000);   // blue, in front of the near plane: clipped
    const testsupport::Image image = ReadTarget();
    EXPECT_EQ(image.Pixel(4, 4), 0xFF0000FFu);
    EXPECT_EQ(image.Pixel(14, 14), 0xFF0000FFu) << "the farther green quad fails the depth test";
    EXPECT_EQ(image.Pixel(28, 28), 0xFF00FF00u);
    EXPECT_EQ(image.Pixel(29, 2), 0xFF000000u) << "z below 0 is outside the 0..1 depth range";
    const gpu::Handle none[gpu::kColourTargets] = {target_, 0, 0, 0};
    device_->SetRenderTargets(none, 0);
    device_->Release(depth);
}

// A depth-stencil clear the texture needs no longer may be left out, but
// every clear after a draw that wrote depth or stencil still takes effect.
TEST_F(GLRender, DepthAndStencilClearsHoldAfterDrawsThatWroteThem)
{
    const gpu::Handle depth = device_->CreateTexture(kSize, kSize, gpu::TextureFormat::Depth24Stencil8, true, nullptr, 0);
    ASSERT_NE(depth, 0u);
    const gpu::Handle colour[gpu::kColourTargets] = {target_, 0, 0, 0};
    device_->SetRenderTargets(colour, depth);
    constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0xFF00FF00, kBlue = 0xFFFF0000;
    static constexpr float kBlack[4] = {0, 0, 0, 1};
    const auto clear = [&] {
        Graphics::Flush();  // the quads before it are drawn first
        device_->ClearColour(0, kBlack);
        device_->ClearDepthStencil(true, 1.0f, true, 0);
    };
    // Depth: a near quad writes 0.5, the clear puts 1 back, a farther quad passes.
    clear();
    clear();  // nothing written in between
    GPUState_SetRenderState(kRS_ZTestEnable, 1);
    GPUState_SetRenderState(kRS_ZWriteEnable, 1);
    QuadAt(-1, 1, 1, -1, 0.5f, kRed);
    EXPECT_EQ(ReadTarget().Pixel(16, 16), kRed);
    clear();
    QuadAt(-1, 1, 1, -1, 0.8f, kGreen);
    EXPECT_EQ(ReadTarget().Pixel(16, 16), kGreen) << "the depth clear after the near quad";
    // A quad drawn without depth writes leaves the clear's depth.
    clear();
    GPUState_SetRenderState(kRS_ZWriteEnable, 0);
    QuadAt(-1, 1, 1, -1, 0.2f, kRed);
    GPUState_SetRenderState(kRS_ZWriteEnable, 1);
    clear();
    QuadAt(-1, 1, 1, -1, 0.9f, kBlue);
    EXPECT_EQ(ReadTarget().Pixel(16, 16), kBlue);
    GPUState_SetRenderState(kRS_ZTestEnable, 0);
    GPUState_SetRenderState(kRS_ZWriteEnable, 0);

    // Stencil: a quad replaces 0 with 1, the clear puts 0 back, and a quad
    // drawn where the stencil equals 0 shows.
    constexpr int kStencilPass = 28, kStencilFunc = 29, kStencilRef = 30;
    constexpr uint32_t kReplace = 3, kKeep = 1, kAlways = 8, kEqual = 3;
    GPUState_SetRenderState(kRS_StencilEnable, 1);
    GPUState_SetRenderState(kStencilFunc, kAlways);
    GPUState_SetRenderState(kStencilPass, kReplace);
    GPUState_SetRenderState(kStencilRef, 1);
    QuadAt(-1, 1, 1, -1, 0.5f, kRed);
    clear();
    GPUState_SetRenderState(kStencilFunc, kEqual);
    GPUState_SetRenderState(kStencilPass, kKeep);
    GPUState_SetRenderState(kStencilRef, 0);
    QuadAt(-1, 1, 1, -1, 0.5f, kGreen);
    EXPECT_EQ(ReadTarget().Pixel(16, 16), kGreen) << "the stencil clear after the replacing quad";
    GPUState_SetRenderState(kStencilFunc, kAlways);
    GPUState_SetRenderState(kRS_StencilEnable, 0);
    device_->SetRenderTargets(colour, 0);
    device_->Release(depth);
}

TEST_F(GLRender, FilledTriangleListInOneColour)
{
    const uint32_t c = 0xFF2080E0;
    Triangles({{-0.75f, 0.75f, 0, c}, {0.75f, 0.75f, 0, c}, {-0.75f, -0.75f, 0, c},
               {0.75f, 0.75f, 0, c}, {0.75f, -0.25f, 0, c}, {-0.75f, -0.75f, 0, c}});
    const testsupport::Image image = ReadTarget();
    // Interior pixels are exact whatever the edge rules.
    EXPECT_EQ(image.Pixel(8, 8), c);
    EXPECT_EQ(image.Pixel(24, 12), c);
    EXPECT_EQ(image.Pixel(6, 22), c);
    EXPECT_EQ(image.Pixel(28, 28), 0xFF000000u);
    EXPECT_TRUE(testsupport::MatchesGolden(image, "gfx", "triangle_list.png", {2, 4}));
}

TEST_F(GLRender, OverlappingQuadsUnderBlendModesOneAndThree)
{
    static constexpr float kGrey[4] = {0.25f, 0.25f, 0.25f, 1.0f};
    device_->ClearColour(0, kGrey);
    // Mode 1 (source alpha, one): half-transparent red added.
    GPUState_SetBlendMode(1);
    Quad(-0.75f, 0.75f, 0.25f, -0.25f, 0x800000FF);
    // Mode 3 (zero, inverse source colour): green takes green away.
    GPUState_SetBlendMode(3);
    Quad(-0.25f, 0.25f, 0.75f, -0.75f, 0xFF00FF00);
    const testsupport::Image image = ReadTarget();
    auto near = [](uint32_t actual, uint32_t expected) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
            if (std::abs(a - e) > 2) return false;
        }
        return true;
    };
    // Red only: grey + red × 0.5 (64 + 128 = 192); alpha 255 + 128 clamps.
    EXPECT_PRED2(near, image.Pixel(8, 8), 0xFF4040C0u);
    // Both: the red quad, then green removed (and alpha, by 1 - 1).
    EXPECT_PRED2(near, image.Pixel(14, 14), 0x004000C0u);
    // Green only: grey with green removed; alpha × (1 - 1) = 0.
    EXPECT_PRED2(near, image.Pixel(24, 24), 0x00400040u);
    // Neither.
    EXPECT_PRED2(near, image.Pixel(28, 2), 0xFF404040u);
    EXPECT_TRUE(testsupport::MatchesGolden(image, "gfx", "blend_modes.png", {2, 4}));
}

// Corners a, b, c, d of a quad turned by `turn` radians about (cx, cy).
std::vector<V16> TurnedQuad(float cx, float cy, float half, float turn, const uint32_t colours[4])
{
    const float c = std::cos(turn) * half, s = std::sin(turn) * half;
    return {{cx - c + s, cy + s + c, 0, colours[0]},
            {cx + c + s, cy - s + c, 0, colours[1]},
            {cx + c - s, cy - s - c, 0, colours[2]},
            {cx - c - s, cy + s - c, 0, colours[3]}};
}

// A quad list gives the pixels of the triangles (a, b, c), (c, d, a) in a
// triangle list: turned quads with a colour a corner, overlapping under
// alpha blending (so their order shows), alone in a batch (drawn as quads)
// and after a triangle of the same state (written out as triangles).
TEST_F(GLRender, QuadsDrawThePixelsOfTheirTwoTriangles)
{
    static constexpr uint32_t kCorners[3][4] = {{0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF},
                                                {0x80FF00FF, 0x8000FFFF, 0x80FFFF00, 0x80808080},
                                                {0xC00040FF, 0xC0FF4000, 0xC040FF00, 0xC0000000}};
    std::vector<std::vector<V16>> quads;
    for (int i = 0; i < 3; ++i)
        quads.push_back(TurnedQuad(-0.3f + 0.3f * i, 0.2f - 0.2f * i, 0.55f, 0.35f + 0.6f * i, kCorners[i]));
    const std::vector<V16> lead = {{-1, -1, 0, 0xFF808000}, {-0.6f, -1, 0, 0xFF808000}, {-1, -0.6f, 0, 0xFF808000}};
    GPUState_SetBlendMode(0);
    GPUState_SetRenderState(kRS_BlendEnable, 1);
    const auto draw = [&](bool asQuads, bool led) {
        static constexpr float kBlack[4] = {0, 0, 0, 1};
        device_->ClearColour(0, kBlack);
        if (led) Triangles(lead);
        for (const std::vector<V16>& q : quads) {
            if (asQuads) {
                auto* v = static_cast<V16*>(Graphics::AllocQuads(nullptr, kFormatColour, 1));
                EXPECT_NE(v, nullptr);
                if (v) std::copy(q.begin(), q.end(), v);
            } else {
                Triangles({q[0], q[1], q[2], q[2], q[3], q[0]});
            }
        }
        return ReadTarget();
    };
    for (const bool led : {false, true}) {
        const testsupport::Image triangles = draw(false, led), asQuads = draw(true, led);
        int differ = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) differ += asQuads.Pixel(x, y) != triangles.Pixel(x, y);
        EXPECT_EQ(differ, 0) << (led ? "after a triangle" : "alone");
        // Known pixels: the first quad's red corner, the overlap, a corner
        // outside every quad, and the leading triangle.
        EXPECT_EQ(asQuads.Pixel(16, 16), triangles.Pixel(16, 16));
        EXPECT_NE(asQuads.Pixel(16, 16), 0xFF000000u);
        EXPECT_EQ(asQuads.Pixel(31, 0), 0xFF000000u);
        EXPECT_EQ(asQuads.Pixel(1, 30), led ? 0xFF808000u : 0xFF000000u);
    }
}

// The back end may hold a clear back until something needs it; whatever
// comes next, the texels are those of the clear and then of that operation.
TEST_F(GLRender, AClearHoldsUnderEveryOperationAfterIt)
{
    constexpr uint32_t kRed = 0xFF0000FFu, kGreen = 0xFF00FF00u, kBlue = 0xFFFF0000u;
    static constexpr float kRedClear[4] = {1, 0, 0, 1};
    static constexpr float kBlueClear[4] = {0, 0, 1, 1};
    const std::vector<uint32_t> green(kSize * kSize, kGreen), blue(8 * 8, kBlue);
    const auto targets = [](gpu::Handle t) { return std::vector<gpu::Handle>{t, 0, 0, 0}; };
    // Each step runs after the target was cleared red and returns the texture to read.
    using Step = std::function<gpu::Handle(gpu::Device&, gpu::Handle target, gpu::Handle other)>;
    const struct {
        const char* name;
        Step then;
        uint32_t near, far;  // pixels (4, 4) and (28, 28)
    } cases[] = {
        {"read back", [](gpu::Device&, gpu::Handle t, gpu::Handle) { return t; }, kRed, kRed},
        {"copied over", [](gpu::Device& d, gpu::Handle t, gpu::Handle o) { d.CopyTexture(o, t); return t; }, kGreen,
         kGreen},
        {"copied from", [](gpu::Device& d, gpu::Handle t, gpu::Handle o) { d.CopyTexture(t, o); return o; }, kRed,
         kRed},
        {"drawn on in part",
         [](gpu::Device&, gpu::Handle t, gpu::Handle) {
             Quad(-1, 1, 0, 0, kBlue);
             Graphics::Flush();
             return t;
         },
         kBlue, kRed},
        {"written in part",
         [&blue](gpu::Device& d, gpu::Handle t, gpu::Handle) {
             d.UpdateTexture(t, 0, 0, 8, 8, blue.data(), 8 * 4);
             return t;
         },
         kBlue, kRed},
        {"another texture released",
         [](gpu::Device& d, gpu::Handle t, gpu::Handle) {
             d.Release(d.CreateTexture(kSize, kSize, gpu::TextureFormat::RGBA8, true, nullptr, 0));
             return t;
         },
         kRed, kRed},
        {"another target cleared",
         [&targets](gpu::Device& d, gpu::Handle t, gpu::Handle o) {
             d.SetRenderTargets(targets(o).data(), 0);
             d.ClearColour(0, kBlueClear);
             d.SetRenderTargets(targets(t).data(), 0);
             return t;
         },
         kRed, kRed},
    };
    for (const auto& c : cases) {
        const gpu::Handle other =
            device_->CreateTexture(kSize, kSize, gpu::TextureFormat::RGBA8, true, green.data(), kSize * 4);
        ASSERT_NE(other, 0u);
        device_->SetRenderTargets(targets(target_).data(), 0);
        device_->ClearColour(0, kRedClear);
        const gpu::Handle read = c.then(*device_, target_, other);
        std::vector<uint32_t> pixels(kSize * kSize);
        ASSERT_TRUE(device_->ReadTexturePixels(read, 0, 0, kSize, kSize, pixels.data())) << c.name;
        EXPECT_EQ(pixels[4 * kSize + 4], c.near) << c.name;
        EXPECT_EQ(pixels[28 * kSize + 28], c.far) << c.name;
        device_->Release(other);
    }
}

}  // namespace
