// Math and random built-ins: each handler checks its argument count, reads its
// arguments through the getters, calls the engine-side function (math_ops.h or
// the C library) and stores the result. RaiseRuntimeError returns only while
// errors are suppressed, so every raise is followed by a return.
//
// Handlers check the call's argument count against what they read: the
// interpreter passes the count of the call instruction unchecked, and a
// handler must never read past the arguments it was given.
#include "vm/builtins_math.h"

#include <cmath>
#include <vector>

#include "core/random.h"
#include "core/value.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/builtins_type.h"
#include "vm/math_ops.h"
#include "vm/runtime_error.h"

// Turns plain functions on doubles and floats into built-in handlers: templates take the function
// as a compile-time parameter and wrap it in the argument check, the getters and the store, while
// built-ins with their own errors or open argument counts are written out. A table pairs names
// with handlers, and InitMathFunctions walks it once to register them. Two pieces of state outlive
// a call: this epsilon, and the generator behind the Random_ functions, so a seeding call affects
// later draws. A handler that stops at a failed check leaves result as the caller supplied it.
double MathEpsilon = 0.00001;

namespace {

// Accepts surplus arguments and refuses only a shortage: clamp called with two raises "clamp ::
// takes 3 arguments". The false return matters while errors are suppressed, since it is then the
// only thing that stops the handler before it reads args.
bool MathNeedArgs(int32_t argc, int32_t needed)
{
    if (argc >= needed) return true;
    RaiseRuntimeError("%s :: takes %d arguments", RunningBuiltinName ? RunningBuiltinName : "?", needed);
    return false;
}

// ---- one real in, one real out ---------------------------------------------
// Instantiated per function so that each built-in stays one plain handler.
template <double (*Op)(double)>
void RealFunction(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!MathNeedArgs(argc, 1)) return;
    SetReal(result, Op(GetArgReal(args, 0)));
}

double Abs(double x) { return std::fabs(x); }
// Both zeros give 0.0. NaN fails both comparisons and so falls through to -1.
double Sign(double x) { return x > 0 ? 1.0 : (x == 0 ? 0.0 : -1.0); }
double Floor(double x) { return std::floor(x); }
double Ceil(double x) { return std::ceil(x); }
// Truncation goes toward zero, so the fraction keeps the sign of x: -2.75 gives -2.75 - (-2) =
// -0.75, where subtracting the floor would give 0.25.
double Frac(double x) { return x - std::trunc(x); }
double Sqr(double x) { return x * x; }
double Exp(double x) { return std::exp(x); }
double Ln(double x) { return std::log(x); }
double Log10(double x) { return std::log10(x); }
// A quotient of two rounded logarithms, so the last bits can differ from those of std::log2.
double Log2(double x) { return std::log(x) / std::log(2.0); }
double Sin(double x) { return Math_Snap(std::sin(x)); }
double Tan(double x) { return Math_Snap(std::tan(x)); }
// Unlike Sin and Tan, this narrows both the argument and the cosine to float before snapping, so
// results carry single precision only. Removing the casts would change the values scripts see.
double Cos(double x) { return Math_Snap(double(float(std::cos(double(float(x)))))); }
double ArcTan(double x) { return Math_Snap(std::atan(x)); }
double DSin(double x) { return Math_Snap(std::sin(DegToRad(x))); }
double DCos(double x) { return Math_Snap(std::cos(DegToRad(x))); }
double DTan(double x) { return Math_Snap(std::tan(DegToRad(x))); }
// Converts to degrees before snapping, so the snap acts on the degree value, not on the radians.
double DArcTan(double x) { return Math_Snap(RadToDeg(std::atan(x))); }

// Rounds in the current rounding mode (nearest, halves to even) through a
// 64-bit integer, so values beyond its range give its minimum.
double Round(double x)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(x);
    // The test is written as a negated range so that NaN, which fails both comparisons, takes this
    // exit too. The lower bound is included and the upper excluded because -2^63 fits an int64 and
    // 2^63 does not; converting a value outside the range would be undefined behaviour.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return double(INT64_MIN);
    // The trip through an integer also drops the sign of a negative zero: -0.3 rounds to -0.0 and
    // comes out as 0.0.
    return double(int64_t(r));
}

void F_Sqrt(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!MathNeedArgs(argc, 1)) return;
    const double x = GetArgReal(args, 0);
    // NaN needs its own test because NaN < 0 is false and would slip past the check for negatives
    // below.
    if (std::isnan(x)) {
        RaiseRuntimeError("Cannot apply sqrt to NaN");
        return;
    }
    if (x < 0) {
        RaiseRuntimeError("Cannot apply sqrt to negative number.");
        return;
    }
    SetReal(result, std::sqrt(x));
}

