/*
 * Calls the Function built-ins and the global number functions, mostly through members looked up
 * on live objects, and checks what reaches a native target. Recorder is that target: it copies its
 * self and arguments into two globals, so a test has to read them before the next recorded call.
 * Error cases run inside ErrorText, whose text is then searched by Mentions.
 */
#include "objmodel/std_test_support.h"

#include <cmath>

#include "objmodel/std_global.h"

using namespace stdtest;

namespace {

class FunctionTest : public StandardObjectsTest {};

// Records its self and arguments.
QvObjectBase* g_seenSelf = nullptr;
// Holds numbers only: Recorder stores the real field of an argument without looking at its kind.
std::vector<double> g_seenArgs;
void Recorder(RValue& r, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    g_seenSelf = reinterpret_cast<QvObjectBase*>(self);
    // The vector outlives a single test, so arguments of an earlier call must go before new ones
    // are added.
    g_seenArgs.clear();
    for (int32_t i = 0; i < argc; ++i) g_seenArgs.push_back(args[i].real);
    r = Real(argc);
}

TEST_F(FunctionTest, ApplyPassesArrayLikeMembersAndCallPassesListedArguments)
{
    CFunctionObject* f = omtest::NewNative(Recorder, 1);
    QvObjectBase* thisObject = NewPlainObject();
    QvObjectBase* list = NewPlainObject();
    // The list is a plain object, not an Array: a length of 2 and members named "0" and "1" are
    // enough for apply to pass 5 and 6.
    list->AddRealMember("length", 2, 7);
    list->AddRealMember("0", 5, 7);
    list->AddRealMember("1", 6, 7);
    Method(f, "apply", {Obj(thisObject), Obj(list)});
    EXPECT_EQ(g_seenSelf, thisObject);
    EXPECT_EQ(g_seenArgs, (std::vector<double>{5, 6}));
    // The first argument becomes self, so 1, 2, 3 arrive one place further down.
    Method(f, "call", {Undefined(), Real(1), Real(2), Real(3)});
    EXPECT_EQ(g_seenSelf, GlobalObject);  // undefined this is the global object
    EXPECT_EQ(g_seenArgs, (std::vector<double>{1, 2, 3}));
    EXPECT_TRUE(Mentions(ErrorText([&] { Method(f, "apply", {Undefined(), Real(3)}); }),
                         "Second argument to Function.prototype.apply is not an object"));
    // Here call runs with a plain object as its self, so there is no function to invoke.
    EXPECT_TRUE(Mentions(ErrorText([&] { Call(Get(f, "call")->obj, NewPlainObject()); }),
                         "Using Function.prototype.call on a non-callable object"));
}

TEST_F(FunctionTest, BindAdjustsLengthAndTheBoundFunctionCallsItsTarget)
{
    // Guards the mend: a bound function runs its target with the bound this
    // and keeps the bound arguments for the call paths to put first.
    CFunctionObject* f = omtest::NewNative(Recorder, 1);
    QvObjectBase* thisObject = NewPlainObject();
    RValue* bound = Method(f, "bind", {Obj(thisObject), Real(7), Real(8)});
    ASSERT_EQ(bound->Kind(), VALUE_OBJECT);
    // The target is made with 1 and two arguments are bound: length stops at 0 rather than going
    // to 1 - 2 = -1.
    EXPECT_EQ(Get(bound->obj, "length")->real, 0);
    RValue* boundArgs = Get(bound->obj, "[[BoundArgs]]");
    EXPECT_EQ(Elements(boundArgs->obj), "7,8");
    g_seenSelf = nullptr;
    // The self passed here is a fresh object, yet Recorder must see the bound one.
    Call(bound->obj, NewPlainObject(), {Real(9)});
    EXPECT_EQ(g_seenSelf, thisObject);
    EXPECT_TRUE(Mentions(ErrorText([&] { Get(bound->obj, "caller"); }), "TypeError: NoMessage"));
}

TEST_F(FunctionTest, FunctionConstructorYieldsUndefinedAndToStringNamesNatives)
{
    QvObjectBase* function = Global("Function");
    EXPECT_EQ(Call(function, nullptr)->Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Construct(function)->Kind(), VALUE_UNDEFINED);
    // A reverse search from position 0 can match only at the start, so this is a prefix test; the
    // digits after 0x are left open.
    EXPECT_EQ(Text(*Method(function, "toString")).rfind("function 0x", 0), 0u);
    EXPECT_TRUE(Mentions(ErrorText([&] { Method(g_FunctionPrototype, "toString"); }), "TypeError: NoMessage"));
    EXPECT_EQ(g_FunctionPrototype->prototype, nullptr);
}

TEST_F(FunctionTest, ParseIntCases)
{
    struct Case {
        const char* text;
        int32_t radix;
        double expected;
    };
    // Radix 0 lets the text choose: 0x means 16, so -0x1A is -26, while 08 stays decimal. Radix 1
    // and 37 lie outside 2 to 36 and give NaN. 4294967297 is 2^32 + 1 and keeps its low 32 bits,
    // 1. Leading blanks are skipped, a vertical tab is not.
    const Case cases[] = {
        {"  -0x1A", 0, -26}, {"12px", 0, 12}, {"08", 0, 8},  {"z", 36, 35},    {"10", 1, NAN},
        {"10", 37, NAN},     {"4294967297", 0, 1},           {"\v5", 0, NAN}, {"ff", 16, 255},
    };
    for (const Case& c : cases) {
        const double got = ParseIntText(c.text, c.radix);
        if (std::isnan(c.expected)) EXPECT_TRUE(std::isnan(got)) << c.text;
        else EXPECT_EQ(got, c.expected) << c.text;
    }
    RValue* viaGlobal = Call(Global("parseInt"), nullptr, {*values.Hold(Str("z")), Real(36)});
    EXPECT_EQ(viaGlobal->real, 35);
}

TEST_F(FunctionTest, ParseFloatAndNumberTests)
{
    // 1e400 is beyond the range of a double, and the expected answer is NaN, not infinity.
    EXPECT_TRUE(std::isnan(ParseFloatText("1e400")));
    EXPECT_EQ(ParseFloatText("  3.5abc"), 3.5);
    // The hex prefix is honoured; parseFloat in standard script would stop at the x and give 0.
    EXPECT_EQ(ParseFloatText("0x10"), 16);
    EXPECT_TRUE(std::isnan(Call(Global("parseFloat"), nullptr)->real));
    EXPECT_EQ(Call(Global("isNaN"), nullptr)->real, 1);
    EXPECT_EQ(Call(Global("isFinite"), nullptr)->real, 0);
    EXPECT_EQ(Call(Global("isFinite"), nullptr, {Real(2)})->real, 1);
    EXPECT_TRUE(Mentions(ErrorText([&] { Call(Global("encodeURI"), nullptr); }), "unimplemented function"));
}

}  // namespace
