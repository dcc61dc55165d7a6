// The end of the process for an exception nobody catches: the game's handler
// chooses the exit code; without one the framed report is shown and the code
// is 1.
#include <gtest/gtest.h>

#include <unistd.h>

#include "core/object_base.h"
#include "core/script_ref.h"
#include "vm/error_report.h"
#include "vm/unhandled_exception.h"
#include "support/vm_harness.h"

namespace {

RValue MethodValue(CScriptRef* method)
{
    RValue v{};
    v.obj = method;
    v.kind = VALUE_OBJECT;
    return v;
}

void RaiseAndHandle(const char* message)
{
    try {
        RaiseRuntimeError("%s", message);
    } catch (const QvZSLException& e) {
        HandleUnhandledException(e);
    }
}

class UnhandledExitDeathTest : public ::testing::Test {
protected:
    void SetUp() override { ErrorBoxesEnabled = false; }
    void TearDown() override
    {
        RValue none{};
        none.kind = VALUE_UNDEFINED;
        SetUnhandledExceptionHandler(none);
        ErrorBoxesEnabled = true;
    }
    vmtest::Harness h;
};

// Guards: the handler's result must become the exit code, not the fixed 1.
TEST_F(UnhandledExitDeathTest, HandlerReturning3GivesExitCode3)
{
    CScript* script = h.Script(0, "on_unhandled", "push.i 3\nconv.i.v\nret.v\n", 1);
    auto* method = new CScriptRef(0, VALUE_UNSET);
    method->script = script;
    SetUnhandledExceptionHandler(MethodValue(method));
    EXPECT_EXIT(RaiseAndHandle("caught by the handler"), ::testing::ExitedWithCode(3), "");
    RValue none{};
    none.kind = VALUE_UNDEFINED;
    SetUnhandledExceptionHandler(none);
    method->FreeNow(false);
}

// Guards: with no handler the player must still see what went wrong (the
// report framed by two rules of 92 '#') and the process fails with code 1.
TEST_F(UnhandledExitDeathTest, NoHandlerShowsTheFramedReportAndExitsWith1)
{
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);  // the report goes to the output console (stdout)
            RaiseAndHandle("nobody catches this");
        },
        ::testing::ExitedWithCode(1), "ERROR!!! :: #{92}\n[^#]*nobody catches this[^#]*#{92}\n");
}

}  // namespace