// ---- inverse sine and cosine: the domain rule -------------------------------
template <double (*Inverse)(double), bool kDegrees, bool kFloatArgument>
void InverseTrig(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args, const char* error)
{
    if (!MathNeedArgs(argc, 1)) return;
    // Of the four users only arcsin reads its argument in single precision; the other three keep
    // the full double.
    double x = kFloatArgument ? double(GetArgFloat(args, 0)) : GetArgReal(args, 0);
    // The value is passed by address and may be adjusted, so Inverse must be given x as this call
    // leaves it, not the raw argument.
    if (!Math_ClampUnitDomain(&x)) {
        RaiseRuntimeError("%s", error);
        return;
    }
    const double r = Inverse(x);
    // Snapping comes last, after any conversion to degrees: for an input of 1, Asin gives about
    // 1.5708, which becomes 90 when kDegrees is set and is then snapped.
    SetReal(result, Math_Snap(kDegrees ? RadToDeg(r) : r));
}

double Asin(double x) { return std::asin(x); }
double Acos(double x) { return std::acos(x); }

void F_ArcSin(RValue& r, CInstance* s, CInstance* o, int32_t argc, RValue* args)
{
    InverseTrig<Asin, false, true>(r, s, o, argc, args, "Error in function arcsin().");
}
void F_ArcCos(RValue& r, CInstance* s, CInstance* o, int32_t argc, RValue* args)
{
    InverseTrig<Acos, false, false>(r, s, o, argc, args, "Error in function arccos().");
}
void F_DArcSin(RValue& r, CInstance* s, CInstance* o, int32_t argc, RValue* args)
{
    // The degree variants share the message text of the radian ones; only the template flags
    // differ.
    InverseTrig<Asin, true, false>(r, s, o, argc, args, "Error in function arcsin().");
}
void F_DArcCos(RValue& r, CInstance* s, CInstance* o, int32_t argc, RValue* args)
{
    InverseTrig<Acos, true, false>(r, s, o, argc, args, "Error in function arccos().");
}

// ---- two and more reals -----------------------------------------------------
template <double (*Op)(double, double)>
void RealFunction2(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!MathNeedArgs(argc, 2)) return;
    SetReal(result, Op(GetArgReal(args, 0), GetArgReal(args, 1)));
}

double Power(double a, double b) { return std::pow(a, b); }
// The base comes first: logn(2, 8) is ln 8 / ln 2 = 3. A base of 1 makes the divisor zero, which
// gives an infinity or NaN instead of an error.
double LogN(double n, double x) { return std::log(x) / std::log(n); }
// Takes y before x, as std::atan2 does, and uses the signs of both to find the quadrant: y = 1, x
// = 0 gives a quarter turn.
double ArcTan2(double y, double x) { return Math_Snap(std::atan2(y, x)); }
double DArcTan2(double y, double x) { return Math_Snap(RadToDeg(std::atan2(y, x))); }

void F_Clamp(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!MathNeedArgs(argc, 3)) return;
    const double v = GetArgReal(args, 0);
    const double lo = GetArgReal(args, 1);
    const double hi = GetArgReal(args, 2);
    // The upper bound is applied last, so it wins when the bounds are crossed: v = 5, lo = 10, hi
    // = 3 gives max 10, then min 3.
    SetReal(result, std::min(hi, std::max(v, lo)));
}

void F_Lerp(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!MathNeedArgs(argc, 3)) return;
    const double a = GetArgReal(args, 0);
    const double b = GetArgReal(args, 1);
    // The amount is not limited to 0..1, so values outside it extrapolate: a = 10, b = 20 and 1.5
    // give 10 + 10 * 1.5 = 25.
    SetReal(result, a + (b - a) * GetArgReal(args, 2));
}

void F_DotProduct(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!MathNeedArgs(argc, 4)) return;
    const double x1 = GetArgReal(args, 0), y1 = GetArgReal(args, 1);
    const double x2 = GetArgReal(args, 2), y2 = GetArgReal(args, 3);
    // The first vector is passed whole before the second: (1, 2) and (3, 4) arrive as 1, 2, 3, 4
    // and give 3 + 8 = 11.
    SetReal(result, x1 * x2 + y1 * y2);
}

void F_DotProduct3D(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!MathNeedArgs(argc, 6)) return;
    const double x1 = GetArgReal(args, 0), y1 = GetArgReal(args, 1), z1 = GetArgReal(args, 2);
    const double x2 = GetArgReal(args, 3), y2 = GetArgReal(args, 4), z2 = GetArgReal(args, 5);
    SetReal(result, x1 * x2 + y1 * y2 + z1 * z2);
}

