// The comparison opcode's object-model kinds 7-15 run through assembled
// bytecode: the relational kinds by CompareLessThan, `in` through the
// prototype chain, == and === by the model's equality, the ReferenceErrors of
// unset operands and the TypeErrors of `in`, and that a raised error leaves
// no operand behind (every string released, a try block resumes cleanly).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "assembler.h"
#include "core/gc_generations.h"
#include "core/object_table.h"
#include "core/test_instance.h"
#include "objmodel/internal_builtins.h"
#include "objmodel/objmodel_test_support.h"
#include "support/vm_harness.h"

using namespace omtest;

namespace {

// Builtins are plain functions without a fixture pointer, so the object they hand out sits in a
// global. Two calls of mk_struct return the same object, and the === row with two structs relies
// on that identity.
QvObjectBase* g_struct = nullptr;

void MakeStruct(RValue& r, CInstance*, CInstance*, int32_t, RValue*) { r = Obj(g_struct); }
// Changes just the kind of an otherwise undefined value. Calling it from bytecode puts an unset
// variable on the stack as either operand.
void MakeUnset(RValue& r, CInstance*, CInstance*, int32_t, RValue*)
{
    r = Undefined();
    r.kind = VALUE_UNSET;
}
// The variable keeps the kind int32 with its payload in i32, whereas the number literals in the
// rows become reals. This lets the equality rows mix the two number kinds.
void MakeInt32(RValue& r, CInstance*, CInstance*, int32_t, RValue*)
{
    r = Undefined();
    r.i32 = 3;
    r.kind = VALUE_INT32;
}

class CompareObjectModelTest : public vmtest::LoopTest {
protected:
    void SetUp() override
    {
        vmtest::LoopTest::SetUp();
        ObjectTable_Reset();
        GC_ResetBarrierState();
        // The service table and the flag are globals shared with other tests, so their old values
        // must be saved before the installation below overwrites them.
        savedServices_ = g_ObjectModelServices;
        savedFlag_ = InfoFlag15;
        ObjectModel_InstallServices();
        // With the flag set, a TypeError or ReferenceError becomes an error object in
        // g_ScriptException. CompareError and the try block test both depend on that.
        InfoFlag15 = true;
        ScriptException_Reset();
        RegisterInternalBuiltins();
        RegisterBuiltinFunction("mk_struct", MakeStruct, 0, 0);
        RegisterBuiltinFunction("mk_unset", MakeUnset, 0, 0);
        RegisterBuiltinFunction("mk_int32", MakeInt32, 0, 0);
        QvObjectBase* proto = NewPlainObject();
        // One name lives on the prototype and another on the object itself, so the `in` rows can
        // tell an own property from an inherited one.
        proto->AddRealMember("inherited", 1);
        g_struct = NewPlainObject();
        g_struct->prototype = proto;
        g_struct->AddRealMember("x", 2);
        // The count is taken last, after the setup has created its own strings. Anything above
        // this number at the end was left behind by a test.
        liveHandles_ = StringHandle_LiveCount();
    }
    void TearDown() override
    {
        // The check has to run before the cleanup below, because destroying the objects may
        // release strings and hide a leak or shift the count.
        EXPECT_EQ(StringHandle_LiveCount(), liveHandles_);  // no popped string item was kept
        ScriptException_Reset();
        g_ObjectModelServices = savedServices_;
        InfoFlag15 = savedFlag_;
        g_struct = nullptr;
        DestroyAllRegisteredObjects();
        QvObjectBase::PurgeFreePools();
        ObjectTable_Reset();
        GC_ResetBarrierState();
        vmtest::LoopTest::TearDown();
    }

    int Compare(const std::string& left, const std::string& right, const std::string& types, int kind)
    {
        // The left operand is pushed first and the type suffix lists the right one first, so "s.d"
        // means a string on top of a double. The comparison leaves a bool item, which is converted
        // because ret.v returns a variable.
        RValue r = h.Run(h.Code(left + "\n" + right + "\nset." + types + " " + std::to_string(kind) +
                                "\nconv.b.v\nret.v\n"));
        EXPECT_EQ(r.Kind(), VALUE_BOOL);
        return r.real != 0 ? 1 : 0;
    }

