// The transform matrices, the 2-D view area and bounds, and the bytes of the
// built-in constant buffers as the recording device receives them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "batch_helpers.h"
#include "gfx/builtin_constants.h"
#include "gfx/draw_primitives.h"
#include "gfx/gpu_state.h"
#include "gfx/state_manager.h"
#include "gfx/transform.h"
#include "support/gpu_harness.h"

namespace {

using gfxtest::Put16;

// Drives the matrix, view, render state and light calls and checks what they leave behind, either
// in the globals g_Matrices, g_ViewState and g_WorldBounds or in the constant bytes a draw
// carried. The second kind of check goes through DrawOne, which batches three vertices, flushes
// them and hands back the newest record. Byte offsets and expected numbers are written out by
// hand, so a change of a buffer's layout has to be followed here.
class TransformTest : public testing::Test {
protected:
    void SetUp() override { device_ = &testsupport::UseRecordingDevice(); }

    // [x y z 1] x world x view x projection, divided by w.
    static void Project(float x, float y, float z, float out[3])
    {
        const Matrix& m = g_Matrices[kMatrixWorldViewProjection];
        float r[4];
        // The point is a row vector, so the sum runs down a column and row 3 holds the
        // translation. With 5 in At(3, 0) of an otherwise identity matrix, x = 2 comes out as 7.
        for (int c = 0; c < 4; ++c) r[c] = x * m.At(0, c) + y * m.At(1, c) + z * m.At(2, c) + m.At(3, c);
        for (int i = 0; i < 3; ++i) out[i] = r[i] / r[3];
    }
    static float FloatAt(const std::vector<uint8_t>& bytes, size_t offset)
    {
        float f = 0;
        std::memcpy(&f, bytes.data() + offset, 4);
        return f;
    }
    static int32_t IntAt(const std::vector<uint8_t>& bytes, size_t offset)
    {
        int32_t i = 0;
        std::memcpy(&i, bytes.data() + offset, 4);
        return i;
    }
    // One colour draw with the current state; its record.
    const gpu::DrawRecord& DrawOne()
    {
        Put16(kPrimTriangleList, nullptr, 3);
        Graphics::Flush();
        // The reference points into the device's list: a later draw or ClearRecords can leave it
        // dangling, so read or copy what is needed first. back() also needs the flush to have
        // drawn something.
        return device_->draws.back();
    }

