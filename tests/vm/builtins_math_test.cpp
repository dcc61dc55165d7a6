// Math and random built-ins, called through their registered handlers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/random.h"
#include "core/value.h"
#include "vm/builtin_registry.h"
#include "vm/builtins_math.h"
#include "vm/math_ops.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "support/value_builders.h"
#include "support/raised_message.h"
#include "support/builtin_call_support.h"

namespace {

using testvals::Real;
using testvals::Int64;

// Checks the math and random built-ins by name through the registry, so lookup, argument reading
// and error text are tested along with the arithmetic. SetUp rebuilds the registry and fixes the
// epsilon and the random seed. Call runs a handler, CallReal wraps it for plain numbers, and
// Raised turns an error into its message for comparison. The epsilon, generator and error flags
// are globals that tests change, so each test relies on SetUp and TearDown to restore them.
class MathBuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearBuiltinFunctions();
        InitMathFunctions();
        MathEpsilon = 0.00001;
        Random_SetSeed(0);
    }
    void TearDown() override
    {
        // ErrorsSuppressed matters most here: left true, it would make a later test's expected
        // error return quietly instead of raising.
        ClearBuiltinFunctions();
        MathEpsilon = 0.00001;
        RunningBuiltinName = nullptr;
        ErrorsSuppressed = false;
        SuppressedErrorRaised = false;
    }

    // Scans the registry in order and returns the first exact match, or nullptr for an unknown
    // name.
    static const BuiltinFunction* Record(const char* name)
    {
        for (int32_t i = 0; i < BuiltinFunctionCount(); ++i) {
            if (std::strcmp(BuiltinFunctionAt(i)->name, name) == 0) return BuiltinFunctionAt(i);
        }
        return nullptr;
    }

    // Calls the built-in as the interpreter does: result preset to undefined,
    // the running name set for the getters' messages.
    static RValue Call(const char* name, std::vector<RValue> args)
    {
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        testsupport::CallBuiltin(name, result, args);
        return result;
    }

    // Builds real arguments and expects a real back. The kind check is non-fatal, so after a
    // mismatch r.real is still returned and the caller's comparison may fail as well.
    static double CallReal(const char* name, std::initializer_list<double> args)
    {
        std::vector<RValue> values;
        for (double a : args) values.push_back(Real(a));
        const RValue r = Call(name, values);
        EXPECT_EQ(r.Kind(), uint32_t(VALUE_REAL)) << name;
        return r.real;
    }

    // The release is reached only when the call returns instead of raising, so a result that was
    // not expected does not keep its reference.
    static std::string Raised(const char* name, std::vector<RValue> args)
    {
        return testsupport::RaisedMessage([&] {
            RValue r = Call(name, std::move(args));
            ReleaseValue(&r);
        });
    }
};

// Pi rounded to single precision, about 8.7e-8 above M_PI. Its sine is therefore about -8.7e-8,
// not zero, until it is snapped.
constexpr double kSinglePi = 3.1415927410125732;

TEST_F(MathBuiltinsTest, RegisteredNamesAndCounts)
{
    const struct {
        const char* name;
        int32_t count;
    } cases[] = {
        {"abs", 1}, {"power", 2}, {"clamp", 3}, {"min", -1}, {"max", -1}, {"median", -1}, {"choose", -1},
        {"dot_product_3d_normalized", 6}, {"angle_difference", 1}, {"random_get_seed", 0}, {"randomise", 0},
        {"math_set_epsilon", 1}, {"is_real", 1}, {"method", 2},
    };
    for (const auto& c : cases) {
        const BuiltinFunction* r = Record(c.name);
        // Must be an ASSERT, since the next line dereferences the record.
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(r->argumentCount, c.count) << c.name;
    }
    EXPECT_EQ(Record("randomize")->handler, Record("randomise")->handler);
}

