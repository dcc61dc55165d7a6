// The window's place, the displays' modes and the global mouse under SDL's
// offscreen driver, and what they answer without video.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/window.h"

namespace {

// Every test gets its own video start and a 320 by 200 window. GoogleTest calls TearDown even when
// an ASSERT in SetUp failed, so PlatformWindow_Stop must also cope with a start that did not
// succeed or a window that was not created.
class WindowDisplayTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PlatformWindow_Start(false)) << SDL_GetError();
        WindowSpec spec;
        spec.width = 320;
        spec.height = 200;
        ASSERT_TRUE(PlatformWindow_Create(spec));
    }
    void TearDown() override { PlatformWindow_Stop(); }
};

TEST_F(WindowDisplayTest, TheClientRectIsReadAndSet)
{
    int32_t width = 0, height = 0;
    ASSERT_TRUE(PlatformWindow_ClientSize(&width, &height));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    // The size is read back exactly, but for the position only the success of the call is checked,
    // so the test does not depend on where the driver puts the window.
    PlatformWindow_SetClientRect(10, 20, 400, 300);
    ASSERT_TRUE(PlatformWindow_ClientSize(&width, &height));
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
    int32_t x = -1, y = -1;
    EXPECT_TRUE(PlatformWindow_ClientPosition(&x, &y));
    // Sizes below 1 are not asked of SDL.
    PlatformWindow_SetClientRect(0, 0, 0, 300);
    ASSERT_TRUE(PlatformWindow_ClientSize(&width, &height));
    // Only the width can show that the call was ignored: the height asked for, 300, is the one the
    // window already had.
    EXPECT_EQ(width, 400);
}

TEST_F(WindowDisplayTest, TheCurrentModeHasADepthOfSixteenOrThirtyTwo)
{
    const int32_t display = PlatformWindow_DisplayIndex();
    ASSERT_GE(display, 0);
    DisplayMode current;
    ASSERT_TRUE(PlatformDisplay_CurrentMode(display, &current));
    EXPECT_GT(current.width, 0);
    EXPECT_GT(current.height, 0);
    EXPECT_TRUE(current.bitsPerPixel == 16 || current.bitsPerPixel == 32) << current.bitsPerPixel;
    // The offscreen driver lists one mode (of no size); past the list, nothing.
    const int32_t count = PlatformDisplay_ModeCount(display);
    ASSERT_GT(count, 0);
    DisplayMode listed;
    EXPECT_TRUE(PlatformDisplay_Mode(display, 0, &listed));
    // Indices run from 0 to count - 1, so count itself is the first one past the list and must be
    // refused.
    EXPECT_FALSE(PlatformDisplay_Mode(display, count, &listed));
}

// A plain TEST, because the fixture would start video first. Here the start is told to go without
// it and returns false, and the calls after it must still be harmless.
TEST(WindowDisplayNoVideo, EverythingAnswersNothing)
{
    ASSERT_FALSE(PlatformWindow_Start(true));
    int32_t width = 7, height = 7;
    EXPECT_FALSE(PlatformWindow_ClientSize(&width, &height));
    EXPECT_EQ(PlatformWindow_DisplayIndex(), -1);
    DisplayMode mode;
    EXPECT_FALSE(PlatformDisplay_CurrentMode(0, &mode));
    EXPECT_EQ(PlatformDisplay_ModeCount(0), 0);
    EXPECT_FALSE(PlatformWindow_SetFullScreenMode(mode));
    EXPECT_FALSE(PlatformWindow_HasFocus());
    // Starting from 5 shows that the call writes zeros itself instead of leaving the variables
    // untouched.
    int32_t x = 5, y = 5;
    PlatformMouse_GlobalPosition(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // Neither this call nor the stop returns anything to compare; the test asks only that both
    // come back without video.
    PlatformMouse_WarpGlobal(1, 1);
    PlatformWindow_Stop();
}

}  // namespace
