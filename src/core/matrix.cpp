/*
 * Builds and combines 4x4 float matrices; nothing is kept between calls. The builders fill a
 * matrix the caller owns, from a cleared or identity start or by writing all sixteen elements, so
 * old contents never show through. Multiply, Transpose and Matrix_Invert finish the whole result
 * in a local before storing it, which lets the output share memory with an input. Zero lengths,
 * extents and determinants are met with a zero vector, identity or false, depending on the method.
 */
#include "core/matrix.h"

#include <cmath>

namespace {

constexpr float kMatrixDegToRad = 0.017453292f;

float Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Operand order sets the sign: (0,1,0) with (0,0,1) gives (1,0,0), and swapped gives (-1,0,0).
// BuildLookAt depends on this for its handedness.
Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 Normalise(const Vector3& v)
{
    float length = std::sqrt(Dot(v, v));
    if (length == 0.0f) return {0.0f, 0.0f, 0.0f};
    return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

void Matrix_Identity(Matrix& m)
{
    m = Matrix{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
}

void Matrix::Multiply(Matrix& out, const Matrix& a, const Matrix& b)
{
    // Computed aside so that out may alias either operand.
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = a.At(i, 0) * b.At(0, j);
            for (int k = 1; k < 4; ++k) sum += a.At(i, k) * b.At(k, j);
            r.At(i, j) = sum;
        }
    }
    out = r;
}

void Matrix::MultiplyInPlace(Matrix& out, const Matrix& a, const Matrix& b)
{
    // The old value of out takes no part in the product unless out is also passed as a or b.
    Multiply(out, a, b);
}

void Matrix::Transpose(Matrix& out, const Matrix& in)
{
    // Written straight into out, a transpose of a matrix onto itself would overwrite (0, 1) before
    // (1, 0) had read it.
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) r.At(i, j) = in.At(j, i);
    }
    out = r;
}

void Matrix::BuildRotationX(Matrix& m, float degrees)
{
    const float rad = degrees * kMatrixDegToRad;
    const float c = std::cos(rad), s = std::sin(rad);
    Matrix_Identity(m);
    m.At(1, 1) = c;
    // Row 1 is where +y lands: at 90 degrees it is about (0, 0, -1), so +y turns to -z.
    m.At(1, 2) = -s;
    m.At(2, 1) = s;
    m.At(2, 2) = c;
}

void Matrix::BuildRotationY(Matrix& m, float degrees)
{
    const float rad = degrees * kMatrixDegToRad;
    const float c = std::cos(rad), s = std::sin(rad);
    Matrix_Identity(m);
    m.At(0, 0) = c;
    m.At(0, 2) = s;
    m.At(2, 0) = -s;
    m.At(2, 2) = c;
}

void Matrix::BuildRotationZ(Matrix& m, float degrees)
{
    const float rad = degrees * kMatrixDegToRad;
    const float c = std::cos(rad), s = std::sin(rad);
    Matrix_Identity(m);
    m.At(0, 0) = c;
    m.At(0, 1) = -s;
    m.At(1, 0) = s;
    m.At(1, 1) = c;
}

void Matrix::BuildRotationAxis(Matrix& m, Vector3& axis, float degrees)
{
    const float length = std::sqrt(Dot(axis, axis));
    // The finite test also catches squares that overflow: a component of 1e20 squares past the
    // float range, so that axis gives identity too.
    if (length == 0.0f || !std::isfinite(length)) {
        Matrix_Identity(m);
        return;
    }
    axis = {axis.x / length, axis.y / length, axis.z / length};
    const float x = axis.x, y = axis.y, z = axis.z;
    const float rad = degrees * kMatrixDegToRad;
    // Rodrigues' formula. For axis (0, 0, 1) and 90 degrees, c is about 0 and s and t about 1, so
    // row 0 becomes (0, 1, 0) and +x turns to +y; BuildRotationZ sends it to -y.
    const float c = std::cos(rad), s = std::sin(rad), t = 1.0f - c;
    m.At(0, 0) = t * x * x + c;
    m.At(0, 1) = t * x * y + s * z;
    m.At(0, 2) = t * x * z - s * y;
    m.At(0, 3) = 0.0f;
    m.At(1, 0) = t * x * y - s * z;
    m.At(1, 1) = t * y * y + c;
    m.At(1, 2) = t * y * z + s * x;
    m.At(1, 3) = 0.0f;
    m.At(2, 0) = t * x * z + s * y;
    m.At(2, 1) = t * y * z - s * x;
    m.At(2, 2) = t * z * z + c;
    m.At(2, 3) = 0.0f;
    m.At(3, 0) = m.At(3, 1) = m.At(3, 2) = 0.0f;
    m.At(3, 3) = 1.0f;
}

