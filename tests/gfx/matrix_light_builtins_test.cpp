// The matrix built-ins, the matrix stack and the light built-ins.
#include <bit>
#include <cmath>
#include <cstring>

#include "gfx/builtin_constants.h"
#include "gfx/light_table.h"
#include "gfx/transform.h"
#include "gpu_builtins_support.h"

namespace {

using gpu3dtest::Real;

// Calls the built-ins by name with script values, as a script would. The light table and the
// graphics lights are separate state, so both are reset before and after each test; the base class
// is set up first and torn down last.
class MatrixBuiltinsTest : public gpu3dtest::Gpu3DTest {
protected:
    void SetUp() override
    {
        Gpu3DTest::SetUp();
        LightTable_Reset();
        Graphics::ResetLights();
    }
    void TearDown() override
    {
        LightTable_Reset();
        Graphics::ResetLights();
        Gpu3DTest::TearDown();
    }
    RValue Matrix16(const Matrix& m)
    {
        // The entry is added first and filled in place through back(); the caller gets a copy
        // while the entry itself stays in held_.
        held_.push_back(RValue{});
        double reals[16];
        // Widens the floats to doubles, the type that NewArrayValue takes for its items.
        for (int i = 0; i < 16; ++i) reals[i] = m.m[i];
        NewArrayValue(&held_.back(), 16, reals);
        return held_.back();
    }
    static std::vector<double> IdentityItems() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }
    static void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, const char* what)
    {
        // Guards the indexing below. On a mismatch ASSERT leaves only this helper, so the calling
        // test goes on.
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << what << " item " << i;
    }
};

TEST_F(MatrixBuiltinsTest, BuildTranslatesRotatesAndScalesAsTheElementTableSays)
{
    // The nine arguments are position, rotation in degrees about x, y and z, and scale, three of
    // each.
    const RValue t = Call("matrix_build", {Real(10), Real(20), Real(30), Real(0), Real(0), Real(0), Real(1), Real(1), Real(1)});
    ExpectNear(CallItems("matrix_transform_vertex", {t, Real(1), Real(2), Real(3)}), {11, 22, 33}, "translation");

    const struct { double xr, yr, zr, xs, ys, zs; double x, y, z; std::vector<double> out; } rows[] = {
        // 90 degrees about z: c = -pi/2, so x -> (0, -1) under p x M.
        {0, 0, 90, 1, 1, 1, 1, 0, 0, {0, -1, 0}},
        {90, 0, 0, 1, 1, 1, 0, 1, 0, {0, 0, -1}},
        {0, 90, 0, 1, 1, 1, 0, 0, 1, {-1, 0, 0}},
        {0, 0, 0, 2, 3, 4, 1, 1, 1, {2, 3, 4}},
        // Scale acts after rotation, along the world axes.
        {0, 0, 90, 2, 3, 1, 1, 0, 0, {0, -3, 0}},
    };
    // Position is zero in these rows, so only rotation and scale show. The last row tells their
    // order: (1, 0, 0) turns to (0, -1, 0) and the y scale of 3 makes it -3, while scaling first
    // would use the x scale and give -2.
    for (const auto& r : rows) {
        const RValue m = Call("matrix_build", {Real(0), Real(0), Real(0), Real(r.xr), Real(r.yr), Real(r.zr),
                                               Real(r.xs), Real(r.ys), Real(r.zs)});
        ExpectNear(CallItems("matrix_transform_vertex", {m, Real(r.x), Real(r.y), Real(r.z)}), r.out, "rotation row");
    }
    EXPECT_EQ(Raised("matrix_build", {Real(1)}), "Illegal argument count or type");
}

TEST_F(MatrixBuiltinsTest, MultiplyAppliesTheFirstArgumentFirst)
{
    const RValue translate = Call("matrix_build", {Real(5), Real(0), Real(0), Real(0), Real(0), Real(0), Real(1), Real(1), Real(1)});
    const RValue scale = Call("matrix_build", {Real(0), Real(0), Real(0), Real(0), Real(0), Real(0), Real(2), Real(2), Real(2)});
    const std::vector<double> product = CallItems("matrix_multiply", {translate, scale});
    // The offset sits in items 12 to 14. Translating by 5 and then scaling by 2 gives 10 there;
    // the opposite order would leave 5.
    ExpectNear(product, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 10, 0, 0, 1}, "translate then scale");
    EXPECT_EQ(Raised("matrix_multiply", {translate}), "Illegal argument count expected 2 got 1");
    EXPECT_EQ(Raised("matrix_multiply", {translate, Real(1)}), "Illegal argument type expected array");
    EXPECT_EQ(Raised("matrix_multiply", {translate, Array({1, 2})}), "Illegal matrix expected array with 16 elements");
}

