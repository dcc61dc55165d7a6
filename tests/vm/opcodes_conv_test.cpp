// The conversion opcode: the typed matrix, the variable kinds that raise, the
// quiet path through the getters, the object-model forms and string ownership.
// Code runs under every loop; the quiet path runs the handler on a stack built
// by hand, where the result slot can be read directly.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/array_ref.h"
#include "core/gc_generations.h"
#include "core/object_table.h"
#include "core/test_instance.h"
#include "objmodel/exceptions.h"
#include "objmodel/property_access.h"
#include "vm/array_access.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "vm/value_conversions.h"
#include "support/vm_harness.h"
#include "support/raised_message.h"

using vmtest::ErrorText;

namespace {

// The maker functions are plain functions that can capture nothing, so the array they hand out
// lives here. SetUp fills it with a fresh array and TearDown empties it again. Its own reference
// keeps the array alive after a script has dropped a copy, which lets a test read the count
// afterwards.
RValue g_array{};

// With the default payload of 0, a pointer-like kind holds null. Callers that need a real object
// write the pointer after the call, as SetUp does with arr.
RValue Make(uint32_t kind, int64_t payload = 0)
{
    RValue v{};
    v.i64 = payload;
    v.kind = kind;
    return v;
}

// Makers of variables that bytecode cannot push by itself.
void MakeUndefined(RValue& r, CInstance*, CInstance*, int32_t, RValue*) { r = Make(VALUE_UNDEFINED); }
void MakeNull(RValue& r, CInstance*, CInstance*, int32_t, RValue*) { r = Make(VALUE_NULL); }
void MakeUnset(RValue& r, CInstance*, CInstance*, int32_t, RValue*) { r = Make(VALUE_UNSET); }
void MakePointer(RValue& r, CInstance*, CInstance*, int32_t, RValue*) { r = Make(VALUE_PTR, 0x1234); }
void MakeVec3(RValue& r, CInstance*, CInstance*, int32_t, RValue*) { r = Make(VALUE_VEC3); }
// A real with one more bit set in the kind word. The error table expects the handler to refuse it
// as malformed instead of dropping the bit and reading a real.
void MakeFlaggedReal(RValue& r, CInstance*, CInstance*, int32_t, RValue*) { r = Make(VALUE_REAL | 0x01000000u); }
// String kind with no record behind it. The error table expects the message to show it as empty
// text.
void MakeNullString(RValue& r, CInstance*, CInstance*, int32_t, RValue*) { r = Make(VALUE_STRING); }
// The copy gives the stack item a reference of its own, apart from the one g_array holds. A
// conversion that refuses the array has to give that reference back.
void MakeArray(RValue& r, CInstance*, CInstance*, int32_t, RValue*) { CopyValue(&r, &g_array); }

// Each test of this fixture runs once per loop kind listed in the instantiation below, so an
// expectation has to hold for threaded, switch and decoding execution alike.
class ConvTest : public vmtest::LoopTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first here and torn down last below, so everything between
        // runs while it is in place.
        vmtest::LoopTest::SetUp();
        ObjectTable_Reset();
        GC_ResetBarrierState();
        RegisterBuiltinFunction("mk_undef", MakeUndefined, 0, 0);
        RegisterBuiltinFunction("mk_null", MakeNull, 0, 0);
        RegisterBuiltinFunction("mk_unset", MakeUnset, 0, 0);
        RegisterBuiltinFunction("mk_ptr", MakePointer, 0, 0);
        RegisterBuiltinFunction("mk_vec3", MakeVec3, 0, 0);
        RegisterBuiltinFunction("mk_flagged", MakeFlaggedReal, 0, 0);
        RegisterBuiltinFunction("mk_nullstr", MakeNullString, 0, 0);
        RegisterBuiltinFunction("mk_array", MakeArray, 0, 0);
        g_array = Make(VALUE_ARRAY);
        g_array.arr = NewArrayObject();
        // The baseline is taken last, so handles that existed before the test body are not counted
        // against it. TearDown compares with it before it destroys anything, so a handle leaked by
        // the body cannot be hidden by the clean-up.
        liveHandles_ = StringHandle_LiveCount();
    }
    void TearDown() override
    {
        // Every string item a conversion consumed released its handle.
        EXPECT_EQ(StringHandle_LiveCount(), liveHandles_);
        // The holder gives up its array before the registered objects are destroyed and the pools
        // purged. It then turns undefined, so no stale pointer stays in the global between tests.
        ReleaseValue(&g_array);
        g_array = Make(VALUE_UNDEFINED);
        DestroyAllRegisteredObjects();
        QvObjectBase::PurgeFreePools();
        ObjectTable_Reset();
        GC_ResetBarrierState();
        // Both flags are global. Left set, they would turn the raising tests that follow into
        // quiet ones.
        ErrorsSuppressed = false;
        SuppressedErrorRaised = false;
        vmtest::LoopTest::TearDown();
    }

    // A returned string variable belongs to the caller, which must release it.
    RValue Run(const std::string& source) { return h.Run(h.Code(source)); }

    // The result is released inside the lambda for the case where nothing is raised. The fallback
    // text then makes a missing error show up as a plain mismatch.
    std::string RunError(const std::string& source)
    {
        return testsupport::RaisedMessage(
            [&] {
                RValue r = Run(source);
                ReleaseValue(&r);
            },
            "<no error>");
    }

    int32_t liveHandles_ = 0;
};

