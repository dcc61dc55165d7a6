/*
 * Checks the Math object by looking up its functions by name and calling them through their
 * function objects; pow is also tested on the C++ function itself. The fixture finds the object
 * once in SetUp, its Call insists on a real result, and ExpectSame compares doubles so that NaN
 * and the sign of zero count. The random test sets the shared seed, and the last test installs an
 * instance lookup hook that it removes again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/random.h"
#include "core/test_instance.h"
#include "vm/instance_lookup.h"
#include "core/global_object.h"
#include "objmodel/objmodel_test_support.h"
#include "objmodel/standard_setup.h"
#include "objmodel/std_math.h"
#include "objmodel/std_test_support.h"
#include "support/value_builders.h"

using namespace omtest;

namespace {

using testvals::kInf;
using testvals::kNaN;

class MathObjectTest : public stdtest::SomeStandardObjectsTest {
protected:
    MathObjectTest() : SomeStandardObjectsTest({InitMathObject}) {}
    void SetUp() override
    {
        // googletest calls just this override, so the base set-up has to be invoked here, ahead of
        // the lookup of the global.
        SomeStandardObjectsTest::SetUp();
        const RValue* m = GlobalObject->FindMember("Math");
        math = m != nullptr && m->Kind() == VALUE_OBJECT ? m->obj : nullptr;
        // A fatal failure in SetUp keeps the test body from running, so the tests can use math
        // without checking it.
        ASSERT_NE(math, nullptr);
    }
    // Calls Math's member through its function object.
    RValue Call(const char* name, std::vector<RValue> args)
    {
        const RValue* f = math->FindMember(name);
        EXPECT_TRUE(f != nullptr && f->Kind() == VALUE_OBJECT) << name;
        // Starting from undefined means that a function which writes no result fails the kind
        // check below.
        RValue result = Undefined();
        CallFunctionObject(math, nullptr, &result, f->obj, static_cast<int32_t>(args.size()), args.data());
        // The arguments are released here after the call, so a caller hands over what it passes:
        // the string built in OneArgumentFunctions is not released again there.
        for (RValue& a : args) ReleaseValue(&a);
        EXPECT_EQ(result.Kind(), VALUE_REAL) << name;
        return result;
    }
    double Real1(const char* name, double x) { return Call(name, {Real(x)}).real; }

    QvObjectBase* math = nullptr;
};

// Same value: NaN equals NaN, +0 and -0 differ.
void ExpectSame(double expected, double actual, const std::string& what)
{
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what << " gave " << actual;
        return;
    }
    EXPECT_EQ(actual, expected) << what;
    // 0.0 == -0.0 is true in C++, so the sign bit needs a comparison of its own.
    EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << what << " sign";
}

TEST_F(MathObjectTest, RoundIsHalfEvenIntoInt32)
{
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4. The rounded value must fit an
    // int32: -2147483648.4 rounds to the lowest one and is kept, while 2147483647.6 would become
    // 2147483648, one too many, and gives 0, as do 3e9, NaN and the infinities. -0.0 turns into
    // +0, since an integer has no negative zero.
    struct Case {
        double x;
        double rounded;
    } cases[] = {
        {2.5, 2},   {3.5, 4},  {-2.5, -2}, {kNaN, 0},         {3e9, 0},          {-0.0, 0},
        {1.4999, 1}, {kInf, 0}, {-kInf, 0}, {-2147483648.4, -2147483648.0}, {2147483647.6, 0}, {0.5, 0},
    };
    for (const Case& c : cases) ExpectSame(c.rounded, Real1("round", c.x), "round " + std::to_string(c.x));
}

TEST_F(MathObjectTest, PowRules)
{
    // An exponent of 0 gives 1 even for NaN, but 1 to the power of infinity is NaN, where the C
    // library's pow gives 1. Bases -0 and -infinity keep their sign for odd exponents only: -0 to
    // the power -3 is -infinity, to the power -2 it is +infinity. A negative base with a
    // fractional exponent has no real result and gives NaN.
    struct Case {
        double x, y, result;
    } cases[] = {
        {kNaN, 0, 1},        {kNaN, -0.0, 1},     {1, kInf, kNaN},      {-8, 1.0 / 3, kNaN},
        {-2, 3, -8},         {-0.0, -3, -kInf},   {-0.0, -2, kInf},     {-0.0, 3, -0.0},
        {0.0, -1, kInf},     {0.0, 2, 0.0},       {2, kNaN, kNaN},      {kNaN, 1, kNaN},
        {2, kInf, kInf},     {2, -kInf, 0.0},     {0.5, kInf, 0.0},     {0.5, -kInf, kInf},
        {-kInf, 3, -kInf},   {-kInf, 2, kInf},    {-kInf, -3, -0.0},    {-kInf, -2, 0.0},
        {kInf, 1, kInf},     {kInf, -1, 0.0},     {2, 10, 1024},        {-2, 0.5, kNaN},
        // Beyond the 32-bit range an exponent is never an integer.
        {-1, 4294967297.0, kNaN},
    };
    for (const Case& c : cases) {
        // Each row runs twice, on the C++ function and through the script call, so the passing of
        // arguments is covered too.
        ExpectSame(c.result, MathPow(c.x, c.y), "pow " + std::to_string(c.x) + " " + std::to_string(c.y));
        ExpectSame(c.result, Call("pow", {Real(c.x), Real(c.y)}).real, "Math.pow");
    }
    // A missing exponent counts as NaN, not as 0, which would have given 1.
    EXPECT_TRUE(std::isnan(Call("pow", {Real(2)}).real));
}

TEST_F(MathObjectTest, MaxAndMin)
{
    // Without arguments the answer is the value that any number would beat or equal: -infinity for
    // max, +infinity for min.
    ExpectSame(-kInf, Call("max", {}).real, "max()");
    ExpectSame(kInf, Call("min", {}).real, "min()");
    // One NaN decides the result, whether it comes first or after other numbers.
    ExpectSame(kNaN, Call("min", {Real(1), Real(kNaN), Real(0)}).real, "min(1, NaN, 0)");
    ExpectSame(kNaN, Call("max", {Real(kNaN), Real(5)}).real, "max(NaN, 5)");
    ExpectSame(3, Call("max", {Real(1), Real(3), Real(2)}).real, "max");
    ExpectSame(-1, Call("min", {Real(1), Real(-1), Real(2)}).real, "min");
    ExpectSame(0.0, Call("max", {Real(0.0), Real(-0.0)}).real, "max(+0, -0): the first stays");
    ExpectSame(-0.0, Call("max", {Real(-0.0), Real(0.0)}).real, "max(-0, +0): the first stays");
}

TEST_F(MathObjectTest, OneArgumentFunctions)
{
    EXPECT_TRUE(std::isnan(Call("abs", {}).real));
    RValue text = Undefined();
    NewStringRecord(&text, "-3");
    EXPECT_EQ(Call("abs", {text}).real, 3);  // the string is converted first
    EXPECT_TRUE(std::isnan(Real1("sqrt", -1)));
    EXPECT_EQ(Real1("floor", -1.5), -2);
    EXPECT_EQ(Real1("ceil", -1.5), -1);
    EXPECT_DOUBLE_EQ(Real1("exp", 1), std::exp(1.0));
    EXPECT_DOUBLE_EQ(Call("atan2", {Real(1), Real(1)}).real, std::atan2(1.0, 1.0));
    EXPECT_TRUE(std::isnan(Call("atan2", {Real(1)}).real));

    // A value without a number form raises TypeError "NoMessage".
    try {
        QvObjectBase* bare = NewPlainObject();
        bare->prototype = nullptr;  // no toString or valueOf anywhere
        Call("cos", {Obj(bare)});
        FAIL() << "no error";
    } catch (const QvZSLException&) {
        RValue message;
        // The caught C++ exception is not inspected; the script error object is taken from
        // g_ScriptException, and message is read as its own member.
        GetOwnProperty(g_ScriptException.exception.obj, &message, "message");
        EXPECT_EQ(Text(message), "NoMessage");
    }
}

TEST_F(MathObjectTest, RandomDrawsFromTheGameGeneratorBelow32767)
{
    // With a fixed seed the 2000 draws are the same on each run, so the check for a draw above
    // 30000 cannot fail by chance.
    Random_SetSeed(1234);
    std::vector<double> first;
    double largest = 0;
    for (int i = 0; i < 2000; ++i) {
        const double r = Call("random", {Real(5)}).real;  // arguments are ignored
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 32767);
        largest = std::max(largest, r);
        if (i < 5) first.push_back(r);
    }
    EXPECT_GT(largest, 30000);  // not a value below 1
    // The same seed must replay the first five draws. They are made without an argument this time,
    // so passing one must not shift the sequence.
    Random_SetSeed(1234);
    for (double r : first) EXPECT_EQ(Call("random", {}).real, r);  // the seed governs it
}

TEST_F(MathObjectTest, SetUpShape)
{
    EXPECT_STREQ(math->className, "Math");
    EXPECT_EQ(math->prototype, g_ObjectPrototype);
    EXPECT_EQ(GlobalObject->FindMember("Math")->flags, 0u);
    struct Constant {
        const char* name;
        double value;
    } constants[] = {
        {"E", 2.718281828459045},       {"LN10", 2.302585092994046},    {"LN2", 0.6931471805599453},
        {"LOG2E", 1.4426950408889634},  {"LOG10E", 0.4342944819032518}, {"PI", 3.141592653589793},
        {"SQRT1_2", 0.7071067811865476}, {"SQRT2", 1.4142135623730951},
    };
    // The comparison is exact, without a tolerance, so a constant that is off in its last bit
    // fails.
    for (const Constant& c : constants) {
        const RValue* v = math->FindMember(c.name);
        ASSERT_NE(v, nullptr) << c.name;
        EXPECT_EQ(v->real, c.value) << c.name;
        EXPECT_EQ(v->flags, 0u) << c.name;
    }
    for (const char* name : {"abs", "acos", "asin", "atan", "atan2", "ceil", "cos", "exp", "floor", "log", "max",
                             "min", "pow", "random", "round", "sin", "sqrt", "tan"}) {
        const RValue* v = math->FindMember(name);
        ASSERT_TRUE(v != nullptr && v->Kind() == VALUE_OBJECT) << name;
        EXPECT_EQ(v->flags, 0u) << name;
        EXPECT_EQ(v->obj->FindMember("length")->real, 0) << name;
    }
}

}  // namespace

namespace {

// Math.abs(self) in an instance's code: the instance stands for its id.
TEST_F(MathObjectTest, InstanceArgumentStandsForItsId)
{
    // The hook supplies the id that stands for an instance, so it must be in place before the
    // calls; it is cleared afterwards to leave nothing behind for other tests.
    g_InstanceLookupServices.instanceId = TestInstance_Id;
    auto* instance = new TestInstance();
    instance->id = 100042;
    RValue self{};
    // The instance is passed as an ordinary object value; nothing in the value's kind sets it
    // apart from a script object.
    self.obj = instance;
    self.kind = VALUE_OBJECT;
    EXPECT_EQ(Call("abs", {self}).real, 100042.0);
    EXPECT_EQ(Call("max", {self, Real(5)}).real, 100042.0);
    g_InstanceLookupServices.instanceId = nullptr;
    // The test frees the instance itself: releasing the argument values in Call did not end its
    // life, as its use in two calls shows.
    instance->FreeNow(false);
}

}  // namespace