    // The message of the error object a comparison threw with nobody to catch it.
    std::string CompareError(const std::string& left, const std::string& right, const std::string& types,
                             int kind)
    {
        try {
            // The result is dropped because this call is made for its exception. If it returns
            // normally, the method falls through to "<no error>", which then shows up in the
            // failed expectation.
            Compare(left, right, types, kind);
        } catch (const QvZSLException&) {
            // The C++ exception just signals that nobody caught the error. The error object itself
            // is in the global script exception, which is reset after reading so that the next row
            // starts without one.
            const RValue& e = g_ScriptException.exception;
            if (e.Kind() != VALUE_OBJECT || e.obj == nullptr) return "<not an error object>";
            RValue message;
            GetOwnProperty(e.obj, &message, "message");
            ScriptException_Reset();
            return Text(message);
        }
        return "<no error>";
    }

    int32_t liveHandles_ = 0;
    ObjectModelServices savedServices_;
    bool savedFlag_ = false;
};

// The operands are pieces of assembler text and may hold several instructions, such as a push
// followed by a conversion to a variable.
struct CompareCase {
    const char* left;
    const char* right;
    const char* types;  // right type, then left type
    int kind;
    int expected;
};

TEST_P(CompareObjectModelTest, RelationalAndEqualityKinds)
{
    // The == kinds convert, so 1 and "1" are equal under 12 but not under 14, where the kinds must
    // fit. Number kinds do not separate values: an int32 3 equals a real 3 under both. For `in`
    // the key is the left operand and the object the right one; "y" is found neither on the object
    // nor on its prototype and gives 0 without an error.
    const CompareCase cases[] = {
        // 7 <, 8 >, 9 <=, 10 >=, with left the operand pushed first.
        {"push.d 1", "push.s \"2\"", "s.d", 7, 1},
        {"push.d 2", "push.s \"2\"", "s.d", 7, 0},
        {"push.d 2", "push.d 1", "d.d", 8, 1},
        {"push.d 1", "push.d 2", "d.d", 8, 0},
        {"push.d 2", "push.d 2", "d.d", 9, 1},
        {"push.d 3", "push.d 2", "d.d", 9, 0},
        {"push.d 2", "push.d 2", "d.d", 10, 1},
        {"push.d 1", "push.d 2", "d.d", 10, 0},
        {"push.s \"abc\"", "push.s \"abd\"", "s.s", 7, 1},
        {"push.s \"abc\"\nconv.s.v", "push.s \"ab\"", "s.v", 10, 1},
        // NaN makes all four false.
        {"push.d nan", "push.d 1", "d.d", 7, 0},
        {"push.d nan", "push.d 1", "d.d", 8, 0},
        {"push.d nan", "push.d 1", "d.d", 9, 0},
        {"push.d nan", "push.d 1", "d.d", 10, 0},
        // 12 ==, 13 !=, 14 ===, 15 !==.
        {"push.d 1", "push.s \"1\"", "s.d", 12, 1},
        {"push.d 1", "push.s \"1\"", "s.d", 13, 0},
        {"push.d 1", "push.s \"1\"", "s.d", 14, 0},
        {"push.d 1", "push.s \"1\"", "s.d", 15, 1},
        {"push.i 3", "call.i mk_int32, 0", "v.i", 14, 1},  // an int32 item is a real; the variable int32
        // Mended: == of two numbers agrees with === whatever their kinds.
        {"push.i 3", "call.i mk_int32, 0", "v.i", 12, 1},
        {"call.i mk_int32, 0", "call.i mk_int32, 0", "v.v", 12, 1},
        {"push.d 3", "call.i mk_int32, 0", "v.d", 12, 1},
        {"push.b 1", "push.d 1", "d.b", 14, 1},
        {"push.s \"a\"\nconv.s.v", "push.s \"a\"", "s.v", 12, 1},
        {"call.i mk_struct, 0", "call.i mk_struct, 0", "v.v", 14, 1},
        {"call.i mk_struct, 0", "push.d 2", "d.v", 15, 1},
        // 11: key in object, own and inherited.
        {"push.s \"x\"", "call.i mk_struct, 0", "v.s", 11, 1},
        {"push.s \"inherited\"", "call.i mk_struct, 0", "v.s", 11, 1},
        {"push.s \"y\"", "call.i mk_struct, 0", "v.s", 11, 0},
    };
    for (const CompareCase& k : cases) {
        SCOPED_TRACE(std::string(k.left) + " | " + k.right + " | set." + k.types + " " + std::to_string(k.kind));
        EXPECT_EQ(Compare(k.left, k.right, k.types, k.kind), k.expected);
    }
}

// The relational kinds give one text whichever side is unset, while the equality kinds and `in`
// tell "before" from "after". For `in`, a right operand that is set but is no object gives the
// TypeError instead.
TEST_P(CompareObjectModelTest, UnsetOperandsAndBadInOperandsRaise)
{
    const struct {
        const char* left;
        const char* right;
        const char* types;
        int kind;
        const char* message;
    } cases[] = {
        {"call.i mk_unset, 0", "push.d 1", "d.v", 7, "could not find lhs variable on assignment"},
        {"push.d 1", "call.i mk_unset, 0", "v.d", 10, "could not find lhs variable on assignment"},
        {"call.i mk_unset, 0", "push.s \"a\"", "s.v", 12, "could not find variable before comparison"},
        {"push.s \"a\"", "call.i mk_unset, 0", "v.s", 13, "could not find variable after comparison"},
        {"call.i mk_unset, 0", "push.d 1", "d.v", 14, "could not find variable before '==='"},
        {"push.d 1", "call.i mk_unset, 0", "v.d", 15, "could not find variable after '!=='"},
        {"call.i mk_unset, 0", "call.i mk_struct, 0", "v.v", 11, "could not find variable before 'in'"},
        {"push.s \"x\"", "call.i mk_unset, 0", "v.s", 11, "could not find variable after 'in'"},
        {"push.s \"x\"", "push.d 1", "d.s", 11, "right-hand side of in operator must be an object"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.left) + " | " + k.right + " | " + std::to_string(k.kind));
        EXPECT_EQ(CompareError(k.left, k.right, k.types, k.kind), k.message);
    }
}

