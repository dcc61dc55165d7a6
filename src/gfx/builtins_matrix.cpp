// The matrix built-ins and the game's matrix stack. Script matrices are
// arrays of 16 reals, row by row; points are row vectors (p x M), so a
// product a x b applies a first.
#include <cmath>
#include <cstdint>

#include "core/array_ref.h"
#include "core/matrix.h"
#include "gfx/builtins_3d.h"
#include "gfx/transform.h"
#include "vm/arg_getters.h"
#include "vm/array_values.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/value_conversions.h"

namespace {

// Converts between script arrays and Matrix values, builds and combines matrices, and keeps one
// global stack of them. A typical handler checks its arguments, reads arrays into a Matrix of
// floats through ReadMatrix, computes, and returns a new array through MatrixResult. The stack
// handlers share g_MatrixStack, whose depth is the index of the current top, so level 0 is there
// even when the stack counts as empty. MatrixStack_Reset makes that base level the identity and
// has to run before a script relies on it.
constexpr int kStackLevels = 51;
// Pi / 180 as a float: 90 degrees times this is about 1.5708 radians.
constexpr float kDegToRad = 0.017453292f;

// Levels 0 to depth hold live matrices; those above are leftovers that a later push overwrites.
struct MatrixStack {
    Matrix levels[kStackLevels];
    // Index of the top level, not a count: 0 means only the base level is in use, and 50 is the
    // highest value a push can reach.
    int32_t depth = 0;
};
MatrixStack g_MatrixStack;

Matrix Identity()
{
    Matrix m;
    Matrix_Identity(m);
    return m;
}

// Widens the floats to double for the array maker. No precision is lost, but a script reads back
// the float value: 0.1 stored in a matrix returns as about 0.100000001.
void MatrixResult(RValue& result, const Matrix& m)
{
    double reals[16];
    for (int i = 0; i < 16; ++i) reals[i] = m.m[i];
    NewArrayValue(&result, 16, reals);
}

// The kind alone is not enough, because a value can be marked as an array and still have a null
// pointer.
bool IsArray(const RValue& v) { return v.Kind() == VALUE_ARRAY && v.arr != nullptr; }

// Giving -1 for a non-array lets a caller refuse wrong kinds and wrong lengths with one
// comparison.
int32_t ArrayLength(const RValue& v) { return IsArray(v) ? v.arr->length : -1; }

// The first 16 items of an array known to hold at least 16.
Matrix ReadMatrix(const RValue& v)
{
    Matrix m;
    for (int i = 0; i < 16; ++i) {
        const RValue& item = v.arr->items[i];
        // Reals are taken directly and other kinds go through ValueToReal. Either way the double
        // is narrowed to float.
        m.m[i] = float(item.Kind() == VALUE_REAL ? item.real : ValueToReal(item));
    }
    return m;
}

bool CheckType(int32_t type)
{
    // The range test relies on the matrix type constants being consecutive, with kMatrixView
    // lowest and kMatrixWorld highest.
    if (type >= kMatrixView && type <= kMatrixWorld) return true;
    RaiseRuntimeError("Illegal matrix type");
    return false;
}

void F_MatrixGet(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc < 1) return;
    const int32_t type = GetArgInt32(args, 0);
    if (!CheckType(type)) return;
    // Starting from the identity means m has defined contents before GetMatrix is given it to
    // fill.
    Matrix m = Identity();
    Graphics::GetMatrix(type, m);
    MatrixResult(result, m);
}

void F_MatrixSet(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc < 2) return;
    const int32_t type = GetArgInt32(args, 0);
    if (!CheckType(type)) return;
    // Exactly 16 items are required; a non-array has length -1 and is refused here too.
    if (ArrayLength(args[1]) != 16) {
        RaiseRuntimeError("Illegal matrix");
        return;
    }
    const Matrix m = ReadMatrix(args[1]);
    // The world matrix goes through the invalidating setter, the other types through the plain
    // one.
    if (type == kMatrixWorld)
        Graphics::SetMatrixAndInvalidate(type, m);
    else
        Graphics::SetMatrix(type, m);
}

void F_MatrixBuildIdentity(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    MatrixResult(result, Identity());
}

