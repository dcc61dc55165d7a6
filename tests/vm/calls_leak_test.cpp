// Guards the release of a native call's own arguments when the call ends with
// a script exception unwinding: the handler resumes above them and never pops
// them, so a caught `throw "text"` used to keep one string reference.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembler.h"
#include "objmodel/exceptions.h"
#include "objmodel/objmodel_test_support.h"
#include "vm/arg_getters.h"
#include "vm/interpreter.h"
#include "support/vm_harness.h"

namespace {

RValue g_held;            // a reference of the test's own to the thrown string
int32_t g_countAtThrow;   // the record's count inside the throwing call

void TryHook(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    VM_PushTryRecord(VMCurrentContext, GetArgInt32(args, 0), GetArgInt32(args, 1),
                     reinterpret_cast<uint8_t*>(args + argc));
}
void TryUnhook(RValue&, CInstance*, CInstance*, int32_t, RValue*) { VM_PopTryRecord(VMCurrentContext); }
void FinishCatch(RValue&, CInstance*, CInstance*, int32_t, RValue*) { ScriptException_FinishCatch(); }
void ThrowKeeping(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    CopyValue(&g_held, &args[0]);
    g_countAtThrow = g_held.str->refCount;
    ThrowValue(args[0]);
}
void Keep(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    CopyValue(&g_held, &args[0]);
    g_countAtThrow = g_held.str->refCount;
}

class CallsLeakTest : public ::testing::TestWithParam<VMLoopKind> {
protected:
    void SetUp() override
    {
        savedServices = g_ObjectModelServices;
        ObjectModel_InstallServices();
        ScriptException_Reset();
        VMLoop = GetParam();
        g_held = omtest::Undefined();
        RegisterBuiltinFunction("try_hook", TryHook, 2, 0);
        RegisterBuiltinFunction("try_unhook", TryUnhook, 0, 0);
        RegisterBuiltinFunction("finish_catch", FinishCatch, 0, 0);
        RegisterBuiltinFunction("throw_keeping", ThrowKeeping, 1, 0);
        RegisterBuiltinFunction("keep", Keep, 1, 0);
    }
    void TearDown() override
    {
        ReleaseValue(&g_held);
        g_held = omtest::Undefined();
        ScriptException_Reset();
        g_ObjectModelServices = savedServices;
        VMLoop = VMLoopKind::Threaded;
    }

    // The source with "{catch}" replaced by the byte offset of "catch:".
    CCode* WithCatchLabel(const std::string& source) { return h.Code(vmtest::WithCatchOffset(h, source)); }

    vmtest::Harness h;
    ObjectModelServices savedServices;
};

TEST_P(CallsLeakTest, ACaughtStringThrowReleasesTheThrowingCallsArgument)
{
    CCode* code = WithCatchLabel(R"(
        push.i -1
        conv.i.v
        push.i {catch}
        conv.i.v
        call.i try_hook, 2
        popz.v
        push.s "thrown text"
        conv.s.v
        call.i throw_keeping, 1
        popz.v
        push.i 0
        conv.i.v
        ret.v
    catch:
        call.i try_unhook, 0
        popz.v
        call.i finish_catch, 0
        popz.v
        popz.v
        push.i 1
        conv.i.v
        ret.v
    )");
    RValue r = h.Run(code);
    EXPECT_NE(r.Kind(), uint32_t(VALUE_UNDEFINED));  // the catch ran and returned
    ReleaseValue(&r);
    ASSERT_EQ(g_held.Kind(), uint32_t(VALUE_STRING));
    EXPECT_STREQ(g_held.str->text, "thrown text");
    // The argument's reference is gone; the exception's copies were released
    // by the catch. Only the count the record had before the call remains.
    EXPECT_EQ(g_held.str->refCount, g_countAtThrow - 1);
    EXPECT_FALSE(ScriptExceptionUnwinding);
}

// The ordinary return path releases the same argument exactly once too.
TEST_P(CallsLeakTest, ANormalReturnReleasesTheArgumentOnce)
{
    CCode* code = h.Code(R"(
        push.s "kept text"
        conv.s.v
        call.i keep, 1
        popz.v
        push.i 0
        conv.i.v
        ret.v
    )");
    RValue r = h.Run(code);
    ReleaseValue(&r);
    ASSERT_EQ(g_held.Kind(), uint32_t(VALUE_STRING));
    EXPECT_EQ(g_held.str->refCount, g_countAtThrow - 1);
}

INSTANTIATE_TEST_SUITE_P(Loops, CallsLeakTest,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

}  // namespace
