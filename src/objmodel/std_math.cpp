// The Math object. Each function converts its arguments with JS_ToNumber
// (TypeError "NoMessage" when a value has no number form) and computes over
// reals; the one-argument functions share one template over the library
// function.
#include "objmodel/std_math.h"

#include <bit>
#include <cmath>
#include <limits>

#include "core/random.h"
#include "core/global_object.h"
#include "objmodel/exceptions.h"
#include "objmodel/primitive_conversions.h"
#include "objmodel/standard_setup.h"

namespace {

// Publishes a Math object whose functions take script values, turn them into doubles and store one
// real in result. Templates supply the argument handling, and a table binds each script name to an
// instantiation or function that InitMathObject then registers. A failed conversion ends the call
// with an exception raised and result not written. Rounding and powers have their own rules below,
// because the library functions differ from them in edge cases.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The bit cast fixes the exact NaN pattern, which a NaN born of arithmetic need not share.
const double kNaN = std::bit_cast<double>(kUndefinedNaNBits);

// false when the conversion raised (TypeError) or a script exception is
// unwinding; the caller returns at once.
bool ToReal(const RValue& value, double* out)
{
    // out is written only on success. A conversion that already raised gets no second error on
    // top.
    RValue number;
    const int code = JS_ToNumber(&number, value, false);
    if (code == kConvertException) return false;
    if (code != kConvertOk) {
        ThrowTypeError("NoMessage");
        return false;
    }
    *out = StdNumberOf(number);
    return true;
}

// The 32-bit truncation of y decides "integer" and "odd": exponents outside
// the int32 range are never integers.
bool Int32Truncation(double y, int32_t* out)
{
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected as
    // well; casting such a value to int32 would be undefined.
    if (!(y >= -2147483648.0 && y < 2147483648.0)) return false;
    *out = static_cast<int32_t>(y);
    return true;
}

// 3.0 truncates to 3 and compares equal; 2.5 truncates to 2 and does not.
bool IsInteger(double y)
{
    int32_t t = 0;
    return Int32Truncation(y, &t) && static_cast<double>(t) == y;
}

// The low bit also works for negative values: -3 & 1 is 1.
bool IsOddInteger(double y)
{
    int32_t t = 0;
    return IsInteger(y) && Int32Truncation(y, &t) && (t & 1) != 0;
}

// The std:: names are overload sets; these wrappers give the templates one plain double function
// each.
double StdAbs(double x) { return std::fabs(x); }
double StdAcos(double x) { return std::acos(x); }
double StdAsin(double x) { return std::asin(x); }
double StdAtan(double x) { return std::atan(x); }
double StdCeil(double x) { return std::ceil(x); }
double StdCos(double x) { return std::cos(x); }
double StdExp(double x) { return std::exp(x); }
double StdFloor(double x) { return std::floor(x); }
double StdLog(double x) { return std::log(x); }
double StdSin(double x) { return std::sin(x); }
double StdSqrt(double x) { return std::sqrt(x); }
double StdTan(double x) { return std::tan(x); }

// F is a template argument, so each instantiation is a separate function with the native signature
// and can stand in the table. Arguments after the first are ignored.
template <double (*F)(double)>
void UnaryMath(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    if (argc < 1) {
        StdSetReal(result, kNaN);
        return;
    }
    double x = 0;
    if (!ToReal(StdArg(argc, args, 0), &x)) return;
    StdSetReal(result, F(x));
}

double Atan2(double y, double x) { return std::atan2(y, x); }

// F(a, b) of the first two arguments, NaN with fewer. The arguments convert
// in the order given: pow converts its exponent first.
template <double (*F)(double, double), bool SecondFirst>
void BinaryMath(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    if (argc < 2) {
        StdSetReal(result, kNaN);
        return;
    }
    double a = 0;
    double b = 0;
    const RValue& first = StdArg(argc, args, 0);
    const RValue& second = StdArg(argc, args, 1);
    // Short-circuiting stops at the first failed conversion. For pow(2, 10) the 10 is converted
    // into b, then the 2 into a, and F still receives (2, 10).
    if (SecondFirst ? !ToReal(second, &b) || !ToReal(first, &a) : !ToReal(first, &a) || !ToReal(second, &b)) return;
    StdSetReal(result, F(a, b));
}

// Keeps the first value met that is NaN or beats the current one.
template <bool Greater>
void Extreme(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    double current = Greater ? -kInfinity : kInfinity;
    for (int32_t i = 0; i < argc; ++i) {
        double candidate = 0;
        if (!ToReal(StdArg(argc, args, i), &candidate)) return;
        // NaN sticks, because no number compares greater or less than it: max(1, NaN, 5) goes 1,
        // NaN, NaN. The loop still runs on, so a later argument can raise. With no arguments the
        // starting infinity is the result.
        if (std::isnan(candidate) || (Greater ? candidate > current : candidate < current)) current = candidate;
    }
    StdSetReal(result, current);
}


void MathRandom(QvObjectBase*, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    StdSetReal(result, Random_Real(32767.0));
}

struct MathFunction {
    const char* name;
    ObjectNativeFunction function;
};

const MathFunction kMathFunctions[] = {
    {"abs", UnaryMath<StdAbs>},
    {"acos", UnaryMath<StdAcos>},
    {"asin", UnaryMath<StdAsin>},
    {"atan", UnaryMath<StdAtan>},
    {"atan2", BinaryMath<Atan2, false>},
    {"ceil", UnaryMath<StdCeil>},
    {"cos", UnaryMath<StdCos>},
    {"exp", UnaryMath<StdExp>},
    {"floor", UnaryMath<StdFloor>},
    {"log", UnaryMath<StdLog>},
    {"max", Extreme<true>},
    {"min", Extreme<false>},
    {"pow", BinaryMath<MathPow, true>},
    {"random", MathRandom},
    {"round", UnaryMath<MathRoundHalfEven>},
    {"sin", UnaryMath<StdSin>},
    {"sqrt", UnaryMath<StdSqrt>},
    {"tan", UnaryMath<StdTan>},
};

}  // namespace

