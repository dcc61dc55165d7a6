/*
 * Pins down the conventions of the matrix code: row vectors on the left, translation in the fourth
 * row, and the turning direction of each rotation. Affine builders are mostly checked by sending
 * points through Transform, projections by reading single elements. Exact comparisons serve where
 * a result must be the identity or match another computation, tolerances where sines, cosines or
 * an inverse bring rounding. Outputs are often prefilled with Numbered values, so an element that
 * a builder fails to write is noticed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/matrix.h"

namespace {

// Ignores the fourth column and does not divide by w, so it suits affine matrices but not
// perspective ones.
Vector3 Transform(const Vector3& p, const Matrix& m)
{
    // Row vector [p 1] on the left.
    return {p.x * m.At(0, 0) + p.y * m.At(1, 0) + p.z * m.At(2, 0) + m.At(3, 0),
            p.x * m.At(0, 1) + p.y * m.At(1, 1) + p.z * m.At(2, 1) + m.At(3, 1),
            p.x * m.At(0, 2) + p.y * m.At(1, 2) + p.z * m.At(2, 2) + m.At(3, 2)};
}

// The tolerance is absolute. Near 16000 neighbouring floats are about 0.001 apart, so there a
// value has to match exactly.
void ExpectVector(const Vector3& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-6f);
    EXPECT_NEAR(v.y, y, 1e-6f);
    EXPECT_NEAR(v.z, z, 1e-6f);
}

Matrix Identity()
{
    Matrix m;
    Matrix_Identity(m);
    return m;
}

// Gives 16 distinct values in steps of 0.5, which floats hold exactly, so swapped elements are
// noticed.
Matrix Numbered(float base)
{
    Matrix m;
    for (int i = 0; i < 16; ++i) m.m[i] = base + float(i) * 0.5f;
    return m;
}

// Compares with ==, so a NaN fails even against a NaN, while -0 equals 0.
void ExpectBitEqual(const Matrix& a, const Matrix& b)
{
    for (int i = 0; i < 16; ++i) EXPECT_EQ(a.m[i], b.m[i]) << "element " << i;
}

}  // namespace

TEST(Matrix, RotationZOf90TurnsXOntoMinusY)
{
    Matrix m;
    Matrix::BuildRotationZ(m, 90.0f);
    EXPECT_FLOAT_EQ(m.At(1, 0), 1.0f);
    EXPECT_FLOAT_EQ(m.At(0, 1), -1.0f);
    // The point (1,0,0) picks out row 0. The cosine of 90 degrees is not exactly zero in float,
    // hence the tolerance.
    ExpectVector(Transform({1, 0, 0}, m), 0, -1, 0);
}

TEST(Matrix, RotationsXAndYPlaceSinAndCosAsStated)
{
    Matrix x, y;
    Matrix::BuildRotationX(x, 90.0f);
    ExpectVector(Transform({0, 1, 0}, x), 0, 0, -1);
    Matrix::BuildRotationY(y, 90.0f);
    ExpectVector(Transform({1, 0, 0}, y), 0, 0, 1);
    EXPECT_EQ(y.At(3, 3), 1.0f);
}

TEST(Matrix, RotationAxisNormalisesItsAxisAndTurnsOppositeToRotationZ)
{
    Vector3 axis{0, 0, 5};
    Matrix m;
    Matrix::BuildRotationAxis(m, axis, 90.0f);
    // The axis is normalised in the caller's variable, so z goes from 5 to 1.
    EXPECT_FLOAT_EQ(axis.z, 1.0f);
    ExpectVector(Transform({1, 0, 0}, m), 0, 1, 0);

    // Length 5, so it becomes about (0.6, 0.8, 0). The length is checked rather than the rounded
    // components.
    Vector3 tilted{3, 4, 0};
    Matrix::BuildRotationAxis(m, tilted, 30.0f);
    EXPECT_FLOAT_EQ(std::sqrt(tilted.x * tilted.x + tilted.y * tilted.y + tilted.z * tilted.z), 1.0f);
}

// A zero axis used to divide by zero and fill the matrix with NaNs.
TEST(Matrix, RotationAboutAZeroAxisIsTheIdentity)
{
    Vector3 axis{0, 0, 0};
    Matrix m = Numbered(1);
    Matrix::BuildRotationAxis(m, axis, 45.0f);
    ExpectBitEqual(m, Identity());
    EXPECT_EQ(axis.x, 0.0f);
}

TEST(Matrix, DegenerateProjectionsGiveExactlyTheIdentity)
{
    struct Case {
        float a, b, zNear, zFar;
    };
    // Zero width, zero height, and near equal to far, each of which would put a zero in a divisor.
    // For BuildPerspectiveFov the first two values are the angle and the aspect ratio instead.
    const Case cases[] = {{0, 480, 1, 100}, {640, 0, 1, 100}, {640, 480, 5, 5}};
    for (const auto& c : cases) {
        // The prefill runs from 3 to 10.5 and holds no 0 or 1, so the builder has to write all 16
        // elements.
        Matrix ortho = Numbered(3), persp = Numbered(3), fov = Numbered(3);
        Matrix::BuildOrtho(ortho, c.a, c.b, c.zNear, c.zFar);
        ExpectBitEqual(ortho, Identity());
        Matrix::BuildPerspective(persp, c.a, c.b, c.zNear, c.zFar);
        ExpectBitEqual(persp, Identity());
        Matrix::BuildPerspectiveFov(fov, c.a, c.b, c.zNear, c.zFar);
        ExpectBitEqual(fov, Identity());
    }
}

TEST(Matrix, ProjectionElements)
{
    Matrix o;
    // A negative height is accepted and flips y. Depth maps to 0..1: z = 1 gives 1/31999 - 1/31999
    // = 0, and z = 32000 gives 31999/31999 = 1.
    Matrix::BuildOrtho(o, 640, -480, 1, 32000);
    EXPECT_EQ(o.At(0, 0), 2.0f / 640.0f);
    EXPECT_EQ(o.At(1, 1), 2.0f / -480.0f);
    EXPECT_EQ(o.At(2, 2), 1.0f / 31999.0f);
    EXPECT_EQ(o.At(3, 2), 1.0f / -31999.0f);
    EXPECT_EQ(o.At(3, 3), 1.0f);
    EXPECT_EQ(o.At(2, 3), 0.0f);

    Matrix p;
    Matrix::BuildPerspective(p, 2, 1, 1, 101);
    EXPECT_EQ(p.At(0, 0), 1.0f);
    EXPECT_EQ(p.At(1, 1), 2.0f);
    EXPECT_EQ(p.At(2, 2), 101.0f / 100.0f);
    // Copies z into w for the perspective divide. At z = 101 the depth is (101 * 1.01 - 1.01) /
    // 101 = 1.
    EXPECT_EQ(p.At(2, 3), 1.0f);
    EXPECT_EQ(p.At(3, 2), -101.0f / 100.0f);
    EXPECT_EQ(p.At(3, 3), 0.0f);

    Matrix f;
    // The angle is in radians, unlike the degrees of the rotations. Half of it has tangent 1, so y
    // scales by 1 and x by 1 / aspect = 0.5.
    Matrix::BuildPerspectiveFov(f, 1.5707964f, 2.0f, 1, 101);
    EXPECT_FLOAT_EQ(f.At(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(f.At(0, 0), 0.5f);
    EXPECT_EQ(f.At(2, 3), 1.0f);
}

TEST(Matrix, LookAtAlongPlusZIsATranslation)
{
    Matrix m;
    Matrix::BuildLookAt(m, {10, 20, -16000}, {10, 20, 0}, {0, 1, 0});
    // The target lands on the view axis at its distance from the eye, with positive z ahead.
    ExpectVector(Transform({10, 20, 0}, m), 0, 0, 16000);
    ExpectVector(Transform({11, 20, 0}, m), 1, 0, 16000);
    ExpectVector(Transform({10, 21, 0}, m), 0, 1, 16000);
    EXPECT_EQ(m.At(3, 3), 1.0f);
}

// An eye on its target used to produce a NaN view.
TEST(Matrix, LookAtWithEyeOnTargetHasNoNaN)
{
    Matrix m;
    Matrix::BuildLookAt(m, {1, 2, 3}, {1, 2, 3}, {0, 1, 0});
    // Only the absence of NaN is required here; which view results is left open.
    for (float v : m.m) EXPECT_FALSE(std::isnan(v));
}

TEST(Matrix, MultiplyIsRowByColumnAndSafeInPlace)
{
    const Matrix a = Numbered(1), b = Numbered(-2);
    Matrix out;
    Matrix::Multiply(out, a, b);
    // Exact equality holds because all products are small multiples of 0.25.
    EXPECT_EQ(out.At(1, 2), a.At(1, 0) * b.At(0, 2) + a.At(1, 1) * b.At(1, 2) + a.At(1, 2) * b.At(2, 2) +
                                a.At(1, 3) * b.At(3, 2));

    Matrix inPlace = a;
    Matrix::MultiplyInPlace(inPlace, inPlace, b);
    ExpectBitEqual(inPlace, out);

    Matrix right = b;  // out aliasing b used to read half-written rows
    Matrix::Multiply(right, a, right);
    ExpectBitEqual(right, out);

    Matrix t;
    Matrix::Transpose(t, a);
    EXPECT_EQ(t.At(0, 3), a.At(3, 0));
    Matrix::Transpose(t, t);
    ExpectBitEqual(t, a);
}

TEST(Matrix, SetTranslationWritesOnlyTheFourthRow)
{
    Matrix m;
    Matrix::BuildRotationZ(m, 30.0f);
    const Matrix before = m;
    m.SetTranslation(5.0f, -6.0f, 7.0f);
    for (int i = 0; i < 16; ++i) {
        // Elements 12 to 14 are the translation; element 15 must stay as it was.
        if (i >= 12 && i <= 14) continue;
        EXPECT_EQ(m.m[i], before.m[i]) << i;
    }
    ExpectVector(Transform({1.0f, 0.0f, 0.0f}, m), Transform({1.0f, 0.0f, 0.0f}, before).x + 5.0f,
                 Transform({1.0f, 0.0f, 0.0f}, before).y - 6.0f, 7.0f);
}

TEST(Matrix, InvertTimesOriginalIsTheIdentity)
{
    Matrix rotation, scale, m;
    Matrix::BuildRotationZ(rotation, 37.0f);
    scale = Identity();
    scale.m[0] = 2.0f;
    scale.m[5] = -0.5f;
    scale.m[10] = 4.0f;
    // The 3x3 part stays triangular, so its determinant is 2 * -0.5 * 4 = -4: mirrored but
    // invertible.
    scale.m[4] = 0.25f;  // a shear too
    Matrix::Multiply(m, rotation, scale);
    // Set after the multiplication, so the translation is neither rotated nor scaled.
    m.SetTranslation(12.0f, -3.5f, 0.25f);
    Matrix inverse = m;
    ASSERT_TRUE(Matrix_Invert(inverse));
    Matrix product;
    Matrix::Multiply(product, m, inverse);
    const Matrix identity = Identity();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], identity.m[i], 1e-5f) << i;
}

TEST(Matrix, InvertOfASingularMatrixFailsAndLeavesItUnchanged)
{
    Matrix m = Identity();
    // Row 2 is now all zeros, so the determinant is 0. Matrix_Invert works in place, hence the
    // copy to compare with.
    m.m[10] = 0.0f;  // flattens z
    const Matrix before = m;
    EXPECT_FALSE(Matrix_Invert(m));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], before.m[i]);
}