// A TypeError raised by the opcode inside a try block resumes in the catch
// with the error on the stack, the operands consumed and nothing pushed.
TEST_P(CompareObjectModelTest, ARaisedErrorResumesInTheCatchWithABalancedStack)
{
    // The program text is split where the catch offset belongs, so that the number can be spliced
    // in between prefix and body once it is known.
    const std::string prefix = R"(
        push.i -1
        conv.i.v
        push.i )";
    // If the comparison did not raise, the body would go on and return a bool. The object that the
    // test receives therefore shows that control went through the catch.
    const std::string body = R"(
        conv.i.v
        call.i @@try_hook@@, 2
        popz.v
        push.s "x"
        push.d 1
        set.d.s 11
        conv.b.v
        ret.v
    )";
    // Both builtin calls leave a result, and each popz.v removes it. The error object pushed on
    // entry is then on top again for ret.v, which works out just when the raise left no operand
    // behind.
    const std::string handler = R"(
        call.i @@try_unhook@@, 0
        popz.v
        call.i @@finish_catch@@, 0
        popz.v
        ret.v
    )";
    // The catch offset is the size of everything before the handler.
    std::vector<std::string> strings = h.strings;
    // A trial assembly with offset 0 measures the code before the handler. Its size serves as the
    // real offset as long as push.i takes the same number of bytes for both numbers. The string
    // table is a copy, so the trial adds nothing to the harness's own.
    asmtool::Assembly before = asmtool::Assemble(prefix + "0" + body, h.resolvers, &strings);
    ASSERT_TRUE(before.ok) << before.error;
    RValue r = h.Run(h.Code(prefix + std::to_string(before.code.size()) + body + handler));
    ASSERT_EQ(r.Kind(), VALUE_OBJECT);
    RValue message;
    GetOwnProperty(r.obj, &message, "message");
    EXPECT_EQ(Text(message), "right-hand side of in operator must be an object");
    // Catching the error must also clear the pending state; otherwise a later instruction or test
    // could see an exception that was already handled.
    EXPECT_FALSE(g_ScriptException.pending);
}

INSTANTIATE_TEST_SUITE_P(Loops, CompareObjectModelTest,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

}  // namespace