// ---- single-precision geometry ---------------------------------------------
template <float (*Op)(float, float)>
void FloatFunction2(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!MathNeedArgs(argc, 2)) return;
    // Inputs and result pass through float and are widened only when stored. Whole numbers above
    // 16777216 may not survive: 16777217 has no float of its own.
    SetReal(result, Op(GetArgFloat(args, 0), GetArgFloat(args, 1)));
}

// The four-argument form; the parameter type accepts only float functions, so a double version of
// an operation cannot be plugged in by mistake.
template <float (*Op)(float, float, float, float)>
void FloatFunction4(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!MathNeedArgs(argc, 4)) return;
    SetReal(result, Op(GetArgFloat(args, 0), GetArgFloat(args, 1), GetArgFloat(args, 2), GetArgFloat(args, 3)));
}

template <float (*Op)(float, float, float, float, float, float)>
void FloatFunction6(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!MathNeedArgs(argc, 6)) return;
    SetReal(result, Op(GetArgFloat(args, 0), GetArgFloat(args, 1), GetArgFloat(args, 2), GetArgFloat(args, 3),
                       GetArgFloat(args, 4), GetArgFloat(args, 5)));
}

// ---- aggregates ---------------------------------------------------------------
// The earliest argument whose real value beats every other one; its value is
// copied whole, so an int64 stays an int64.
template <bool kLargest>
void Extreme(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // The first argument is read unconditionally below, so an empty call has to leave here, with
    // 0.
    if (argc <= 0) {
        SetReal(result, 0);
        return;
    }
    int32_t best = 0;
    double bestValue = GetArgReal(args, 0);
    for (int32_t i = 1; i < argc; ++i) {
        const double v = GetArgReal(args, i);
        // The strict comparison keeps the earliest of equal values: the largest of 3, 7, 7 is the
        // one at index 1. A NaN in first place is never beaten, and a later NaN never wins.
        if (kLargest ? v > bestValue : v < bestValue) {
            best = i;
            bestValue = v;
        }
    }
    CopyValue(&result, &args[best]);
}

void F_Mean(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc <= 0) {
        SetReal(result, 0);
        return;
    }
    double sum = 0;
    for (int32_t i = 0; i < argc; ++i) sum += GetArgReal(args, i);
    // The sum is a double, so the division is not an integer one: 1 and 2 give 1.5.
    SetReal(result, sum / argc);
}

void F_Median(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc <= 0) {
        SetReal(result, 0);
        return;
    }
    // The values are gathered into a scratch array, so Math_Median works on plain doubles and the
    // caller's arguments stay as they are. The size cast relies on the check above having ruled
    // out negative counts.
    std::vector<double> values(static_cast<size_t>(argc));
    for (int32_t i = 0; i < argc; ++i) values[size_t(i)] = GetArgReal(args, i);
    SetReal(result, Math_Median(values.data(), argc));
}

// ---- random -------------------------------------------------------------------
void F_Choose(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc <= 0) {
        SetReal(result, 0);
        return;
    }
    int32_t pick = Random_Int(argc);
    // Keeps the index inside args even if the draw reaches argc itself.
    if (pick > argc - 1) pick = argc - 1;
    // Copies the argument without reading it as a number, so strings and other kinds can be chosen
    // too.
    CopyValue(&result, &args[pick]);
}

void F_Random(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!MathNeedArgs(argc, 1)) return;
    // One unit draw is scaled by the argument, so a negative argument gives negative results: a
    // draw of 0.25 with -8 gives -2.
    SetReal(result, Random_Real(1.0) * GetArgReal(args, 0));
}

void F_RandomRange(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!MathNeedArgs(argc, 2)) return;
    const double a = GetArgReal(args, 0);
    const double b = GetArgReal(args, 1);
    // The bounds may come in either order: for 10 and 4, a draw of 0.5 gives 0.5 * 6 + 4 = 7.
    SetReal(result, Random_Real(1.0) * std::fabs(b - a) + std::min(a, b));
}

void F_IRandom(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!MathNeedArgs(argc, 1)) return;
    // The bound is read as a 64-bit integer but the result is stored as a real, which holds whole
    // numbers exactly only up to 2^53.
    SetReal(result, double(Random_IRandom(GetArgInt64(args, 0))));
}

void F_IRandomRange(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!MathNeedArgs(argc, 2)) return;
    const int64_t a = GetArgInt64(args, 0);
    const int64_t b = GetArgInt64(args, 1);
    SetReal(result, double(Random_IRandomRange(a, b)));
}

void F_RandomSetSeed(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!MathNeedArgs(argc, 1)) return;
    // The seed is read as an unsigned 32-bit value; draws made by any of the random handlers after
    // this follow from it.
    Random_SetSeed(GetArgUInt32(args, 0));
    SetReal(result, 0);
}

void F_RandomGetSeed(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    // Reads no argument, so no count check is needed.
    SetReal(result, double(Random_GetSeed()));
}