// In the typed matrix the kind decides which of the two expected fields is compared. The other one
// is 0 and is not read.
struct NumberCase {
    const char* code;  // leaves one variable on the stack
    uint32_t kind;
    double real;       // for real and bool results
    int64_t i64;       // for int64 results
};

TEST_P(ConvTest, TypedMatrixGivesTheDocumentedValues)
{
    // Each row ends in a variable because ret.v returns one, so an int32 result is seen as a real.
    // Some limits traced: 3e10 does not fit an int32 and gives -2147483648; 4294967297 is 2^32 +
    // 1, so its low 32 bits are 1; 9007199254740993 is 2^53 + 1, which a double cannot hold, so it
    // becomes 9007199254740992.
    const NumberCase cases[] = {
        {"push.d 0.5\nconv.d.b\nconv.b.v", VALUE_BOOL, 0, 0},  // bool needs more than a half
        {"push.d 0.51\nconv.d.b\nconv.b.v", VALUE_BOOL, 1, 0},
        {"push.d nan\nconv.d.b\nconv.b.v", VALUE_BOOL, 0, 0},
        {"push.i -1\nconv.i.b\nconv.b.v", VALUE_BOOL, 0, 0},
        {"push.l 1\nconv.l.b\nconv.b.v", VALUE_BOOL, 1, 0},
        {"push.d 3.99\nconv.d.i\nconv.i.v", VALUE_REAL, 3, 0},
        {"push.d -3.99\nconv.d.i\nconv.i.v", VALUE_REAL, -3, 0},
        {"push.d 3e10\nconv.d.i\nconv.i.v", VALUE_REAL, -2147483648.0, 0},
        {"push.d nan\nconv.d.l\nconv.l.v", VALUE_INT64, 0, INT64_MIN},
        {"push.l 4294967297\nconv.l.i\nconv.i.v", VALUE_REAL, 1, 0},  // the low 32 bits
        {"push.i 7\nconv.i.v", VALUE_REAL, 7, 0},                     // int32 becomes a real
        {"push.l 7\nconv.l.v", VALUE_INT64, 0, 7},                    // int64 stays int64
        {"push.i -7\nconv.i.l\nconv.l.v", VALUE_INT64, 0, -7},        // widened
        {"push.l 9007199254740993\nconv.l.d\nconv.d.v", VALUE_REAL, 9007199254740992.0, 0},
        {"push.d 0.1\nconv.d.f\nconv.f.v", VALUE_REAL, static_cast<double>(0.1f), 0},
        {"push.f 2.5\nconv.f.i\nconv.i.v", VALUE_REAL, 2, 0},
        {"push.b 2\nconv.b.v", VALUE_BOOL, 1, 0},  // any non-zero word is true
        {"push.b 2\nconv.b.d\nconv.d.v", VALUE_REAL, 1, 0},
        {"push.s \"42abc\"\nconv.s.i\nconv.i.v", VALUE_REAL, 42, 0},  // the readable prefix
        {"push.s \" 1e3xyz\"\nconv.s.d\nconv.d.v", VALUE_REAL, 1000, 0},
        {"push.s \"-12\"\nconv.s.l\nconv.l.v", VALUE_INT64, 0, -12},
        {"push.s \"true\"\nconv.s.b\nconv.b.v", VALUE_BOOL, 1, 0},
        {"push.d 2.5\nconv.d.v\nconv.v.i\nconv.i.v", VALUE_REAL, 2, 0},
        {"push.l 5\nconv.l.v\nconv.v.d\nconv.d.v", VALUE_REAL, 5, 0},
        {"call.i mk_undef, 0\nconv.v.b\nconv.b.v", VALUE_BOOL, 0, 0},  // undefined reads as a bool word
        {"call.i mk_null, 0\nconv.v.b\nconv.b.v", VALUE_BOOL, 0, 0},
    };
    for (const NumberCase& k : cases) {
        SCOPED_TRACE(k.code);
        RValue r = Run(std::string(k.code) + "\nret.v\n");
        // The kind is asserted first, since the payload read below means nothing under another
        // kind.
        ASSERT_EQ(r.Kind(), k.kind);
        // 64-bit results are compared as integers, because a double cannot tell all of them apart.
        // A bool variable carries 0.0 or 1.0, so it shares the real branch.
        if (k.kind == VALUE_INT64) {
            EXPECT_EQ(r.i64, k.i64);
        } else {
            EXPECT_EQ(r.real, k.real);
        }
    }
}