TEST_F(MathBuiltinsTest, PlainArithmeticAndRounding)
{
    // Aggregate initialization gives each list's backing array the lifetime of cases, so args stay
    // valid through the loop. Rows worth knowing: round sends halves to the even neighbour (2.5 to
    // 2, 3.5 to 4), frac keeps the sign, logn takes the base first, and median of an even count
    // takes the upper middle value, so 1, 2, 3, 4 gives 3 and not 2.5.
    const struct {
        const char* name;
        std::initializer_list<double> args;
        double expected;
    } cases[] = {
        {"abs", {-3.5}, 3.5},          {"sign", {-0.1}, -1},      {"sign", {0}, 0},
        {"sign", {NAN}, -1},           {"round", {2.5}, 2},       {"round", {3.5}, 4},
        {"round", {-2.5}, -2},         {"round", {-2.6}, -3},     {"floor", {-1.5}, -2},
        {"ceil", {1.2}, 2},            {"frac", {-2.75}, -0.75},  {"frac", {3.25}, 0.25},
        {"sqr", {-3}, 9},              {"sqrt", {16}, 4},         {"power", {2, 10}, 1024},
        {"exp", {0}, 1},               {"ln", {1}, 0},            {"log10", {1000}, 3},
        {"log2", {8}, 3},              {"logn", {2, 8}, 3},       {"degtorad", {180}, M_PI},
        {"radtodeg", {M_PI}, 180},     {"clamp", {5, 0, 3}, 3},   {"clamp", {-5, 0, 3}, 0},
        {"lerp", {10, 20, 0.25}, 12.5}, {"dot_product", {1, 2, 3, 4}, 11},
        {"dot_product_3d", {1, 2, 3, 4, 5, 6}, 32}, {"mean", {1, 2, 6}, 3}, {"mean", {}, 0},
        {"median", {1, 2, 3, 4}, 3},   {"median", {5, 1, 3}, 3},  {"median", {}, 0},
        {"min", {}, 0},                {"max", {3, 9, 4}, 9},     {"min", {3, -9, 4}, -9},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(CallReal(c.name, c.args), c.expected) << c.name;
    // Round to a 64-bit integer: out of its range gives its minimum, never UB.
    EXPECT_EQ(CallReal("round", {1e300}), double(INT64_MIN));
    // The minimum is -2^63, a power of two that a double holds exactly, so exact equality works
    // here.
    EXPECT_EQ(CallReal("round", {NAN}), double(INT64_MIN));
}

TEST_F(MathBuiltinsTest, TrigonometryIsSnappedToTheEpsilon)
{
    EXPECT_EQ(CallReal("sin", {kSinglePi}), 0.0);
    EXPECT_EQ(CallReal("sin", {M_PI}), 0.0);
    // 0.000001 lies below the default epsilon of 0.00001, so the result is exactly 0. The same
    // input is used again below with a smaller epsilon.
    EXPECT_EQ(CallReal("sin", {0.000001}), 0.0);
    EXPECT_EQ(CallReal("cos", {0}), 1.0);
    EXPECT_EQ(CallReal("cos", {M_PI / 2}), 0.0);
    EXPECT_EQ(CallReal("dcos", {90}), 0.0);
    EXPECT_EQ(CallReal("dsin", {180}), 0.0);
    EXPECT_DOUBLE_EQ(CallReal("darctan2", {1, 1}), 45);
    EXPECT_DOUBLE_EQ(CallReal("darcsin", {1}), 90);
    EXPECT_DOUBLE_EQ(CallReal("darccos", {-1}), 180);
    EXPECT_EQ(CallReal("arctan2", {0.000001, 1}), 0.0);
    // cos goes through single precision on both sides.
    EXPECT_EQ(CallReal("cos", {1.0}), double(float(std::cos(double(1.0f)))));

    // Zero reads back as 1e-11. The sine of M_PI, about 1.2e-16, is still below that and snaps to
    // 0, while 0.000001 is now above it and passes through.
    Call("math_set_epsilon", {Real(0)});
    EXPECT_EQ(CallReal("math_get_epsilon", {}), 0.00000000001);
    EXPECT_EQ(CallReal("sin", {M_PI}), 0.0);
    EXPECT_DOUBLE_EQ(CallReal("sin", {0.000001}), std::sin(0.000001));
}

TEST_F(MathBuiltinsTest, EpsilonAcceptsOnlyZeroToOne)
{
    // A refused value leaves the epsilon from SetUp in place. 1.0 itself is refused, so the upper
    // end is exclusive.
    for (double refused : {1.0, -0.5, 2.0, double(NAN)}) {
        Call("math_set_epsilon", {Real(refused)});
        EXPECT_EQ(MathEpsilon, 0.00001) << refused;
    }
    Call("math_set_epsilon", {Real(0.001)});
    EXPECT_EQ(MathEpsilon, 0.001);
}

TEST_F(MathBuiltinsTest, InverseTrigDomainRule)
{
    // An input 0.000001 outside -1 to 1 is treated as the nearest end, giving arccos(1) = 0. One
    // that is 0.1 outside raises.
    EXPECT_EQ(CallReal("arccos", {1.000001}), 0.0);
    EXPECT_DOUBLE_EQ(CallReal("arcsin", {-1.000001}), -M_PI / 2);
    EXPECT_EQ(Raised("arccos", {Real(1.1)}), "Error in function arccos().");
    // The degree variants raise under the radian function's name, so the text says arccos, not
    // darccos.
    EXPECT_EQ(Raised("darccos", {Real(-1.1)}), "Error in function arccos().");
    EXPECT_EQ(Raised("arcsin", {Real(2)}), "Error in function arcsin().");
    EXPECT_EQ(Raised("darcsin", {Real(NAN)}), "Error in function arcsin().");
    EXPECT_EQ(Raised("sqrt", {Real(-1)}), "Cannot apply sqrt to negative number.");
    EXPECT_EQ(Raised("sqrt", {Real(NAN)}), "Cannot apply sqrt to NaN");
}

TEST_F(MathBuiltinsTest, SinglePrecisionGeometry)
{
    EXPECT_EQ(CallReal("lengthdir_x", {10, 90}), 0.0);
    // One single-precision step (2^-23) below 1.5. The exact comparison pins that rounding, and a
    // computation purely in double would not match it.
    EXPECT_EQ(CallReal("lengthdir_x", {3, 60}), 1.4999998807907104);
    // Y grows downward, so 90 degrees points up and gives a negative y. point_direction agrees: a
    // target at y = 5 lies at 270.
    EXPECT_EQ(CallReal("lengthdir_y", {10, 90}), -10.0);
    EXPECT_EQ(CallReal("lengthdir_y", {10, 0}), 0.0);
    EXPECT_EQ(CallReal("point_direction", {0, 0, 0, 5}), 270);
    EXPECT_EQ(CallReal("point_direction", {0, 0, 0, -5}), 90);
    EXPECT_EQ(CallReal("point_direction", {0, 0, -1, 0}), 180);
    EXPECT_EQ(CallReal("point_direction", {0, 0, 0, 0}), 0);
    EXPECT_EQ(CallReal("point_direction", {0, 0, 1, 0}), 0);
    EXPECT_EQ(CallReal("point_distance", {0, 0, 3, 4}), 5);
    EXPECT_EQ(CallReal("point_distance_3d", {0, 0, 0, 2, 3, 6}), 7);
    // 10 - 350 = -340, which wraps by 360 to 20. A difference of exactly 180 comes back as -180.
    EXPECT_EQ(CallReal("angle_difference", {10, 350}), 20);
    EXPECT_EQ(CallReal("angle_difference", {350, 10}), -20);
    EXPECT_EQ(CallReal("angle_difference", {180, 0}), -180);
    EXPECT_EQ(CallReal("dot_product_normalised", {2, 0, 0, 5}), 0);
    EXPECT_EQ(CallReal("dot_product_normalized", {2, 0, 3, 0}), 1);
    EXPECT_EQ(CallReal("dot_product_3d_normalised", {0, 0, 2, 0, 0, -1}), -1);
}

TEST_F(MathBuiltinsTest, MinMaxCopyTheWinningArgumentWhole)
{
    // Uses Call, not CallReal, because the winner keeps its own kind and an int64 would fail the
    // real check.
    RValue r = Call("max", {Real(1), Int64(2)});
    EXPECT_EQ(r.Kind(), uint32_t(VALUE_INT64));
    EXPECT_EQ(r.i64, 2);
    r = Call("max", {Real(2), Int64(2)});  // ties keep the earliest
    EXPECT_EQ(r.Kind(), uint32_t(VALUE_REAL));
    r = Call("min", {Int64(2), Real(2)});
    EXPECT_EQ(r.Kind(), uint32_t(VALUE_INT64));

    RValue text{};
    text.kind = VALUE_UNDEFINED;
    CreateStringValue(&text, "7");
    r = Call("max", {Real(1), text});  // digit text converts for the comparison
    ASSERT_EQ(r.Kind(), uint32_t(VALUE_STRING));
    EXPECT_STREQ(r.str->text, "7");
    // One reference belongs to text and one to the result, so both are released below.
    EXPECT_EQ(text.str->refCount, 2);
    ReleaseValue(&r);
    ReleaseValue(&text);
}

TEST_F(MathBuiltinsTest, Random_Int64FollowsTheTwoDrawRule)
{
    for (int64_t m : {int64_t(7), int64_t(-7), int64_t(1) << 40, INT64_MIN, INT64_MAX}) {
        Random_SetSeed(42);
        const uint32_t r1 = Random_Next();
        const uint32_t r2 = Random_Next();
        // The first draw fills the low 32 bits and the second, with its top bit masked off, the
        // high 31. That keeps v below 2^63, and swapping the draws would change the results.
        const uint64_t v = (uint64_t(r2 & 0x7FFFFFFF) << 32) + r1;
        // Negates in unsigned arithmetic because -INT64_MIN overflows a signed integer. Here
        // INT64_MIN gives 2^63. For m = -7 the magnitude is 7 and the results run from -6 to 0.
        const uint64_t magnitude = m < 0 ? 0 - uint64_t(m) : uint64_t(m);
        const int64_t expected = m < 0 ? -int64_t(v % magnitude) : int64_t(v % magnitude);
        // Reseeding makes Random_Int64 consume the same two draws as the expected value.
        Random_SetSeed(42);
        EXPECT_EQ(Random_Int64(m), expected) << m;
    }
    Random_SetSeed(42);
    EXPECT_EQ(Random_Int64(0), 0);  // an empty range, not a division by zero
}

TEST_F(MathBuiltinsTest, IRandomRanges)
{
    std::set<double> negatives;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(CallReal("irandom", {0}), 0);
        negatives.insert(CallReal("irandom", {-1}));
        // Bounds may come in either order, and both ends are allowed. The real-valued random and
        // random_range exclude the upper end.
        const double r = CallReal("irandom_range", {5, 3});
        EXPECT_TRUE(r >= 3 && r <= 5) << r;
        const double x = CallReal("random", {10});
        EXPECT_TRUE(x >= 0 && x < 10) << x;
        const double y = CallReal("random_range", {4, -2});
        EXPECT_TRUE(y >= -2 && y < 4) << y;
    }
    // Needs both values to turn up within the 200 rounds. The fixed seed from SetUp makes the
    // outcome repeatable.
    EXPECT_EQ(negatives, (std::set<double>{-1, 0}));

    // The ends of the 64-bit range draw without overflowing.
    const RValue big = Call("irandom", {Int64(INT64_MAX)});
    EXPECT_GE(big.real, 0);
    const RValue low = Call("irandom", {Int64(INT64_MIN)});
    EXPECT_LE(low.real, 0);
    // This range holds 2^64 values, a count that does not fit in 64 bits. The result is not
    // checked, only that the call completes.
    Call("irandom_range", {Int64(INT64_MIN), Int64(INT64_MAX)});
}