void F_Randomize(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, double(Random_Randomize()));
}

// ---- epsilon ------------------------------------------------------------------
void F_MathGetEpsilon(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, MathEpsilon); }

// Stores nothing in result, unlike the other setters here such as random_set_seed, which stores 0.
void F_MathSetEpsilon(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!MathNeedArgs(argc, 1)) return;
    // Goes through Math_SetEpsilon instead of assigning MathEpsilon, so whatever that function
    // does with the value applies to script calls too.
    Math_SetEpsilon(GetArgReal(args, 0));
}

struct MathBuiltin {
    const char* name;
    BuiltinFunctionHandler handler;
    // The count given to the registry; -1 marks the handlers that take any number of arguments. It
    // is separate from the number each handler checks for itself, so a change to one must be made
    // in the other.
    int32_t argumentCount;
};

// Registration order gives the function indices: keep it.
const MathBuiltin kMathBuiltins[] = {
    {"abs", RealFunction<Abs>, 1},
    {"sign", RealFunction<Sign>, 1},
    {"round", RealFunction<Round>, 1},
    {"floor", RealFunction<Floor>, 1},
    {"ceil", RealFunction<Ceil>, 1},
    {"frac", RealFunction<Frac>, 1},
    {"sqr", RealFunction<Sqr>, 1},
    {"sqrt", F_Sqrt, 1},
    {"power", RealFunction2<Power>, 2},
    {"exp", RealFunction<Exp>, 1},
    {"ln", RealFunction<Ln>, 1},
    {"log10", RealFunction<Log10>, 1},
    {"log2", RealFunction<Log2>, 1},
    {"logn", RealFunction2<LogN>, 2},
    {"sin", RealFunction<Sin>, 1},
    {"cos", RealFunction<Cos>, 1},
    {"tan", RealFunction<Tan>, 1},
    {"arcsin", F_ArcSin, 1},
    {"arccos", F_ArcCos, 1},
    {"arctan", RealFunction<ArcTan>, 1},
    {"arctan2", RealFunction2<ArcTan2>, 2},
    {"dsin", RealFunction<DSin>, 1},
    {"dcos", RealFunction<DCos>, 1},
    {"dtan", RealFunction<DTan>, 1},
    {"darcsin", F_DArcSin, 1},
    {"darccos", F_DArcCos, 1},
    {"darctan", RealFunction<DArcTan>, 1},
    {"darctan2", RealFunction2<DArcTan2>, 2},
    {"degtorad", RealFunction<DegToRad>, 1},
    {"radtodeg", RealFunction<RadToDeg>, 1},
    {"clamp", F_Clamp, 3},
    {"lerp", F_Lerp, 3},
    {"min", Extreme<false>, -1},
    {"max", Extreme<true>, -1},
    {"mean", F_Mean, -1},
    {"median", F_Median, -1},
    {"choose", F_Choose, -1},
    {"dot_product", F_DotProduct, 4},
    {"dot_product_3d", F_DotProduct3D, 6},
    {"dot_product_normalised", FloatFunction4<DotProductNormalised>, 4},
    {"dot_product_normalized", FloatFunction4<DotProductNormalised>, 4},
    {"dot_product_3d_normalised", FloatFunction6<DotProduct3DNormalised>, 6},
    {"dot_product_3d_normalized", FloatFunction6<DotProduct3DNormalised>, 6},
    {"lengthdir_x", FloatFunction2<LengthDirX>, 2},
    {"lengthdir_y", FloatFunction2<LengthDirY>, 2},
    {"point_distance", FloatFunction4<PointDistance>, 4},
    {"point_distance_3d", FloatFunction6<PointDistance3D>, 6},
    {"point_direction", FloatFunction4<PointDirection>, 4},
    // Registered with 1 although it reads two: calls are not checked against it.
    {"angle_difference", FloatFunction2<AngleDifference>, 1},
    {"random", F_Random, 1},
    {"random_range", F_RandomRange, 2},
    {"irandom", F_IRandom, 1},
    {"irandom_range", F_IRandomRange, 2},
    {"random_set_seed", F_RandomSetSeed, 1},
    {"random_get_seed", F_RandomGetSeed, 0},
    {"randomize", F_Randomize, 0},
    {"randomise", F_Randomize, 0},
    {"math_get_epsilon", F_MathGetEpsilon, 0},
    {"math_set_epsilon", F_MathSetEpsilon, 1},
};

}  // namespace

// The type built-ins are registered after the whole table, so a row added to the table shifts
// their indices as well.
void InitMathFunctions()
{
    for (const MathBuiltin& b : kMathBuiltins) RegisterBuiltinFunction(b.name, b.handler, b.argumentCount, 0);
    InitTypeFunctions();
}