TEST_P(ConvTest, StringResultsAreNewRecordsWithTheFormattedText)
{
    // Each row stops at a typed string item, and the loop adds the step that turns it into a
    // variable. The word 2 prints as "true", so the text follows the truth value and not the
    // stored number.
    const std::pair<const char*, const char*> cases[] = {
        {"push.d 0.1\nconv.d.s", "0.1"},
        {"push.d 1e20\nconv.d.s", "1e+20"},
        {"push.f 0.5\nconv.f.s", "0.5"},
        {"push.i -42\nconv.i.s", "-42"},
        {"push.l -5\nconv.l.s", "-5"},
        {"push.b 2\nconv.b.s", "true"},
        {"push.b 0\nconv.b.s", "false"},
        {"push.s \"kept\"\nconv.s.s", "kept"},
        {"push.d 3\nconv.d.v\nconv.v.s", "3"},
    };
    for (const auto& [code, text] : cases) {
        SCOPED_TRACE(code);
        RValue r = Run(std::string(code) + "\nconv.s.v\nret.v\n");
        // Kind and pointer are both asserted, as the lines below follow the pointer.
        ASSERT_EQ(r.Kind(), VALUE_STRING);
        ASSERT_NE(r.str, nullptr);
        EXPECT_STREQ(r.str->text, text);
        EXPECT_EQ(r.str->refCount, 1);  // the reference moved through every step
        EXPECT_EQ(r.str->length, static_cast<int32_t>(std::strlen(text)));
        // This drops the single reference checked above. The handles of the stack items are
        // checked separately by the count in TearDown.
        ReleaseValue(&r);
    }
}