// Arguments are position x, y, z, then angles x, y, z in degrees, then scale x, y, z. For a row
// vector the result turns about y, then x, then z, then scales, then moves.
void F_MatrixBuild(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc != 9) {
        RaiseRuntimeError("Illegal argument count or type");
        return;
    }
    float v[9];
    for (int i = 0; i < 9; ++i) v[i] = GetArgFloat(args, i);
    // The angles are negated, so a z angle of 90 takes (1, 0, 0) to (0, -1, 0).
    const float a = -(v[3] * kDegToRad), b = -(v[4] * kDegToRad), c = -(v[5] * kDegToRad);
    const float sa = std::sin(a), ca = std::cos(a), sb = std::sin(b), cb = std::cos(b);
    const float sc = std::sin(c), cc = std::cos(c);
    const float xs = v[6], ys = v[7], zs = v[8];
    Matrix m;
    // Each scale multiplies a whole column, so it acts on the already turned point: with a z angle
    // of 90 and scales 2, 3, 1, the point (1, 0, 0) becomes (0, -3, 0).
    m.m[0] = (cc * cb - sa * sb * sc) * xs;
    m.m[1] = (sc * cb + sa * sb * cc) * ys;
    m.m[2] = (-sb * ca) * zs;
    m.m[3] = 0;
    m.m[4] = (-sc * ca) * xs;
    m.m[5] = (cc * ca) * ys;
    m.m[6] = sa * zs;
    m.m[7] = 0;
    m.m[8] = (sa * sc * cb + cc * sb) * xs;
    m.m[9] = (-sa * cc * cb + sc * sb) * ys;
    m.m[10] = (cb * ca) * zs;
    m.m[11] = 0;
    // The position sits in the last row, where row vectors pick it up, and is not scaled.
    m.m[12] = v[0];
    m.m[13] = v[1];
    m.m[14] = v[2];
    m.m[15] = 1;
    MatrixResult(result, m);
}

void F_MatrixBuildLookat(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc < 9) return;
    // Braced initialisers are evaluated left to right, so the arguments are read in script order.
    const Vector3 from{GetArgFloat(args, 0), GetArgFloat(args, 1), GetArgFloat(args, 2)};
    const Vector3 to{GetArgFloat(args, 3), GetArgFloat(args, 4), GetArgFloat(args, 5)};
    const Vector3 up{GetArgFloat(args, 6), GetArgFloat(args, 7), GetArgFloat(args, 8)};
    Matrix m;
    Matrix::BuildLookAt(m, from, to, up);
    MatrixResult(result, m);
}

void F_MatrixBuildProjectionOrtho(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc < 4) return;
    Matrix m;
    Matrix::BuildOrtho(m, GetArgFloat(args, 0), GetArgFloat(args, 1), GetArgFloat(args, 2), GetArgFloat(args, 3));
    MatrixResult(result, m);
}

void F_MatrixBuildProjectionPerspective(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc < 4) return;
    const float w = GetArgFloat(args, 0), h = GetArgFloat(args, 1);
    // Zero is refused before building, since a perspective projection scales by the inverse of
    // these extents.
    if (w == 0.0f || h == 0.0f) {
        RaiseRuntimeError("matrix_build_projection_perspective() - can't have width or height of zero");
        return;
    }
    Matrix m;
    Matrix::BuildPerspective(m, w, h, GetArgFloat(args, 2), GetArgFloat(args, 3));
    MatrixResult(result, m);
}

void F_MatrixBuildProjectionPerspectiveFov(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc < 4) return;
    const float fov = GetArgFloat(args, 0), aspect = GetArgFloat(args, 1);
    if (fov == 0.0f || aspect == 0.0f) {
        RaiseRuntimeError("matrix_build_projection_perspective_fov() - can't have fov or aspect of zero");
        return;
    }
    Matrix m;
    // Scripts give the field of view in degrees; the builder is handed radians.
    Matrix::BuildPerspectiveFov(m, fov * kDegToRad, aspect, GetArgFloat(args, 2), GetArgFloat(args, 3));
    MatrixResult(result, m);
}

void F_MatrixMultiply(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc != 2) {
        RaiseRuntimeError("Illegal argument count expected 2 got %d", argc);
        return;
    }
    // Kind is checked before length because reading the length needs a non-null array.
    if (!IsArray(args[0]) || !IsArray(args[1])) {
        RaiseRuntimeError("Illegal argument type expected array");
        return;
    }
    if (args[0].arr->length != 16 || args[1].arr->length != 16) {
        RaiseRuntimeError("Illegal matrix expected array with 16 elements");
        return;
    }
    Matrix out;
    // With a move by (5, 0, 0) first and a doubling second, the point (1, 0, 0) goes to 6 and then
    // to 12.
    Matrix::Multiply(out, ReadMatrix(args[0]), ReadMatrix(args[1]));
    MatrixResult(result, out);
}

void F_MatrixTransformVertex(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc < 4) return;
    // A short array would be read past its end: refused like a non-array.
    if (ArrayLength(args[0]) < 16) {
        RaiseRuntimeError("Illegal argument type");
        return;
    }
    const Matrix m = ReadMatrix(args[0]);
    const float x = GetArgFloat(args, 1), y = GetArgFloat(args, 2), z = GetArgFloat(args, 3);
    // The point is treated as having w = 1, so the last row is added in full. The fourth column is
    // not computed and there is no divide by w, so a projection matrix gives undivided
    // coordinates.
    const double reals[3] = {m.m[0] * x + m.m[4] * y + m.m[8] * z + m.m[12],
                             m.m[1] * x + m.m[5] * y + m.m[9] * z + m.m[13],
                             m.m[2] * x + m.m[6] * y + m.m[10] * z + m.m[14]};
    NewArrayValue(&result, 3, reals);
}

