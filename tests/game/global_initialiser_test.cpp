// The script preparation's global initialisers: they run in GLOB order, and a
// room-change request of -100 (the game ending) stops the ones still to run.
#include <gtest/gtest.h>

#include <string>

#include "data_file_support.h"
#include "game/game_loop_state.h"
#include "game/script_prepare.h"
#include "vm/script_table.h"

namespace {

int32_t g_requestToSet = 0;
bool g_secondRan = false;

void SetRoomChangeRequest(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    RoomChangeRequest = g_requestToSet;
}

void MarkSecond(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    g_secondRan = true;
}

class GlobalInitialiserTest : public DataFileTest {
protected:
    void TearDown() override
    {
        Script_Free();
        RoomChangeRequest = 0;
        DataFileTest::TearDown();
    }
};

// Guards: initialisers after the one that ends the game must not run (they
// would touch a game that is shutting down).
TEST_F(GlobalInitialiserTest, RequestOfMinus100StopsTheRemainingInitialisers)
{
    struct Case {
        int32_t request;
        bool secondRuns;
    };
    for (const Case c : {Case{kRoomChangeEndGame, false}, Case{5, true}, Case{0, true}}) {
        RegisterBuiltinFunction("set_room_change_request", SetRoomChangeRequest, 0, 0);
        RegisterBuiltinFunction("mark_second", MarkSecond, 0, 0);
        kvtool::DataFileWriter w;
        const int32_t first = w.AddCode({"glob_first", "call.i set_room_change_request, 0\npopz.v\n", 0, 0, {}});
        const int32_t second = w.AddCode({"glob_second", "call.i mark_second, 0\npopz.v\n", 0, 0, {}});
        ASSERT_GE(first, 0);
        ASSERT_GE(second, 0);
        w.AddGlobalInit(first);
        w.AddGlobalInit(second);
        Load(Build(w));
        std::string out, err;
        ASSERT_TRUE(ScanAndWalk(&out, &err)) << err;
        ASSERT_EQ(GLOB_CodeIndices().size(), 2u);

        RoomChangeRequest = 0;
        g_requestToSet = c.request;
        g_secondRan = false;
        EXPECT_TRUE(Script_Prepare());
        EXPECT_EQ(RoomChangeRequest, c.request);
        EXPECT_EQ(g_secondRan, c.secondRuns) << "request " << c.request;

        Script_Free();
        RoomChangeRequest = 0;
        FreeGameData();
        ClearBuiltinFunctions();
    }
}

}  // namespace