// A count of 1 after variable, item and variable again shows that neither direction leaves an
// extra reference behind.
TEST_P(ConvTest, StringVariableToStringAndBackKeepsItsRecord)
{
    RValue r = Run("push.s \"abc\"\nconv.s.v\nconv.v.s\nconv.s.v\nret.v\n");
    ASSERT_EQ(r.Kind(), VALUE_STRING);
    EXPECT_STREQ(r.str->text, "abc");
    EXPECT_EQ(r.str->refCount, 1);
    ReleaseValue(&r);
}

TEST_P(ConvTest, ErrorsNameTheConversionOrTheVariable)
{
    // Three families of text. A string that cannot be read is quoted with the target type, where
    // the int32 target also says int64. A pair with no conversion, such as v to v, gives the
    // general error. A variable of the wrong kind is reported with the operand position 1. The
    // string rows also rely on TearDown to show that a failed conversion still released its
    // handle.
    const std::pair<const char*, const char*> cases[] = {
        {"push.s \"abc\"\nconv.s.d", "unable to convert string \"abc\" to float"},
        {"push.s \"abc\"\nconv.s.i", "unable to convert string \"abc\" to int64"},
        {"push.s \"abc\"\nconv.s.b", "unable to convert string \"abc\" to bool"},
        {"push.s \"abc\"\nconv.s.v\nconv.v.d", "unable to convert string \"abc\" to float"},
        {"call.i mk_nullstr, 0\nconv.v.d", "unable to convert string \"\" to float"},
        {"push.d 1\nconv.d.v\nconv.v.v", "DoConv :: Execution Error"},
        {"push.s \"a\"\nconv.s.v\nconv.v.v", "DoConv :: Execution Error"},
        {"call.i mk_unset, 0\nconv.v.d", "DoConv :1: Could not find variable"},
        {"call.i mk_undef, 0\nconv.v.d", "DoConv :1: illegal undefined/null use"},
        {"call.i mk_null, 0\nconv.v.s", "DoConv :1: illegal undefined/null use"},
        {"call.i mk_array, 0\nconv.v.i", "DoConv :1: illegal array use"},
        {"call.i mk_ptr, 0\nconv.v.i", "DoConv :1: illegal pointer use"},
        {"call.i mk_vec3, 0\nconv.v.i", "DoConv :1: Malformed variable"},
        {"call.i mk_flagged, 0\nconv.v.d", "DoConv :1: Malformed variable"},  // flag bits in the kind word
        {"push.d 1\nconv.d.e", "DoConv :: Execution Error"},
    };
    // Read before the loop, because the array row pushes a counted copy that must be gone again at
    // the end.
    const int32_t arrayCount = Array_GetRefCount(g_array.arr);
    for (const auto& [code, text] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(RunError(std::string(code) + "\nret.v\n"), text);
    }
    // The raised conversion released the array it refused.
    EXPECT_EQ(Array_GetRefCount(g_array.arr), arrayCount);
}

TEST_P(ConvTest, ObjectModelFormsConvertByTheScriptRules)
{
    // The number after the opcode selects these forms, and their truth rule differs from the typed
    // one: -1 is true here but false in the typed matrix, and "0" is true because only the empty
    // text is false. The bool rows still need conv.b.v, while the number rows go straight to ret.v
    // because their result is already a variable. "0x1F" is read as hexadecimal: 16 + 15 = 31.
    const NumberCase cases[] = {
        {"push.s \"\"\nconv.s.b 1\nconv.b.v", VALUE_BOOL, 0, 0},  // the empty text is false
        {"push.s \"0\"\nconv.s.b 1\nconv.b.v", VALUE_BOOL, 1, 0},
        {"push.d -1\nconv.d.b 1\nconv.b.v", VALUE_BOOL, 1, 0},
        {"push.d nan\nconv.d.b 3\nconv.b.v", VALUE_BOOL, 0, 0},
        {"call.i mk_undef, 0\nconv.v.b 1\nconv.b.v", VALUE_BOOL, 0, 0},
        {"push.s \"0x1F\"\nconv.s.v 2", VALUE_REAL, 31, 0},
        {"push.b 1\nconv.b.v 6", VALUE_REAL, 1, 0},
        {"push.l 12\nconv.l.d 2", VALUE_REAL, 12, 0},
    };
    for (const NumberCase& k : cases) {
        SCOPED_TRACE(k.code);
        RValue r = Run(std::string(k.code) + "\nret.v\n");
        ASSERT_EQ(r.Kind(), k.kind);
        // None of these rows yields an int64, so comparing the real is enough.
        EXPECT_EQ(r.real, k.real);
    }
}

