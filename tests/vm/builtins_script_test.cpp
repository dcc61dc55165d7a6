// The script built-ins: existence and names by id, and running a script or
// built-in chosen at run time with the call's arguments or an array's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/array_ref.h"
#include "support/builtin_call_support.h"
#include "support/vm_harness.h"
#include "vm/arg_getters.h"
#include "vm/array_values.h"
#include "vm/builtins_script.h"
#include "vm/interpreter.h"
#include "vm/string_values.h"

namespace {

using namespace vmtest;

// What the recording built-ins saw on their last call.
struct Seen {
    int32_t argc = -1;
    std::vector<std::string> args;  // "u" undefined, "a" array, else the real
    std::vector<std::string> past;  // the positions from argc to 2, as the getters read them
};
// Shared by the tests and reset by neither SetUp nor TearDown, so it still holds the last recorded
// call when the next test starts. The nesting test clears it before each run, so that a run that
// records nothing cannot pass on an older record.
Seen s_seen;

std::string Describe(const RValue& v)
{
    switch (v.Kind()) {
    case VALUE_UNDEFINED: return "u";
    case VALUE_ARRAY: return "a";
    case VALUE_REAL: return std::to_string(static_cast<int>(v.real));
    default: return "?";
    }
}

// Returns its own argc, so a caller can check the count through the result as well as through
// s_seen. It is registered under two names with different counts, and both write the same record.
void F_Record(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    s_seen = Seen{};
    s_seen.argc = argc;
    for (int32_t i = 0; i < argc; ++i) s_seen.args.push_back(Describe(args[i]));
    // Reads on from argc up to position 2 through the getter. With argc 1 that is positions 1 and
    // 2; with argc 3 or more the loop does not run and past stays empty.
    for (int32_t i = argc; i < 3; ++i) s_seen.past.push_back(Describe(ArgValue(args, i)));
    result.kind = VALUE_REAL;
    result.real = argc;
}

// Answers with the interpreter's current count, not with the argc of its own call. Script 0 calls
// it with no arguments, yet it returns 3 when that script was run with three.
void F_ArgumentCount(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    result.kind = VALUE_REAL;
    result.real = VM_CurrentArgCount();
}

// Runs s_nested with ExecuteCode, as an event performed from a script is.
CCode* s_nested = nullptr;
void F_RunNested(RValue& result, CInstance* self, CInstance* other, int32_t, RValue*)
{
    ExecuteCode(self, other, s_nested, &result, true);
}

class ScriptBuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration order sets the ids, and the tests use them as bare numbers. A new built-in
        // has to go after these, or the script_get_name and script_execute cases change meaning.
        RegisterBuiltinFunction("t_any", F_Record, -1, 0);   // index 0
        RegisterBuiltinFunction("t_three", F_Record, 3, 0);  // index 1
        RegisterBuiltinFunction("t_count", F_ArgumentCount, 0, 0);
        RegisterBuiltinFunction("t_nested", F_RunNested, 0, 0);
        InitScriptFunctions();
        // Script 0 returns the count it runs with; script 1 records its
        // first two arguments through t_any.
        h.Script(0, "zsl_Script_counter", "call.i t_count, 0\nret.v\n");
        // The last value pushed becomes the first argument, so arg1 is pushed before arg0 and
        // t_any records them in their original order.
        h.Script(1, "zsl_Script_pair",
                 "push.v argument.arg1\npush.v argument.arg0\ncall.i t_any, 2\nret.v\n", 2);
        NewArrayValue(&array_, 5, kFive);
    }
    void TearDown() override
    {
        ReleaseValue(&array_);
        // Call hands out copies of these values and leaves the release to this loop, so a test
        // must not release what Call returns.
        for (RValue& v : held_) ReleaseValue(&v);
    }

    RValue Call(const char* name, std::vector<RValue> args)
    {
        held_.push_back(RValue{});
        // This reference lasts only until held_ grows again, so nothing between here and the
        // return may add to it.
        RValue& result = held_.back();
        result.kind = VALUE_UNDEFINED;
        testsupport::CallBuiltin(name, result, args);
        return result;
    }
    std::string Raised(const char* name, std::vector<RValue> args)
    {
        try {
            Call(name, std::move(args));
        } catch (const QvZSLException& e) {
            return ErrorText(e);
        }
        return "(none)";
    }
    std::string Text(const RValue& v) { return v.Kind() == VALUE_STRING ? v.str->text : "(not a string)"; }

    static constexpr double kFive[5] = {10, 11, 12, 13, 14};
    Harness h;
    RValue array_{};
    std::vector<RValue> held_;
};