    gpu::RecordingDevice* device_ = nullptr;
};

TEST_F(TransformTest, ViewAreaMapsTheRectangleOntoThePort)
{
    Graphics_SetViewArea(0, 0, 640, 480, 0);
    float p[3];
    Project(0, 0, 0, p);
    EXPECT_NEAR(p[0], -1.0f, 1e-5f);
    EXPECT_NEAR(p[1], 1.0f, 1e-5f);  // NDC top: the top row
    // Room depth 0 is 16000 in front of the eye, nearly midway between the near plane at 1 and the
    // far plane at 32000, so z comes out near 0.5.
    EXPECT_GT(p[2], 0.0f);
    EXPECT_LT(p[2], 1.0f);
    Project(640, 480, 0, p);
    EXPECT_NEAR(p[0], 1.0f, 1e-5f);
    EXPECT_NEAR(p[1], -1.0f, 1e-5f);
    const ViewState& v = g_ViewState;
    EXPECT_EQ(v.left, 0);
    EXPECT_EQ(v.top, 0);
    EXPECT_EQ(v.right, 640);
    EXPECT_EQ(v.bottom, 480);
    EXPECT_TRUE(v.projectionOrtho);
    EXPECT_EQ(v.projectionNear, 1.0f);
    EXPECT_EQ(v.projectionFar, 32000.0f);
}

TEST_F(TransformTest, ViewBoundsOfATurnedView)
{
    Graphics_SetViewArea(0, 0, 640, 480, 90);
    const ViewState& v = g_ViewState;
    // The quarter turn swaps the extents around the fixed centre (320, 240): x runs from 80 to 560
    // and y from -80 to 560.
    EXPECT_EQ(v.right - v.left, 480);
    EXPECT_EQ(v.bottom - v.top, 640);
    EXPECT_EQ((v.left + v.right) / 2, 320);
    EXPECT_EQ((v.top + v.bottom) / 2, 240);
    // Turned by 90 the room's x axis runs up the screen.
    float p[3];
    Project(320, 240 - 100, 0, p);
    EXPECT_NEAR(p[1], 0.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(p[0]), 100.0f / 320.0f, 1e-4f);  // the view's width runs along the room's y
}

TEST_F(TransformTest, EveryWorldChangeFlushes)
{
    Matrix world;
    Matrix_Identity(world);
    world.SetTranslation(3, 4, 0);
    Put16(kPrimTriangleList, nullptr, 3);
    // Vertices are batched without their matrix, so those waiting have to be drawn before the
    // world changes. The second call passes an equal matrix and still flushes; both draws come
    // from SetMatrix, as Flush is not called here.
    Graphics::SetMatrix(kMatrixWorld, world);
    Put16(kPrimTriangleList, nullptr, 3);
    Graphics::SetMatrix(kMatrixWorld, world);
    EXPECT_EQ(device_->draws.size(), 2u);
}

TEST_F(TransformTest, AProjectionAloneKeepsWorldTimesView)
{
    Matrix world, view, projection;
    Matrix::BuildRotationZ(world, 30);
    Matrix_Identity(view);
    view.SetTranslation(5, 6, 7);
    // A null pointer leaves that matrix alone. Rotation and translation do not commute, so a
    // product taken as view times world would fail the comparison.
    Graphics::SetMatrices(&world, &view, nullptr);
    Matrix expected;
    Matrix::Multiply(expected, world, view);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(g_Matrices[kMatrixWorldView].m[i], expected.m[i]);

    g_Matrices[kMatrixWorldView].m[0] = 42.0f;  // a mark that must survive
    Matrix::BuildOrtho(projection, 100, -100, 1, 100);
    Graphics::SetMatrices(nullptr, nullptr, &projection);
    // Recomputing world times view would have put cos 30, about 0.866, back here.
    EXPECT_EQ(g_Matrices[kMatrixWorldView].m[0], 42.0f);
    Matrix::Multiply(expected, g_Matrices[kMatrixWorldView], projection);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(g_Matrices[kMatrixWorldViewProjection].m[i], expected.m[i]);
}

// A view area's matrices, all five of them bit for bit, and the draw of the
// vertices batched before it, as setting its view and then its projection
// one at a time gives them: for turned, flipped and off-centre views under a
// world matrix of the game's.
TEST_F(TransformTest, AViewAreaSetsItsMatricesAsTheViewThenTheProjectionDo)
{
    struct Area {
        float x, y, w, h, angle;
    };
    const Area areas[] = {{0, 0, 640, 480, 0}, {-37.5f, 12.25f, 301, 199, 33}, {100, 200, 64, 48, -90},
                          {5, 5, 1, 1, 179.5f}};
    Matrix world;
    Matrix::BuildRotationZ(world, 12);
    world.SetTranslation(7, -3, 2);
    for (const Area& a : areas) {
        Graphics::SetMatrix(kMatrixWorld, world);
        device_->ClearRecords();
        Put16(kPrimTriangleList, nullptr, 3);
        // One at a time, as a game's matrix_set calls would.
        const float r = -a.angle * 0.017453292519943295f;
        const float cx = a.x + a.w / 2.0f, cy = a.y + a.h / 2.0f;
        Matrix view, projection;
        Matrix::BuildLookAt(view, {cx, cy, -16000.0f}, {cx, cy, 0.0f}, {std::sin(r), std::cos(r), 0.0f});
        // In an unturned view up points towards growing room y, so the negative height is what
        // puts small y at the top: with a flip of 1 and a height of 480, a point 240 above the
        // centre has view y -240 and lands at -240 * 2 / -480 = 1.
        Matrix::BuildOrtho(projection, a.w, -a.h * Graphics::RenderTargetFlip(), 1.0f, 32000.0f);
        Graphics::SetMatrix(kMatrixView, view);
        Graphics::SetMatrix(kMatrixProjection, projection);
        Matrix expected[kMatrixCount];
        std::memcpy(expected, g_Matrices, sizeof expected);
        // SetMatrix for the view draws the three vertices, and the projection then finds an empty
        // batch, so one record is right. It has to be counted before DrawOne adds its own.
        ASSERT_EQ(device_->draws.size(), 1u);
        // Copied by value, since ClearRecords below empties the list the record lives in.
        const std::vector<uint8_t> expectedConstants = DrawOne().constants[0];

        // Puts the view and its products out of step with the expected ones, so the call under
        // test cannot pass by changing nothing.
        Graphics::SetMatrix(kMatrixView, world);  // anything else
        device_->ClearRecords();
        Put16(kPrimTriangleList, nullptr, 3);
        Graphics_SetViewMatrices(a.x, a.y, a.w, a.h, a.angle);
        EXPECT_EQ(std::memcmp(g_Matrices, expected, sizeof expected), 0) << a.angle;
        ASSERT_EQ(device_->draws.size(), 1u) << "the batched vertices are drawn before the change";
        EXPECT_FALSE(expectedConstants.empty());
        EXPECT_EQ(DrawOne().constants[0], expectedConstants) << a.angle;
    }
}

TEST_F(TransformTest, SetMatrixAndInvalidateMarksTheBounds)
{
    const uint32_t before = ViewBoundsInvalidations;
    g_ViewState.boundsDirty = false;
    Matrix m;
    Matrix_Identity(m);
    Graphics::SetMatrixAndInvalidate(kMatrixWorld, m);
    EXPECT_TRUE(g_ViewState.boundsDirty);
    EXPECT_EQ(ViewBoundsInvalidations, before + 1);
    Matrix out;
    Graphics::GetMatrix(kMatrixWorldViewProjection, out);
    EXPECT_EQ(out.m[15], 1.0f);
}

// Sprites cull positions in the world matrix's own space: the world bounds
// are the view mapped back through the matrix, so a translated, scaled or
// turned world still draws what lands in the view.
TEST_F(TransformTest, WorldBoundsAreTheViewInTheWorldMatrixSpace)
{
    struct Case {
        const char* what;
        float tx, ty, scale, angle;
        WorldBounds expected;
    };
    // The expected rectangle is (view edge - translation) / scale: for a move of 40, 20 and a
    // scale of 0.5, left is (0 - 40) / 0.5 = -80 and right is (320 - 40) / 0.5 = 560. A quarter
    // turn trades the axes, so the 240 rows become the x extent.
    const Case cases[] = {
        {"identity", 0, 0, 1, 0, {0, 0, 320, 240}},
        {"moved right by 100", 100, 0, 1, 0, {-100, 0, 220, 240}},
        {"scaled by 2", 0, 0, 2, 0, {0, 0, 160, 120}},
        {"moved then scaled", 40, 20, 0.5f, 0, {-80, -40, 560, 440}},
        {"quarter turn", 0, 0, 1, 90, {-240, 0, 0, 320}},
    };
    g_ViewState.left = 0;
    g_ViewState.top = 0;
    g_ViewState.right = 320;
    g_ViewState.bottom = 240;
    for (const Case& c : cases) {
        Matrix world, scale, turn, both;
        Matrix_Identity(scale);
        scale.At(0, 0) = scale.At(1, 1) = c.scale;
        Matrix::BuildRotationZ(turn, c.angle);
        Matrix::Multiply(both, scale, turn);
        world = both;
        world.At(3, 0) = c.tx;
        world.At(3, 1) = c.ty;
        // Stored directly, past SetMatrix, so nothing raises the dirty flag for it; the next line
        // does, and the update clears it again.
        g_Matrices[kMatrixWorld] = world;
        g_ViewState.boundsDirty = true;
        Graphics_UpdateWorldBounds();
        const WorldBounds& b = g_WorldBounds;
        // Widened to whole pixels: a bound may sit one pixel out for rounding.
        EXPECT_NEAR(b.left, c.expected.left, 1) << c.what;
        EXPECT_NEAR(b.top, c.expected.top, 1) << c.what;
        EXPECT_NEAR(b.right, c.expected.right, 1) << c.what;
        EXPECT_NEAR(b.bottom, c.expected.bottom, 1) << c.what;
        EXPECT_FALSE(g_ViewState.boundsDirty);
    }
    // A flattened world leaves nothing to cull against.
    Matrix flat;
    Matrix_Identity(flat);
    // A zero y scale makes the determinant 0, so the view cannot be mapped back; the bounds become
    // huge instead and let everything through.
    flat.At(1, 1) = 0;
    g_Matrices[kMatrixWorld] = flat;
    g_ViewState.boundsDirty = true;
    Graphics_UpdateWorldBounds();
    EXPECT_LT(g_WorldBounds.left, -1000000);
    EXPECT_GT(g_WorldBounds.right, 1000000);
    Matrix_Identity(g_Matrices[kMatrixWorld]);
    g_ViewState.boundsDirty = true;
}

TEST_F(TransformTest, PortAndRenderSize)
{
    Graphics_SetRenderSize(320, 200);
    const gpu::DrawRecord& d = DrawOne();
    EXPECT_EQ(d.viewport, (gpu::Viewport{0, 0, 320, 200, 0.0f, 1.0f}));
    EXPECT_EQ(d.scissor, (gpu::Rect{0, 0, 320, 200}));
    EXPECT_EQ(g_ViewState.right, 320);
    EXPECT_EQ(g_ViewState.bottom, 200);
}

TEST_F(TransformTest, MatrixBufferHoldsWorldWorldViewAndWorldViewProjection)
{
    Matrix world;
    Matrix::BuildRotationZ(world, 45);
    Graphics::SetMatrix(kMatrixWorld, world);
    // The 45 degree world and the off-origin view make the three matrices differ, so one stored in
    // the wrong place would show. Each takes 64 bytes, 192 in all.
    Graphics_SetViewArea(10, 20, 64, 32, 0);
    const gpu::DrawRecord& d = DrawOne();
    const std::vector<uint8_t>& b = d.constants[0];
    ASSERT_EQ(b.size(), 192u);
    EXPECT_EQ(std::memcmp(b.data(), g_Matrices[kMatrixWorld].m, 64), 0);
    EXPECT_EQ(std::memcmp(b.data() + 64, g_Matrices[kMatrixWorldView].m, 64), 0);
    EXPECT_EQ(std::memcmp(b.data() + 128, g_Matrices[kMatrixWorldViewProjection].m, 64), 0);
    EXPECT_EQ(d.builtin, gpu::BuiltinProgram::Colour);
}

TEST_F(TransformTest, MaterialBuffers)
{
    GPUState_SetRenderState(13, 1);                 // fogenable
    GPUState_SetRenderState(15, 0x00FF8040);        // fog colour, red low
    GPUState_SetRenderState(5, 1);                  // alphatestenable
    GPUState_SetRenderState(10, 51);                // alpharef
    GPUState_SetRenderState(21, 1);                 // lighting
    const gpu::DrawRecord& d = DrawOne();
    const std::vector<uint8_t>& vm = d.constants[1];
    ASSERT_EQ(vm.size(), 16u);
    EXPECT_EQ(IntAt(vm, 0), 1);
    EXPECT_EQ(IntAt(vm, 4), 1);
    EXPECT_EQ(FloatAt(vm, 8), 0.0f);
    EXPECT_EQ(FloatAt(vm, 12), 1.0f);  // fog start 0 and end 0: reciprocal range 1
    // Slots are numbered on from stage to stage, so this index is slot 0 of the second stage. The
    // fog colour lies red first: 0x40, 0x80 and 0xFF at offsets 4, 8 and 12.
    const std::vector<uint8_t>& pm = d.constants[gpu::kConstantSlotsPerStage];
    ASSERT_EQ(pm.size(), 32u);
    EXPECT_EQ(IntAt(pm, 0), 1);
    EXPECT_EQ(FloatAt(pm, 4), 0x40 / 255.0f);
    EXPECT_EQ(FloatAt(pm, 8), 0x80 / 255.0f);
    EXPECT_EQ(FloatAt(pm, 12), 1.0f);
    EXPECT_EQ(IntAt(pm, 16), 1);
    EXPECT_EQ(FloatAt(pm, 20), 51 / 255.0f);
    EXPECT_EQ(FloatAt(pm, 24), 0.0f);

    float start = 10.0f, end = 30.0f;
    uint32_t word;
    // A render state takes a 32-bit word, so the float's bits are copied in; a plain conversion
    // would hand over the integer 10. The range 30 - 10 is stored as its reciprocal, 1 / 20.
    std::memcpy(&word, &start, 4);
    GPUState_SetRenderState(17, word);
    std::memcpy(&word, &end, 4);
    GPUState_SetRenderState(18, word);
    const gpu::DrawRecord& e = DrawOne();
    EXPECT_EQ(FloatAt(e.constants[1], 8), 10.0f);
    EXPECT_EQ(FloatAt(e.constants[1], 12), 1.0f / 20.0f);
}

TEST_F(TransformTest, LightingBufferPlacesEnabledLightsInTheirTypesArray)
{
    Graphics::SetAmbientColour(0x00336699);
    Graphics::SetDirectionalLight(0, 0, 0, 1, 0x000000FF);
    Graphics::SetPointLight(3, 1, 2, 3, 50, 0x00FF0000);
    Graphics::SetPointLight(9, 1, 2, 3, 50, 0x00FF0000);  // ignored
    Graphics::EnableLight(0, true);
    Graphics::EnableLight(3, true);
    const gpu::DrawRecord& d = DrawOne();
    const std::vector<uint8_t>& l = d.constants[2];
    // 16 bytes of ambient colour, then two arrays of 8 entries of 32 bytes: directional from 16,
    // point from 272. A light keeps its index in its own type's array, so index 3 sits at 272 + 96
    // = 368, and index 9 has no entry.
    ASSERT_EQ(l.size(), 528u);
    EXPECT_EQ(FloatAt(l, 0), 0x99 / 255.0f);
    EXPECT_EQ(FloatAt(l, 8), 0x33 / 255.0f);
    EXPECT_EQ(FloatAt(l, 12), 1.0f);
    // Directional slot 0.
    EXPECT_EQ(FloatAt(l, 16 + 8), 1.0f);
    EXPECT_EQ(FloatAt(l, 16 + 16), 1.0f);  // red
    EXPECT_EQ(FloatAt(l, 16 + 28), 1.0f);  // alpha
    // Point slot 3: position, range, blue.
    const size_t p3 = 16 + 256 + 3 * 32;
    EXPECT_EQ(FloatAt(l, p3), 1.0f);
    EXPECT_EQ(FloatAt(l, p3 + 8), 3.0f);
    EXPECT_EQ(FloatAt(l, p3 + 12), 50.0f);
    EXPECT_EQ(FloatAt(l, p3 + 24), 1.0f);
    // The other array's entry of an enabled slot, and a disabled slot's two.
    for (size_t unused : {size_t{16 + 256}, size_t{16 + 3 * 32}, size_t{16 + 32}}) {
        // The offsets are 272, 112 and 48: point entry 0, directional entry 3 and directional
        // entry 1. Unused entries are not all zero; they keep a 1 at offsets 4 and 12, while the
        // colour's red and alpha are 0.
        EXPECT_EQ(FloatAt(l, unused), 0.0f) << unused;
        EXPECT_EQ(FloatAt(l, unused + 4), 1.0f) << unused;
        EXPECT_EQ(FloatAt(l, unused + 12), 1.0f) << unused;
        EXPECT_EQ(FloatAt(l, unused + 16), 0.0f) << unused;
        EXPECT_EQ(FloatAt(l, unused + 28), 0.0f) << unused;
    }
}

TEST_F(TransformTest, BuiltinBuffersAreUploadedOnlyWhenDirty)
{
    DrawOne();
    const int after = device_->constantUpdates;
    // One upload for each constant slot the tests above read: 0, 1, 2 and the first of the next
    // stage.
    EXPECT_EQ(after, 4);
    Put16(kPrimTriangleList, nullptr, 3, 0, 0xFF00FF00);
    GPUState_SetRenderState(1, 1);  // a blend change: no constant buffer
    DrawOne();
    EXPECT_EQ(device_->constantUpdates, after);
    Matrix m;
    Matrix_Identity(m);
    Graphics::SetMatrix(kMatrixWorld, m);
    DrawOne();
    EXPECT_EQ(device_->constantUpdates, after + 1);
}

}  // namespace

namespace {

TEST(BuiltinShaders, CreatedUpFrontWithTheBuiltinFormatsLayouts)
{
    gpu::RecordingDevice& device = testsupport::UseRecordingDevice();
    Graphics::CreateBuiltinShaders();
    ASSERT_EQ(device.programs.size(), 4u);
    ASSERT_EQ(device.layouts.size(), 4u);
    // The layouts are kept by key, so the second entry in key order is taken to be the textured
    // one.
    const gpu::InputLayoutDesc& textured = std::next(device.layouts.begin())->second;
    EXPECT_EQ(textured.formatCode, kFormatTextured);
    EXPECT_EQ(textured.count, 3);
    // Drawing afterwards makes nothing new.
    gfxtest::Put16(kPrimTriangleList, nullptr, 3);
    Graphics::Flush();
    // A draw finds its program and layout among those made up front; a higher count would mean it
    // built another.
    EXPECT_EQ(device.programs.size(), 4u);
    EXPECT_EQ(device.layouts.size(), 4u);
}

}  // namespace
