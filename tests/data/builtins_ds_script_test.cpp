// Container built-ins called from assembled scripts, as the interpreter runs
// them: results, console lines and raised errors.
#include <string>

#include "data/ds_builtin_fixture.h"
#include "support/vm_harness.h"

namespace {

// Unlike the other container tests, this one runs assembled code through a Harness. The harness is
// a member, so it is built before SetUp runs, which gives the registration there its place in the
// order.
class DsScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Scripts in these tests name containers by fixed numbers such as 0, so the pools must be
        // empty when each test starts.
        Ds_FreeAll();
        InitDsFunctions();  // after the harness cleared the table
    }
    void TearDown() override { Ds_FreeAll(); }
    std::string RunText(const char* source)
    {
        RValue r = h.Run(h.Code(source));
        // The text is taken before the release, because the result may hold the string it is read
        // from.
        std::string text = DsTextOf(r);
        ReleaseValue(&r);
        return text;
    }
    vmtest::Harness h;
};

TEST_F(DsScriptTest, AListWrittenFromAScriptReadsBackInAnother)
{
    // Arguments are pushed last to first: "ab" goes on before the list index 0. The index returned
    // by the create call is thrown away, since the first list is known to be 0.
    EXPECT_EQ(RunText(R"(
        call.i ds_list_create, 0
        popz.v
        push.s "ab"
        conv.s.v
        push.i 0
        conv.i.v
        call.i ds_list_add, 2
        popz.v
        push.i 0
        conv.i.v
        call.i ds_list_write, 1
        ret.v
    )"),
              "2F0100000100000001000000020000006162");
    // The list from the first script is still alive, because containers outlast the script that
    // made them. The new list is therefore 1, and the code reads into 1 and looks up position 0
    // there.
    EXPECT_EQ(RunText(R"(
        call.i ds_list_create, 0
        popz.v
        push.s "2F0100000100000001000000020000006162"
        conv.s.v
        push.i 1
        conv.i.v
        call.i ds_list_read, 2
        popz.v
        push.i 0
        conv.i.v
        push.i 1
        conv.i.v
        call.i ds_list_find_value, 2
        ret.v
    )"),
              "ab");
}

TEST_F(DsScriptTest, WarningsReachTheOutputConsole)
{
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(OutputConsole, console);
    // Read from the last push back, the calls are ds_list_set(0, -1, 5) and ds_grid_set(0, 2, 0,
    // 1). On a 2 by 2 grid column 2 is just outside. Both lines appearing shows that the first
    // warning does not stop the script.
    RunText(R"(
        call.i ds_list_create, 0
        popz.v
        push.i 5
        conv.i.v
        push.i -1
        conv.i.v
        push.i 0
        conv.i.v
        call.i ds_list_set, 3
        popz.v
        push.i 2
        conv.i.v
        push.i 2
        conv.i.v
        call.i ds_grid_create, 2
        popz.v
        push.i 1
        conv.i.v
        push.i 0
        conv.i.v
        push.i 2
        conv.i.v
        push.i 0
        conv.i.v
        call.i ds_grid_set, 4
        popz.v
        push.i 0
        conv.i.v
        ret.v
    )");
    EXPECT_EQ(console.text,
              "LIST 0 index is negative (-1)\n"
              "Grid 0, index out of bounds writing [2,0] - size is [2,2]\n");
}

TEST_F(DsScriptTest, AMissingNestedListRaisesFromTheScript)
{
    // The list that exists is 0, but the value passed is 5, so the nested add has nothing valid to
    // store.
    CCode* code = h.Code(R"(
        call.i ds_map_create, 0
        popz.v
        call.i ds_list_create, 0
        popz.v
        push.i 5
        conv.i.v
        push.s "l"
        conv.s.v
        push.i 0
        conv.i.v
        call.i ds_map_add_list, 3
        ret.v
    )");
    const std::string message = testsupport::RaisedMessage([&] {
        RValue r = h.Run(code);
        ReleaseValue(&r);
    });
    // The message is searched, not compared whole, so text added around it by the script run does
    // not matter.
    EXPECT_NE(message.find("Invalid list index for value"), std::string::npos) << message;
}

}  // namespace