TEST_F(ScriptBuiltinsTest, ExistenceAndNamesByIdCoverScriptsBuiltinsAndTheRest)
{
    // Ids from 100000 up mean scripts, with id minus 100000 as the script's index; smaller ids are
    // built-ins. SetUp installs scripts 0 and 1, so 100002 is the first script id that names
    // nothing.
    EXPECT_EQ(Call("script_exists", {Real(0)}).real, 1);
    EXPECT_EQ(Call("script_exists", {Real(100000)}).real, 1);
    EXPECT_EQ(Call("script_exists", {Real(100002)}).real, 0);
    // The scripts' names come back without their zsl_Script_ prefix. An id in the script range
    // with no script and an id below it with no built-in give two different placeholder texts.
    struct Case {
        double id;
        const char* name;
    } cases[] = {{100000, "counter"}, {100001, "pair"},    {100007, "<undefined>"}, {0, "t_any"},
                 {2, "t_count"},      {-1, "<unknown>"},   {99999, "<unknown>"}};
    for (const Case& c : cases) EXPECT_EQ(Text(Call("script_get_name", {Real(c.id)})), c.name) << c.id;
    EXPECT_EQ(Raised("script_get_name", {array_}), "unhandled type for JS_IsCallable 2");
}

TEST_F(ScriptBuiltinsTest, IdsThatNameNothingRaise)
{
    for (double id : {99999.0, 100002.0, 200000.0, -5.0})
        EXPECT_EQ(Raised("script_execute", {Real(id)}), "Trying to execute non-existing script.") << id;
    EXPECT_EQ(Raised("script_execute", {}), "Trying to execute non-existing script.");
    EXPECT_EQ(Raised("script_execute_ext", {Real(100002), array_}), "Trying to execute non-existing script.");
}

TEST_F(ScriptBuiltinsTest, AScriptSeesTheFurtherArgumentsAndTheCallersCountComesBack)
{
    EXPECT_EQ(VM_CurrentArgCount(), 0);
    // The id is not passed on: four arguments here make three for the script. The count has to
    // return to 0 afterwards, or code run later outside any call would see a stale 3.
    EXPECT_EQ(Call("script_execute", {Real(100000), Real(1), Real(2), Real(3)}).real, 3);
    EXPECT_EQ(VM_CurrentArgCount(), 0);
    EXPECT_EQ(Call("script_execute", {Real(100000)}).real, 0);
    EXPECT_EQ(VM_CurrentArgCount(), 0);
}

// Code run from inside a script call (an event it performs) gets the
// arguments of that call, however deep it is, and none outside any run.
TEST_F(ScriptBuiltinsTest, CodeRunFromAScriptGetsTheArgumentsOfTheRunningCall)
{
    s_nested = h.Code("push.v argument.arg1\npush.v argument.arg0\ncall.i t_any, 2\nret.v\n", 2);
    h.Script(2, "zsl_Script_inner", "call.i t_nested, 0\nret.v\n", 2);
    // Outer is run with 8 and 9 but calls inner with 5 and 6, so a nested run that took the
    // arguments of the outermost call would record 8 and 9.
    h.Script(3, "zsl_Script_outer",
             "push.i 6\nconv.i.v\npush.i 5\nconv.i.v\ncall.i zsl_Script_inner, 2\nret.v\n", 2);
    s_seen = {};
    Call("script_execute", {Real(100003), Real(8), Real(9)});
    EXPECT_EQ(s_seen.args, (std::vector<std::string>{"5", "6"}));
    s_seen = {};
    Call("script_execute", {Real(100002), Real(1), Real(2)});
    EXPECT_EQ(s_seen.args, (std::vector<std::string>{"1", "2"}));
    s_seen = {};
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    ExecuteCode(nullptr, nullptr, s_nested, &result, true);
    EXPECT_EQ(s_seen.args, (std::vector<std::string>{"u", "u"}));
    // This result did not go through Call, so held_ does not know it and the test releases it
    // itself.
    ReleaseValue(&result);
}

TEST_F(ScriptBuiltinsTest, ScriptExecuteFromCodeReturnsTheScriptsResult)
{
    // The id is pushed last and so becomes the first argument; 6 and 7 follow it as the script's
    // two. The 2 that comes back is t_any's count, returned by script 1.
    CCode* code = h.Code(
        "push.i 7\nconv.i.v\npush.i 6\nconv.i.v\npush.i 100001\nconv.i.v\ncall.i script_execute, 3\nret.v\n");
    RValue result = h.Run(code);
    EXPECT_EQ(result.real, 2);
    EXPECT_EQ(s_seen.args, (std::vector<std::string>{"6", "7"}));
}