void Matrix::BuildLookAt(Matrix& m, const Vector3& eye, const Vector3& target, const Vector3& up)
{
    const Vector3 z = Normalise({target.x - eye.x, target.y - eye.y, target.z - eye.z});
    // Up only has to lean the right way: x is made perpendicular to up and z, then y is rebuilt
    // from z and x. If x comes out zero, so does y, and the matrix has no inverse.
    const Vector3 x = Normalise(Cross(Normalise(up), z));
    const Vector3 y = Normalise(Cross(z, x));
    // The axes go into columns because a row vector is dotted with each column, which yields its
    // coordinates along x, y and z.
    m.At(0, 0) = x.x;
    m.At(1, 0) = x.y;
    m.At(2, 0) = x.z;
    m.At(0, 1) = y.x;
    m.At(1, 1) = y.y;
    m.At(2, 1) = y.z;
    m.At(0, 2) = z.x;
    m.At(1, 2) = z.y;
    m.At(2, 2) = z.z;
    m.At(0, 3) = m.At(1, 3) = m.At(2, 3) = 0.0f;
    // Moves the eye to the origin, measured along the view axes. With the eye at (0, 0, -5)
    // looking at the origin, this row is (0, 0, 5), so the target lies at depth 5.
    m.At(3, 0) = -Dot(x, eye);
    m.At(3, 1) = -Dot(y, eye);
    m.At(3, 2) = -Dot(z, eye);
    m.At(3, 3) = 1.0f;
}

void Matrix::BuildOrtho(Matrix& m, float width, float height, float zNear, float zFar)
{
    if (width == 0.0f || height == 0.0f || zNear == zFar) {
        Matrix_Identity(m);
        return;
    }
    m = Matrix{};
    m.At(0, 0) = 2.0f / width;
    m.At(1, 1) = 2.0f / height;
    m.At(2, 2) = 1.0f / (zFar - zNear);
    // Together with (2, 2) this maps zNear to 0 and zFar to 1: for 1 and 101 the terms are 0.01
    // and -0.01, so z = 101 gives 1.01 - 0.01 = 1.
    m.At(3, 2) = zNear / (zNear - zFar);
    m.At(3, 3) = 1.0f;
}

void Matrix::BuildPerspective(Matrix& m, float width, float height, float zNear, float zFar)
{
    if (width == 0.0f || height == 0.0f || zNear == zFar) {
        Matrix_Identity(m);
        return;
    }
    m = Matrix{};
    m.At(0, 0) = 2.0f * zNear / width;
    m.At(1, 1) = 2.0f * zNear / height;
    m.At(2, 2) = zFar / (zFar - zNear);
    // Copies z into w for the later divide; (3, 3) must stay 0 so that w is z alone.
    m.At(2, 3) = 1.0f;
    // Depth after the divide runs from 0 to 1: with planes 1 and 2 the terms are 2 and -2, so z =
    // 1 gives 0 / 1 and z = 2 gives 2 / 2.
    m.At(3, 2) = -zNear * zFar / (zFar - zNear);
}

void Matrix::BuildPerspectiveFov(Matrix& m, float fov, float aspect, float zNear, float zFar)
{
    if (fov == 0.0f || aspect == 0.0f || zNear == zFar) {
        Matrix_Identity(m);
        return;
    }
    // The angle is the full vertical one, hence the half; aspect is width over height and narrows
    // x only. For a fov of pi / 2 and aspect 2, y is 1 and the x scale 0.5.
    const float y = 1.0f / std::tan(fov / 2.0f);
    m = Matrix{};
    m.At(0, 0) = y / aspect;
    m.At(1, 1) = y;
    m.At(2, 2) = zFar / (zFar - zNear);
    m.At(2, 3) = 1.0f;
    m.At(3, 2) = -zNear * zFar / (zFar - zNear);
}

void Matrix::SetTranslation(float x, float y, float z)
{
    m[12] = x;
    m[13] = y;
    m[14] = z;
}

bool Matrix_Invert(Matrix& matrix)
{
    const float* a = matrix.m;
    // Needed because a points into the matrix itself: storing cofactors there would spoil the
    // inputs of later ones.
    float inv[16];
    // Cofactors of the transposed matrix (the adjugate), row by row.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expansion along row 0, reusing the cofactors of a[0] to a[3], which the transposed layout
    // puts at 0, 4, 8 and 12.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // A determinant that underflows counts as 0: scaling all three axes by 1e-16 would give 1e-48,
    // too small for a float.
    if (det == 0.0f || !std::isfinite(det)) return false;
    const float scale = 1.0f / det;
    for (int i = 0; i < 16; ++i) matrix.m[i] = inv[i] * scale;
    return true;
}