TEST_F(MatrixBuiltinsTest, TransformVertexRefusesWhatIsNotAFullMatrix)
{
    EXPECT_EQ(Raised("matrix_transform_vertex", {Real(1), Real(1), Real(2), Real(3)}), "Illegal argument type");
    EXPECT_EQ(Raised("matrix_transform_vertex", {Array({1, 0, 0}), Real(1), Real(2), Real(3)}), "Illegal argument type");
    // No division by w.
    Matrix m;
    Matrix_Identity(m);
    // With these two items w would be 1 * 1 + 4 = 5 for the point (1, 2, 3), so a division by w
    // would give (0.2, 0.4, 0.6) instead of the point itself.
    m.m[15] = 4;
    m.m[3] = 1;
    ExpectNear(CallItems("matrix_transform_vertex", {Matrix16(m), Real(1), Real(2), Real(3)}), {1, 2, 3}, "no w");
}

TEST_F(MatrixBuiltinsTest, ProjectionBuildersAnswerTheIdentityOrRaiseForDegenerateSizes)
{
    ExpectNear(CallItems("matrix_build_identity"), IdentityItems(), "identity");
    // A zero width quietly gives the identity here, whereas the perspective builders below raise
    // for a zero size.
    ExpectNear(CallItems("matrix_build_projection_ortho", {Real(0), Real(10), Real(1), Real(100)}), IdentityItems(), "ortho w 0");
    ExpectNear(CallItems("matrix_build_projection_perspective", {Real(4), Real(4), Real(5), Real(5)}), IdentityItems(),
               "near = far");
    ExpectNear(CallItems("matrix_build_projection_perspective_fov", {Real(60), Real(1), Real(5), Real(5)}), IdentityItems(),
               "fov near = far");
    const std::vector<double> ortho = CallItems("matrix_build_projection_ortho", {Real(200), Real(100), Real(0), Real(10)});
    // The scale items are 2 / width and 2 / height: 2 / 200 and 2 / 100.
    EXPECT_NEAR(ortho[0], 0.01, 1e-7);
    EXPECT_NEAR(ortho[5], 0.02, 1e-7);
    const std::vector<double> fov = CallItems("matrix_build_projection_perspective_fov", {Real(90), Real(2), Real(1), Real(10)});
    EXPECT_NEAR(fov[5], 1.0, 1e-5) << "cot(45 degrees)";
    // The x scale is the y scale divided by the aspect: 1 / 2.
    EXPECT_NEAR(fov[0], 0.5, 1e-5);
    EXPECT_EQ(Raised("matrix_build_projection_perspective", {Real(0), Real(4), Real(1), Real(2)}),
              "matrix_build_projection_perspective() - can't have width or height of zero");
    EXPECT_EQ(Raised("matrix_build_projection_perspective_fov", {Real(45), Real(0), Real(1), Real(2)}),
              "matrix_build_projection_perspective_fov() - can't have fov or aspect of zero");
    const std::vector<double> look = CallItems("matrix_build_lookat", {Real(0), Real(0), Real(-10), Real(0), Real(0),
                                                                       Real(0), Real(0), Real(1), Real(0)});
    // The eye is at z = -10 with y up, so the axes stay as they are and item 14 moves the origin
    // to 10 in front of the eye.
    ExpectNear(look, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1}, "look along +z");
}

TEST_F(MatrixBuiltinsTest, GetAndSetReachTheDrawingMatricesAndSettingTheWorldMarksTheBounds)
{
    // The projection is never set in this test, yet it is compared with the identity below, so the
    // matrices must start from a known state.
    Graphics::ResetTransforms();
    const RValue t = Call("matrix_build", {Real(1), Real(2), Real(3), Real(0), Real(0), Real(0), Real(1), Real(1), Real(1)});
    // The counter is global and may already be above zero, so only its change is compared.
    const uint32_t marks = ViewBoundsInvalidations;
    Call("matrix_set", {Real(kMatrixView), t});
    // Setting the view leaves the counter alone; only the world matrix set afterwards raises it,
    // by one.
    EXPECT_EQ(ViewBoundsInvalidations, marks);
    // Item 13 is the y offset, 2 in this matrix.
    EXPECT_EQ(g_Matrices[kMatrixView].m[13], 2.0f);
    Call("matrix_set", {Real(kMatrixWorld), t});
    EXPECT_EQ(ViewBoundsInvalidations, marks + 1);
    EXPECT_EQ(CallItems("matrix_get", {Real(kMatrixWorld)}), Items(t));
    EXPECT_EQ(CallItems("matrix_get", {Real(kMatrixProjection)}), IdentityItems());
    // Kinds 3 and -1 lie just outside the valid range at either end.
    EXPECT_EQ(Raised("matrix_get", {Real(3)}), "Illegal matrix type");
    EXPECT_EQ(Raised("matrix_set", {Real(-1), t}), "Illegal matrix type");
    EXPECT_EQ(Raised("matrix_set", {Real(0), Array({1, 2, 3})}), "Illegal matrix");
    EXPECT_EQ(Raised("matrix_set", {Real(0), Real(7)}), "Illegal matrix");
    // Puts the world and view matrices back, since they are global drawing state.
    Graphics::ResetTransforms();
}