TEST_F(ScriptBuiltinsTest, FromCodeAnIdOfAnyFormRunsTheScriptWithTheFurtherArguments)
{
    // A number is entered by the call operation, digit text through the
    // handler: the script sees the same count either way.
    const char* const ids[] = {"push.i.w 100000\nconv.i.v\n", "push.d 100000\nconv.d.v\n",
                               "push.s \"100000\"\nconv.s.v\n"};
    for (const char* id : ids) {
        const std::string source =
            std::string("push.i 3\nconv.i.v\npush.i 2\nconv.i.v\npush.i 1\nconv.i.v\n") + id +
            "call.i script_execute, 4\nret.v\n";
        RValue result = h.Run(h.Code(source));
        EXPECT_EQ(result.real, 3) << id;
    }
    const std::string missing = "push.i.w 100009\nconv.i.v\ncall.i script_execute, 1\nret.v\n";
    try {
        h.Run(h.Code(missing));
        ADD_FAILURE() << "no error";
    } catch (const QvZSLException& e) {
        EXPECT_NE(ErrorText(e).find("Trying to execute non-existing script."), std::string::npos) << ErrorText(e);
    }
}

TEST_F(ScriptBuiltinsTest, ArraySelectionsFollowTheOffsetAndCount)
{
    // The first extra value is the offset, the second the count. With offset 1 and count 10, only
    // four of the five elements are left, so 11 to 14 are passed. A negative count passes nothing,
    // and so does offset 5, one past the last element.
    struct Case {
        std::vector<RValue> extra;  // after the id and the array
        std::vector<std::string> passed;
    } cases[] = {
        {{}, {"10", "11", "12", "13", "14"}},
        {{Real(5)}, {}},
        {{Real(0)}, {"10", "11", "12", "13", "14"}},
        {{Real(1), Real(2)}, {"11", "12"}},
        {{Real(1), Real(10)}, {"11", "12", "13", "14"}},
        {{Real(1), Real(-3)}, {}},
    };
    for (const Case& c : cases) {
        std::vector<RValue> args = {Real(0), array_};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        Call("script_execute_ext", args);
        EXPECT_EQ(s_seen.args, c.passed) << c.extra.size();
        args[0] = Real(100000);
        EXPECT_EQ(Call("script_execute_ext", args).real, double(c.passed.size())) << c.extra.size();
    }
    EXPECT_EQ(Call("script_execute_ext", {Real(100000)}).real, 0);
    EXPECT_EQ(Call("script_execute_ext", {Real(100000), Real(4)}).real, 0);  // not an array: nothing
    // Offset 5 was accepted above as an empty selection, so the range in the message includes the
    // array's length; 6 and -1 are the nearest values outside it.
    EXPECT_EQ(Raised("script_execute_ext", {Real(0), array_, Real(6)}), "array base offset 6 is out of range 0..5");
    EXPECT_EQ(Raised("script_execute_ext", {Real(0), array_, Real(-1)}), "array base offset -1 is out of range 0..5");
}

TEST_F(ScriptBuiltinsTest, AScriptGetsTheSelectedElementsAsItsArguments)
{
    Call("script_execute_ext", {Real(100001), array_, Real(3)});
    EXPECT_EQ(s_seen.args, (std::vector<std::string>{"13", "14"}));
    EXPECT_EQ(array_.arr->length, 5);  // the array is left as it was
}

// A built-in gets the count passed, whatever it is registered with; the
// positions not passed read as undefined (never what lies past them).
TEST_F(ScriptBuiltinsTest, ABuiltinGetsTheCountPassedReadsTheRestAsUndefinedAndNeverTheArray)
{
    Call("script_execute", {Real(1), Real(4), Real(9)});
    EXPECT_EQ(s_seen.argc, 2);
    EXPECT_EQ(s_seen.args, (std::vector<std::string>{"4", "9"}));
    EXPECT_EQ(s_seen.past, (std::vector<std::string>{"u"}));
    Call("script_execute", {Real(1), Real(4), Real(5), Real(6), Real(7)});
    EXPECT_EQ(s_seen.args, (std::vector<std::string>{"4", "5", "6", "7"}));
    Call("script_execute", {Real(0)});
    EXPECT_EQ(s_seen.argc, 0);
    EXPECT_EQ(s_seen.past, (std::vector<std::string>{"u", "u", "u"}));
    Call("script_execute_ext", {Real(1), array_, Real(4)});
    EXPECT_EQ(s_seen.argc, 1);
    EXPECT_EQ(s_seen.args, (std::vector<std::string>{"14"}));
    EXPECT_EQ(s_seen.past, (std::vector<std::string>{"u", "u"}));
    Call("script_execute_ext", {Real(0), array_, Real(3)});
    EXPECT_EQ(s_seen.args, (std::vector<std::string>{"13", "14"}));
}

}  // namespace
