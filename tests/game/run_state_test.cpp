/*
 * Checks the run-state globals from both ends of a run: RunState_Init has to overwrite what an
 * earlier run left there, and RunState_Free has to drop the texts and reset the numbers. The
 * fixture frees the state after each test, so captions and paths made by one test do not reach the
 * next.
 */
#include "game/run_state.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/string_record.h"
#include "debug/debugger_link.h"
#include "gfx/shutdown_steps.h"

namespace {

class RunStateTest : public testing::Test {
protected:
    // Runs after a failed ASSERT as well. In the test that frees the state itself this is a second
    // RunState_Free, which then meets captions that are already null.
    void TearDown() override { RunState_Free(); }
};

TEST_F(RunStateTest, InitGivesTheStartValues)
{
    // Values unlike the defaults go in first, so a pass shows that Init wrote the fields: lives
    // must go from 3 to -1, not merely start there.
    g_RunState.score = 55;
    g_RunState.lives = 3;
    GameRunning = true;
    DebuggerPaused = true;
    QuitRequested = true;
    RunState_Init();
    EXPECT_EQ(g_RunState.lives, -1);
    EXPECT_DOUBLE_EQ(g_RunState.health, 100.0);
    EXPECT_EQ(g_RunState.score, 0);
    EXPECT_EQ(g_RunState.gameId, 0);
    EXPECT_EQ(g_RunState.transitionKind, 0);
    EXPECT_EQ(g_RunState.showScore, 1);
    EXPECT_EQ(g_RunState.showScoreSet, 0);
    EXPECT_EQ(g_RunState.showLives, 0);
    EXPECT_EQ(g_RunState.showHealth, 0);
    EXPECT_EQ(g_RunState.cursorSprite, -1);
    EXPECT_EQ(g_RunState.cursorFrame, 0);
    EXPECT_EQ(g_RunState.drawEventEnabled, 1);
    EXPECT_EQ(g_RunState.viewBeingDrawn, 0);
    EXPECT_EQ(g_RunState.currentRoom, nullptr);
    EXPECT_FALSE(GameRunning);
    EXPECT_FALSE(DebuggerPaused);
    EXPECT_FALSE(QuitRequested);
    EXPECT_EQ(g_AppSurface.surfaceId, kNoApplicationSurface);
    EXPECT_EQ(g_AppSurface.width, -1);
    EXPECT_TRUE(g_AppSurface.autoDraw);
}

TEST_F(RunStateTest, CaptionsAreFreshRecordsOfThePrefixes)
{
    RunState_Init();
    struct Case {
        StringRecord* record;
        const char* text;
    } cases[] = {{g_RunState.captionScore, "Score: '"},
                 {g_RunState.captionLives, "Lives: "},
                 {g_RunState.captionHealth, "Health: "}};
    for (const Case& c : cases) {
        ASSERT_NE(c.record, nullptr);
        EXPECT_STREQ(c.record->text, c.text);
        // The length leaves out the terminator: "Lives: " counts 7.
        EXPECT_EQ(c.record->length, static_cast<int32_t>(std::strlen(c.text)));
        EXPECT_EQ(c.record->refCount, 1);
    }
}

// Guards against leaks across restarts: Free releases the captions and the
// run's texts and leaves them null.
TEST_F(RunStateTest, FreeReleasesTextsAndCaptions)
{
    RunState_Init();
    RunState_SetGameFilePath("/games/a/data.win");
    // Shows that there is a text to release; without it the null check after RunState_Free would
    // prove nothing.
    ASSERT_STREQ(GameFilePath, "/games/a/data.win");
    g_RunState.gameId = 77;
    RunState_Free();
    EXPECT_EQ(GameFilePath, nullptr);
    EXPECT_EQ(WorkingDirectory, nullptr);
    EXPECT_EQ(QueuedSaveName, nullptr);
    EXPECT_EQ(g_RunState.captionScore, nullptr);
    EXPECT_EQ(g_RunState.captionLives, nullptr);
    EXPECT_EQ(g_RunState.captionHealth, nullptr);
    EXPECT_EQ(g_RunState.gameId, 0);
}

TEST_F(RunStateTest, SetCurrentRoomStoresThePointer)
{
    // No room lives at this address. The test works only while SetCurrentRoom stores the pointer
    // without reading through it.
    CRoom* room = reinterpret_cast<CRoom*>(0x1000);
    SetCurrentRoom(room);
    EXPECT_EQ(g_RunState.currentRoom, room);
    // Also takes the made-up pointer out again before TearDown runs RunState_Free.
    SetCurrentRoom(nullptr);
    EXPECT_EQ(g_RunState.currentRoom, nullptr);
}

}  // namespace