TEST_F(MatrixBuiltinsTest, StackPushesCopiesOrProductsAndIsFullAtFifty)
{
    EXPECT_EQ(Number("matrix_stack_is_empty"), 1.0);
    const RValue t = Call("matrix_build", {Real(5), Real(0), Real(0), Real(0), Real(0), Real(0), Real(1), Real(1), Real(1)});
    const RValue s = Call("matrix_build", {Real(0), Real(0), Real(0), Real(0), Real(0), Real(0), Real(2), Real(2), Real(2)});
    // The first push multiplies by the identity at the bottom, so the top is then the scale
    // itself.
    Call("matrix_stack_push", {s});
    Call("matrix_stack_push", {t});
    // The new top is argument x previous top: translate, then scale.
    ExpectNear(CallItems("matrix_stack_top"), {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 10, 0, 0, 1}, "t x s");
    EXPECT_EQ(Number("matrix_stack_is_empty"), 0.0);
    Call("matrix_stack_pop");
    Call("matrix_stack_pop");
    EXPECT_EQ(Number("matrix_stack_is_empty"), 1.0);

    // A push without an argument copies the top. Fifty fit above the bottom entry, and the next
    // one raises instead of overwriting.
    for (int i = 0; i < 50; ++i) Call("matrix_stack_push");
    EXPECT_EQ(Raised("matrix_stack_push"), "matrix_stack_push() - stack is full");
    Call("matrix_stack_clear");
    EXPECT_EQ(Number("matrix_stack_is_empty"), 1.0);
}

TEST_F(MatrixBuiltinsTest, ARefusedPushLeavesTheDepthAndPopAtTheBottomGivesTheIdentity)
{
    EXPECT_EQ(Raised("matrix_stack_push", {Real(1)}), "matrix_stack_push() - argument must be matrix");
    EXPECT_EQ(Raised("matrix_stack_push", {Array({1, 2})}), "matrix_stack_push() - matrix not valid");
    // Both refused pushes must fail before the depth moves, or the stack would now count as
    // filled.
    EXPECT_EQ(Number("matrix_stack_is_empty"), 1.0);
    const RValue t = Call("matrix_build", {Real(5), Real(6), Real(7), Real(0), Real(0), Real(0), Real(1), Real(1), Real(1)});
    // Set replaces the top without pushing, so the depth is still zero here and the pop that
    // follows acts on the bottom entry. That pop cannot go lower and resets the entry to the
    // identity.
    Call("matrix_stack_set", {t});
    EXPECT_EQ(CallItems("matrix_stack_top"), Items(t));
    Call("matrix_stack_pop");
    EXPECT_EQ(Number("matrix_stack_is_empty"), 1.0);
    EXPECT_EQ(CallItems("matrix_stack_top"), IdentityItems());
    EXPECT_EQ(Raised("matrix_stack_set", {Real(1)}), "matrix_stack_set() - expects matrix");
    // A missing argument and one that is not an array share a message; an array of the wrong
    // length has its own.
    EXPECT_EQ(Raised("matrix_stack_set"), "matrix_stack_set() - expects matrix");
    EXPECT_EQ(Raised("matrix_stack_set", {Array({1})}), "matrix_stack_set() - Illegal matrix");
}

float LightFloatAt(const uint8_t* bytes, size_t offset)
{
    float f;
    // Copied byte by byte because the buffer is a plain byte array, which may not be aligned for a
    // float and must not be read through a float pointer.
    std::memcpy(&f, bytes + offset, 4);
    return f;
}

TEST_F(MatrixBuiltinsTest, DirectionalLightStoresTheNegatedUnitDirection)
{
    Call("draw_light_define_direction", {Real(1), Real(0), Real(0), Real(2), Real(0x0000FF)});
    // The items are enabled, kind (0 directional, 1 point), x, y, z, range and colour. The
    // direction (0, 0, 2) is cut to length 1 and negated to -1; the colour comes back with alpha
    // FF added.
    EXPECT_EQ(CallItems("draw_light_get", {Real(1)}), (std::vector<double>{0, 0, 0, 0, -1, 1, double(0xFF0000FFu)}));
    Call("draw_light_enable", {Real(1), Real(1)});
    EXPECT_EQ(CallItems("draw_light_get", {Real(1)})[0], 1.0);
    // The lit program's buffer: directional entry 1 at 16 + 32, unit (0, 0, 1), red.
    uint8_t bytes[kLightingConstantsSize];
    Graphics::BuildLightingConstants(bytes);
    // The buffer has 16 bytes ahead of the entries and 32 for each light. An entry starts with its
    // direction, so z is at 8, and here the sign is the one given to the built-in, not the negated
    // one.
    EXPECT_EQ(LightFloatAt(bytes, 48 + 8), 1.0f);
    // The colour follows at offset 16. Red is the lowest byte of a colour value, so 0x0000FF gives
    // red 1 and green 0.
    EXPECT_EQ(LightFloatAt(bytes, 48 + 16), 1.0f);
    EXPECT_EQ(LightFloatAt(bytes, 48 + 20), 0.0f);
}