// ---- the matrix stack -----------------------------------------------------------

void F_MatrixStackPush(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    MatrixStack& s = g_MatrixStack;
    // Level depth + 1 must exist. With 51 levels, 50 pushes succeed from an empty stack and the
    // next one is refused.
    if (s.depth >= kStackLevels - 1) {
        RaiseRuntimeError("matrix_stack_push() - stack is full");
        return;
    }
    // The reference stays valid while the new level is written, because the write goes to the slot
    // above it.
    const Matrix& top = s.levels[s.depth];
    if (argc < 1) {
        s.levels[s.depth + 1] = top;
        ++s.depth;
        return;
    }
    // The argument is checked before the depth moves, so a refused push
    // leaves the stack as it was.
    if (!IsArray(args[0])) {
        RaiseRuntimeError("matrix_stack_push() - argument must be matrix");
        return;
    }
    if (args[0].arr->length != 16) {
        RaiseRuntimeError("matrix_stack_push() - matrix not valid");
        return;
    }
    // The pushed matrix is on the left, so it applies before the transforms already on the stack:
    // pushing a doubling onto a move by (10, 0, 0) takes (1, 0, 0) to 2 and then to 12.
    Matrix::Multiply(s.levels[s.depth + 1], ReadMatrix(args[0]), top);
    ++s.depth;
}

void F_MatrixStackPop(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    MatrixStack& s = g_MatrixStack;
    // Popping at the base raises nothing; it puts the identity back, which also undoes a
    // matrix_stack_set made there.
    if (s.depth > 0)
        --s.depth;
    else
        Matrix_Identity(s.levels[0]);
}

void F_MatrixStackSet(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc != 1 || !IsArray(args[0])) {
        RaiseRuntimeError("matrix_stack_set() - expects matrix");
        return;
    }
    if (args[0].arr->length != 16) {
        RaiseRuntimeError("matrix_stack_set() - Illegal matrix");
        return;
    }
    // Replaces the top outright, without multiplying by the level below, and leaves the depth
    // alone.
    g_MatrixStack.levels[g_MatrixStack.depth] = ReadMatrix(args[0]);
}

void F_MatrixStackClear(RValue&, CInstance*, CInstance*, int32_t, RValue*) { MatrixStack_Reset(); }

void F_MatrixStackTop(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    MatrixResult(result, g_MatrixStack.levels[g_MatrixStack.depth]);
}

void F_MatrixStackIsEmpty(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    // Empty means that no push is outstanding. A base level changed by matrix_stack_set still
    // counts as empty.
    SetReal(result, g_MatrixStack.depth == 0 ? 1.0 : 0.0);
}

}  // namespace

// Levels above the base need no clearing, because a push writes its level before raising the depth
// to it.
void MatrixStack_Reset()
{
    g_MatrixStack.depth = 0;
    Matrix_Identity(g_MatrixStack.levels[0]);
}

void RegisterMatrixBuiltins()
{
    RegisterBuiltinFunction("matrix_get", F_MatrixGet, 1, 0);
    RegisterBuiltinFunction("matrix_set", F_MatrixSet, 2, 0);
    RegisterBuiltinFunction("matrix_build_identity", F_MatrixBuildIdentity, 0, 0);
    RegisterBuiltinFunction("matrix_build", F_MatrixBuild, 9, 0);
    RegisterBuiltinFunction("matrix_build_lookat", F_MatrixBuildLookat, 9, 0);
    RegisterBuiltinFunction("matrix_build_projection_ortho", F_MatrixBuildProjectionOrtho, 4, 0);
    RegisterBuiltinFunction("matrix_build_projection_perspective", F_MatrixBuildProjectionPerspective, 4, 0);
    RegisterBuiltinFunction("matrix_build_projection_perspective_fov", F_MatrixBuildProjectionPerspectiveFov, 4, 0);
    RegisterBuiltinFunction("matrix_multiply", F_MatrixMultiply, 2, 0);
    RegisterBuiltinFunction("matrix_transform_vertex", F_MatrixTransformVertex, 4, 0);
}

void RegisterMatrixStackBuiltins()
{
    RegisterBuiltinFunction("matrix_stack_push", F_MatrixStackPush, 0, 0);
    RegisterBuiltinFunction("matrix_stack_pop", F_MatrixStackPop, 0, 0);
    RegisterBuiltinFunction("matrix_stack_set", F_MatrixStackSet, 1, 0);
    RegisterBuiltinFunction("matrix_stack_clear", F_MatrixStackClear, 0, 0);
    RegisterBuiltinFunction("matrix_stack_top", F_MatrixStackTop, 0, 0);
    RegisterBuiltinFunction("matrix_stack_is_empty", F_MatrixStackIsEmpty, 0, 0);
}
