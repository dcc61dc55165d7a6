// The window's close button in a running game: the main loop's pump sees the
// request, and the game then ends through its normal end events.
#include <SDL.h>
#include <gtest/gtest.h>

#include "game/main_window.h"
#include "room_game_support.h"

namespace {

using namespace roomgame;

class WindowCloseTest : public RoomGameTest {
protected:
    void SetUp() override
    {
        RoomGameTest::SetUp();
        ASSERT_TRUE(PlatformWindow_Start(false));
    }
    void TearDown() override
    {
        MainWindow_Destroy();
        RoomGameTest::TearDown();
    }
};

TEST_F(WindowCloseTest, CloseEventEndsTheLoopAndTheGameEndRuns)
{
    LoadGame({Probed("obj_a")}, {Room("rm_only", {Inst(0, 100001)})});
    StartGame();
    g_log.clear();

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    int frames = 0;
    while (MainWindow_PumpMessages() && frames < 3) ++frames;
    EXPECT_EQ(frames, 0);

    EndGame();
    const std::vector<Ran> expected = {{kRoomEnd, 100001, 0}, {kGameEnd, 100001, 0}};
    EXPECT_EQ(g_log, expected);
}

}  // namespace