TEST_F(MatrixBuiltinsTest, PointLightReportsItsRangeSixthAndDisabledLightsAreBlackForShaders)
{
    Call("draw_light_define_point", {Real(2), Real(10), Real(20), Real(30), Real(99), Real(0x80FF40)});
    const std::vector<double> got = CallItems("draw_light_get", {Real(2)});
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[1], 1.0);
    EXPECT_EQ(got[5], 99.0);
    EXPECT_EQ((std::vector<double>(got.begin() + 2, got.begin() + 5)), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(got[6], double(0xFF80FF40u));
    float colours[32];
    LightTable_ShaderColours(colours);
    // Each slot takes four floats, so slot 2 starts at 8. A light that is defined but not enabled
    // must read as black, alpha included.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(colours[8 + c], 0.0f) << "defined, not enabled";
    Call("draw_light_enable", {Real(2), Real(1)});
    LightTable_ShaderColours(colours);
    // 0x40, the lowest byte of 0x80FF40, is red, so the value is 64 / 255.
    EXPECT_EQ(colours[8], 64.0f / 255.0f);
    EXPECT_EQ(colours[11], 1.0f);
    uint8_t bytes[kLightingConstantsSize];
    Graphics::BuildLightingConstants(bytes);
    // Point lights come after the eight directional entries: 16 + 256 + 64 = 336.
    const size_t point2 = 16 + 32 * 8 + 32 * 2;
    EXPECT_EQ(LightFloatAt(bytes, point2), 10.0f);
    // The range is stored directly after the three position floats.
    EXPECT_EQ(LightFloatAt(bytes, point2 + 12), 99.0f);
}

TEST_F(MatrixBuiltinsTest, AmbientLightingAndBadSlots)
{
    // With nothing defined the ambient colour is opaque white.
    EXPECT_EQ(Number("draw_light_get_ambient"), double(0xFFFFFFFFu));
    Call("draw_light_define_ambient", {Real(0x204080)});
    // Unlike the colour from draw_light_get, the ambient colour comes back without alpha added.
    EXPECT_EQ(Number("draw_light_get_ambient"), double(0x204080));
    EXPECT_EQ(Number("draw_get_lighting"), 0.0);
    Call("draw_set_lighting", {Real(1)});
    EXPECT_EQ(Number("draw_get_lighting"), 1.0);
    // The built-in has to reach the render state itself, not just the value that draw_get_lighting
    // reports.
    EXPECT_EQ(GPUState_GetRenderState(kRS_Lighting), 1u);
    const char* kRange = "Light index out of range - must be between 0 and 7 (inclusive)";
    EXPECT_EQ(Raised("draw_light_define_direction", {Real(8), Real(0), Real(0), Real(1), Real(0)}), kRange);
    EXPECT_EQ(Raised("draw_light_define_point", {Real(-1), Real(0), Real(0), Real(1), Real(1), Real(0)}), kRange);
    EXPECT_EQ(Raised("draw_light_enable", {Real(8), Real(1)}), kRange);
    // Reading a bad slot has its own message, unlike defining or enabling one.
    EXPECT_EQ(Raised("draw_light_get", {Real(8)}), "draw_light_get() - light index out of range");
    EXPECT_EQ(Raised("draw_light_get"), "draw_light_get() - wrong number of arguments - should take light index");
    // The refused calls must not have enabled a neighbouring slot.
    for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(g_LightTable.enabled[slot], 0.0f);
}

TEST_F(MatrixBuiltinsTest, AZeroDirectionStaysZeroInsteadOfNaN)
{
    Call("draw_light_define_direction", {Real(0), Real(0), Real(0), Real(0), Real(0xFFFFFF)});
    const std::vector<double> got = CallItems("draw_light_get", {Real(0)});
    // Dividing by a length of zero would give NaN, which equals nothing and so would fail here. A
    // negated zero still passes, because -0.0 equals 0.0.
    for (int i = 2; i < 5; ++i) EXPECT_EQ(got[size_t(i)], 0.0) << i;
}

}  // namespace
