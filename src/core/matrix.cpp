#include "core/matrix.h"

#include <cmath>

namespace {

constexpr float kDegToRad = 0.017453292f;

float Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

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
    Multiply(out, a, b);
}

void Matrix::Transpose(Matrix& out, const Matrix& in)
{
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) r.At(i, j) = in.At(j, i);
    }
    out = r;
}

void Matrix::BuildRotationX(Matrix& m, float degrees)
{
    const float rad = degrees * kDegToRad;
    const float c = std::cos(rad), s = std::sin(rad);
    Matrix_Identity(m);
    m.At(1, 1) = c;
    m.At(1, 2) = -s;
    m.At(2, 1) = s;
    m.At(2, 2) = c;
}

void Matrix::BuildRotationY(Matrix& m, float degrees)
{
    const float rad = degrees * kDegToRad;
    const float c = std::cos(rad), s = std::sin(rad);
    Matrix_Identity(m);
    m.At(0, 0) = c;
    m.At(0, 2) = s;
    m.At(2, 0) = -s;
    m.At(2, 2) = c;
}

void Matrix::BuildRotationZ(Matrix& m, float degrees)
{
    const float rad = degrees * kDegToRad;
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
    if (length == 0.0f || !std::isfinite(length)) {
        Matrix_Identity(m);
        return;
    }
    axis = {axis.x / length, axis.y / length, axis.z / length};
    const float x = axis.x, y = axis.y, z = axis.z;
    const float rad = degrees * kDegToRad;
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
    const Vector3 x = Normalise(Cross(Normalise(up), z));
    const Vector3 y = Normalise(Cross(z, x));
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
    m.At(2, 3) = 1.0f;
    m.At(3, 2) = -zNear * zFar / (zFar - zNear);
}

void Matrix::BuildPerspectiveFov(Matrix& m, float fov, float aspect, float zNear, float zFar)
{
    if (fov == 0.0f || aspect == 0.0f || zNear == zFar) {
        Matrix_Identity(m);
        return;
    }
    const float y = 1.0f / std::tan(fov / 2.0f);
    m = Matrix{};
    m.At(0, 0) = y / aspect;
    m.At(1, 1) = y;
    m.At(2, 2) = zFar / (zFar - zNear);
    m.At(2, 3) = 1.0f;
    m.At(3, 2) = -zNear * zFar / (zFar - zNear);
}