TEST_F(MathBuiltinsTest, SeedsAndChoose)
{
    EXPECT_EQ(CallReal("random_set_seed", {7}), 0);
    EXPECT_EQ(CallReal("random_get_seed", {}), 7);
    EXPECT_EQ(CallReal("random_set_seed", {-1}), 0);
    // The seed reads back as an unsigned 32-bit number, so -1 becomes 2^32 - 1.
    EXPECT_EQ(CallReal("random_get_seed", {}), 4294967295.0);

    // The chosen seed is not predictable, so the returned value is compared with what the getter
    // reports.
    const double seed = CallReal("randomize", {});
    EXPECT_EQ(CallReal("random_get_seed", {}), seed);

    std::set<double> seen;
    // The generator now runs from randomize's seed, so the draws differ between runs. With three
    // equally likely values, the chance of missing one in 200 draws is about 2e-35.
    for (int i = 0; i < 200; ++i) seen.insert(CallReal("choose", {1, 2, 3}));
    EXPECT_EQ(seen, (std::set<double>{1, 2, 3}));
    EXPECT_EQ(CallReal("choose", {}), 0);
}

// A call with fewer arguments than the handler reads must not read past them.
TEST_F(MathBuiltinsTest, ShortCallsRaiseInsteadOfReadingPastTheArguments)
{
    EXPECT_EQ(Raised("sin", {}), "sin :: takes 1 arguments");
    EXPECT_EQ(Raised("angle_difference", {Real(1)}), "angle_difference :: takes 2 arguments");
    EXPECT_EQ(Raised("point_distance_3d", {Real(1)}), "point_distance_3d :: takes 6 arguments");

    RValue text{};
    text.kind = VALUE_UNDEFINED;
    CreateStringValue(&text, "abc");
    // Unlike the digit text in the max test, "abc" has no numeric reading. Argument numbers in
    // these messages start at 1.
    EXPECT_EQ(Raised("sin", {text}), "sin argument 1 incorrect type (string) expecting a Number (QvGR)");
    EXPECT_EQ(Raised("lengthdir_x", {Real(1), text}),
              "lengthdir_x argument 2 incorrect type (string) expecting a Number (QvGF)");
    ReleaseValue(&text);

    ErrorsSuppressed = true;  // suppressed: the handler returns, result untouched
    const RValue r = Call("sin", {});
    // Undefined is the kind Call preset, which shows that the handler wrote nothing. The flag
    // checked next is what records the error.
    EXPECT_EQ(r.Kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_TRUE(SuppressedErrorRaised);
}

}  // namespace
