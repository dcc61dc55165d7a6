// 4x4 single-precision matrices with Direct3D's left-handed row-vector rules.
//
// A point is a row vector on the left of the matrix (p' = p * M), so the
// translation sits in the fourth row and a product a * b applies a first.
// Elements are stored row by row: m[r * 4 + c]. Rotation builders take
// degrees (times 0.017453292 in single precision); the field of view of
// BuildPerspectiveFov is in radians. All arithmetic is float.
#pragma once

struct Vector3 {
    float x, y, z;
};

struct Matrix {
    float m[16];

    float& At(int row, int col) { return m[row * 4 + col]; }
    float At(int row, int col) const { return m[row * 4 + col]; }

    // Writes the translation row (elements 12-14); the rest is kept.
    void SetTranslation(float x, float y, float z);

    // out = a * b. Any of the three may be the same matrix.
    static void Multiply(Matrix& out, const Matrix& a, const Matrix& b);
    static void MultiplyInPlace(Matrix& out, const Matrix& a, const Matrix& b);
    static void Transpose(Matrix& out, const Matrix& in);

    static void BuildRotationX(Matrix& m, float degrees);
    static void BuildRotationY(Matrix& m, float degrees);
    static void BuildRotationZ(Matrix& m, float degrees);
    // Normalises the axis in place first. About +z this turns the opposite
    // way from BuildRotationZ. A zero or non-finite axis defines no rotation:
    // identity, and the axis is left as it is.
    static void BuildRotationAxis(Matrix& m, Vector3& axis, float degrees);

    // A zero-length direction (eye at the target, up parallel to the view)
    // normalises to zero rather than to NaNs.
    static void BuildLookAt(Matrix& m, const Vector3& eye, const Vector3& target, const Vector3& up);

    // Identity when width or height is 0 or near equals far.
    static void BuildOrtho(Matrix& m, float width, float height, float zNear, float zFar);
    // width and height of the view at the near plane; same degenerate rule.
    static void BuildPerspective(Matrix& m, float width, float height, float zNear, float zFar);
    // Identity when fov or aspect is 0 or near equals far.
    static void BuildPerspectiveFov(Matrix& m, float fov, float aspect, float zNear, float zFar);
};

void Matrix_Identity(Matrix& m);
// Inverts m in place by cofactors. False, and m unchanged, when the
// determinant is 0 (or not finite, which no inverse could come from).
bool Matrix_Invert(Matrix& m);