TEST_P(ConvTest, ObjectModelFormsThrowAReferenceErrorForAnUnsetValue)
{
    for (const char* code : {"call.i mk_unset, 0\nconv.v.b 1\nconv.b.v\nret.v\n", "call.i mk_unset, 0\nconv.v.d 2\nret.v\n"}) {
        SCOPED_TRACE(code);
        EXPECT_NE(RunError(code), "<no error>");  // no try record catches it
        // The thrown object stays in the global exception state after the run, which is where its
        // message is read. The kind is asserted before obj is followed.
        ASSERT_EQ(g_ScriptException.exception.Kind(), VALUE_OBJECT);
        RValue message{};
        GetOwnProperty(g_ScriptException.exception.obj, &message, "message");
        ASSERT_EQ(message.Kind(), VALUE_STRING);
        EXPECT_STREQ(message.str->text, "could not find lhs variable on conv");
        // Clears the exception so that the second program is judged by its own throw and not by
        // the first one's.
        ScriptException_Reset();
    }
}

// The same undefined value raises an error in the typed conv.v.d. NaN is unequal to itself, so the
// result needs isnan and not a comparison.
TEST_P(ConvTest, ObjectModelNumberOfUndefinedIsNaN)
{
    RValue r = Run("call.i mk_undef, 0\nconv.v.d 2\nret.v\n");
    ASSERT_EQ(r.Kind(), VALUE_REAL);
    EXPECT_TRUE(std::isnan(r.real));
}

TEST_P(ConvTest, IntToVariableShortcutMatchesTheTypedForm)
{
    // Pre-decoded loops run conv.i.v through DoConvIntToVar; the decoding loop
    // through DoConv. Both give a real with clear flags.
    for (int32_t value : {0, 7, -2147483647 - 1, 2147483647}) {
        RValue r = Run("push.i.w " + std::to_string(value) + "\nconv.i.v\nret.v\n");
        EXPECT_EQ(r.Kind(), VALUE_REAL);
        EXPECT_EQ(r.flags, 0u);
        // A double holds every int32 exactly, so plain equality is right even at both ends of the
        // range.
        EXPECT_EQ(r.real, static_cast<double>(value));
    }
}

// A failing case carries the loop's name, which tells a fault in one loop from a fault in the
// shared handler.
INSTANTIATE_TEST_SUITE_P(Loops, ConvTest,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

// ---- the handler on a hand-built stack ------------------------------------

class ConvStackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectTable_Reset();
        GC_ResetBarrierState();
        // The handler works on this buffer through the context, with no interpreter loop around
        // it.
        context_.stackBlock = stack_;
        context_.stackSize = sizeof stack_;
        // The stack grows downwards. The pointer starts at offset 960 of 1024, so pushes have room
        // below and 64 bytes stay free above.
        sp_ = stack_ + sizeof stack_ - 64;
    }
    void TearDown() override
    {
        DestroyAllRegisteredObjects();
        QvObjectBase::PurgeFreePools();
        ObjectTable_Reset();
        GC_ResetBarrierState();
        // Every test here switches suppression on by itself, so it is switched off again in one
        // place.
        ErrorsSuppressed = false;
        SuppressedErrorRaised = false;
    }
    void PushValue(const RValue& v)
    {
        // A variable takes 16 bytes, and the pointer moves before the store because it marks the
        // lowest used byte.
        sp_ -= 16;
        VM_StoreValue(sp_, v);
    }
    // The target type goes to bits 20 to 23 and the source type to bits 16 to 19; from 5 and to 2
    // would give 0x07250000. Both must fit in four bits or they would run into their neighbours.
    // The new stack pointer is returned and sp_ is left alone, so tests can compare the two.
    uint8_t* Conv(uint8_t from, uint8_t to) { return DoConv(0x07000000u | to << 20 | from << 16, sp_, nullptr, &context_); }

    // Block size, start offset and variable size are all multiples of 16, so every pushed variable
    // stays aligned.
    alignas(16) uint8_t stack_[1024]{};
    VMExecContext context_{};
    uint8_t* sp_ = nullptr;
};