double MathRoundHalfEven(double x)
{
    if (!std::isfinite(x) || x == 0) return 0;
    const double r = std::nearbyint(x);  // the default rounding mode: ties to even
    // Tested after rounding, since rounding can leave the range: 2147483647.5 becomes 2147483648
    // and gives 0, while 2147483647.4 is kept.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return 0;
    // Passing through int32 also drops the sign of a negative zero, so -0.5 gives 0.
    return static_cast<double>(static_cast<int32_t>(r));
}

double MathPow(double x, double y)
{
    // The order of these three tests matters: a NaN exponent wins even over base 1, and a zero
    // exponent wins over a NaN base.
    if (std::isnan(y)) return kNaN;
    if (y == 0) return 1;
    if (std::isnan(x)) return kNaN;
    if (std::isinf(y)) {
        const double m = std::fabs(x);
        if (m > 1) return y > 0 ? kInfinity : 0.0;
        if (m < 1) return y > 0 ? 0.0 : kInfinity;
        // Base 1 or -1 with an infinite exponent is NaN here, where the library pow returns 1.
        return kNaN;
    }
    if (std::isinf(x)) {
        if (x < 0) {
            // An odd power keeps the sign: exponent 3 gives negative infinity, 2 positive
            // infinity, -3 negative zero.
            if (y > 0) return IsOddInteger(y) ? -kInfinity : kInfinity;
            return IsOddInteger(y) ? -0.0 : 0.0;
        }
        return y > 0 ? kInfinity : 0.0;
    }
    if (x == 0) {
        // -0.0 == 0 holds, so only the sign bit tells the two zeros apart.
        if (std::signbit(x)) {
            if (y < 0) return IsOddInteger(y) ? -kInfinity : kInfinity;
            return IsOddInteger(y) ? -0.0 : 0.0;
        }
        return y > 0 ? 0.0 : kInfinity;
    }
    // Both operands are finite and nonzero by now. A negative base needs an integer exponent:
    // (-2)^3 is -8, (-2)^0.5 is NaN.
    if (std::signbit(x) && !IsInteger(y)) return kNaN;
    return std::pow(x, y);
}

void InitMathObject()
{
    QvObjectBase* math = NewStandardPrototype("Math");
    math->AddRealMember("E", 2.718281828459045, 0);
    math->AddRealMember("LN10", 2.302585092994046, 0);
    math->AddRealMember("LN2", 0.6931471805599453, 0);
    math->AddRealMember("LOG2E", 1.4426950408889634, 0);
    math->AddRealMember("LOG10E", 0.4342944819032518, 0);
    math->AddRealMember("PI", 3.141592653589793, 0);
    math->AddRealMember("SQRT1_2", 0.7071067811865476, 0);
    math->AddRealMember("SQRT2", 1.4142135623730951, 0);
    for (const MathFunction& f : kMathFunctions) AddStandardMethod(math, f.name, f.function, 0, 0);
    if (GlobalObject != nullptr) GlobalObject->AddObjectMember("Math", math, 0);
}