TEST_F(ConvStackTest, QuietErrorsGoOnThroughTheGettersAndEndTheRun)
{
    ErrorsSuppressed = true;
    PushValue(Make(VALUE_UNDEFINED));
    // The position before the push. A 16-byte variable becomes an 8-byte double, so the result
    // must start 8 bytes below this point.
    uint8_t* end = sp_ + 16;
    uint8_t* out = Conv(vm::kTypeVariable, vm::kTypeDouble);
    EXPECT_EQ(out, end - 8);
    EXPECT_EQ(VM_Load<double>(out), 0.0);  // the getter's fallback
    // In quiet mode nothing is thrown: the error shows only in this flag and in the request to end
    // the run.
    EXPECT_TRUE(SuppressedErrorRaised);
    EXPECT_TRUE(context_.endRequested);
}

TEST_F(ConvStackTest, QuietArrayToStringGivesItsDisplayTextAndReleasesIt)
{
    ErrorsSuppressed = true;
    RValue array = Make(VALUE_ARRAY);
    array.arr = NewArrayObject();
    Array_AddRef(array.arr);  // the stack item's count
    PushValue(array);
    uint8_t* out = Conv(vm::kTypeVariable, vm::kTypeString);
    EXPECT_EQ(Array_GetRefCount(array.arr), 1);  // the item's count was released
    TextBuffer expected;
    // The expected text is built from the same array, so the test does not fix the display format
    // itself.
    AppendValueText(expected, array);
    // A string item on the stack is a 32-bit handle. Taking it passes the record to the test,
    // which has to release it below.
    StringRecord* record = StringHandle_Take(VM_Load<uint32_t>(out));
    ASSERT_NE(record, nullptr);
    // The buffer's base may be null when nothing was written, and EXPECT_STREQ would not treat
    // null as empty text.
    EXPECT_STREQ(record->text, expected.base ? expected.base : "");
    ReleaseStringRecord(record);
    TextBuffer_Free(expected);
    ReleaseValue(&array);
}

TEST_F(ConvStackTest, QuietUnsetVariableLeavesTheStackUnchanged)
{
    ErrorsSuppressed = true;
    PushValue(Make(VALUE_UNSET));
    // A finished conversion would leave a 4-byte int32 at sp_ + 12. Getting sp_ back shows that
    // the variable was not replaced.
    EXPECT_EQ(Conv(vm::kTypeVariable, vm::kTypeInt32), sp_);
    EXPECT_TRUE(context_.endRequested);
}

TEST_F(ConvStackTest, QuietUnsupportedPairLeavesADefinedSlot)
{
    ErrorsSuppressed = true;
    PushValue(Make(VALUE_REAL));
    // Source and target have the same size, so the pointer does not move. The slot must still be
    // overwritten with undefined, so that whoever reads it next finds a valid kind.
    uint8_t* out = Conv(vm::kTypeVariable, vm::kTypeVariable);
    EXPECT_EQ(out, sp_);
    EXPECT_EQ(VM_LoadValue(out).Kind(), VALUE_UNDEFINED);
}

}  // namespace
