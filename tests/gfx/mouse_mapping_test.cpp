// Window points to room points and back, the letterbox, and the game
// window's stored requests.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/header_flags.h"
#include "display_test_support.h"
#include "game/main_window.h"
#include "game/run_state.h"
#include "gfx/camera.h"
#include "gfx/game_window.h"
#include "gfx/mouse_mapping.h"
#include "gfx/shutdown_steps.h"
#include "room/room.h"

namespace {

// The mapping code reads global window, view port and camera state, so the fixture resets it both
// before and after a test. A test starts with a 100 x 100 window over a surface of the same size,
// so window and surface pixels coincide until it calls Window itself.
class MouseMappingTest : public testing::Test {
protected:
    void SetUp() override
    {
        ViewPorts = ViewPortsState{};
        CameraManager_Shutdown();
        GameWindow_Reset();  // no caption or colour from an earlier test
        g_Display = DisplayState{};
        AppSurface_ResetWords();
        WindowSizeCountdown = 0;  // a window test elsewhere may leave it running
        Window(100, 100, 100, 100);
        Graphics_SetHost(&host_);
    }
    void TearDown() override
    {
        // The global host pointer refers to host_, a member that dies with the fixture, so it must
        // be dropped before TearDown ends. The currentRoom pointer to room_ is cleared for the
        // same reason.
        Graphics_SetHost(nullptr);
        CameraManager_Shutdown();
        g_RunState.currentRoom = nullptr;
        GameVersion2Flag = false;
        ViewPorts = ViewPortsState{};
        g_Display = DisplayState{};
        AppSurface_ResetWords();
        WindowSizeCountdown = 0;
        GameWindow_Reset();
        Window_SetDisplayBoundsQuery(nullptr);
    }
    // Changes the client and surface sizes alone; keepAspect and the rest of g_Display stay as the
    // test left them.
    static void Window(int32_t clientW, int32_t clientH, int32_t surfaceW, int32_t surfaceH)
    {
        g_Display.clientWidth = clientW;
        g_Display.clientHeight = clientH;
        g_AppSurface.width = surfaceW;
        g_AppSurface.height = surfaceH;
    }
    // View i shows (vx, vy, vw, vh) of the room in port (px, py, pw, ph).
    static void View(int32_t i, float px, float py, float pw, float ph, float vx, float vy, float vw, float vh,
                     float angle = 0, int32_t surface = -1, int32_t camera = -1)
    {
        ViewPorts_Set(i, px, py, pw, ph, vx, vy, vw, vh, angle, surface, camera);
    }

    displaytest::FakeHost host_;
    CRoom room_;
};

TEST_F(MouseMappingTest, KeepAspectLetterboxesAndMapsToSurfacePixels)
{
    Window(1280, 720, 640, 480);
    g_Display.keepAspect = true;
    // The scale is the smaller of 1280 / 640 = 2 and 720 / 480 = 1.5. The picture is then 960 wide
    // and 720 high, which leaves (1280 - 960) / 2 = 160 on each side.
    const LetterboxRect box = Window_GetLetterbox();
    EXPECT_EQ(box.left, 160);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 1120);
    EXPECT_EQ(box.bottom, 720);
    int32_t px = -1, py = -1;
    Mouse_WindowToSurface(160, 0, &px, &py);
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 0);
    // The box's right and bottom edges are exclusive, so this is its last pixel: (1119 - 160) /
    // 1.5 = 639.3 and 719 / 1.5 = 479.3, both cut down to the last surface pixel.
    Mouse_WindowToSurface(1119, 719, &px, &py);
    EXPECT_EQ(px, 639);
    EXPECT_EQ(py, 479);

    g_Display.keepAspect = false;
    const LetterboxRect whole = Window_GetLetterbox();
    EXPECT_EQ(whole.left, 0);
    EXPECT_EQ(whole.right, 1280);
}

struct ViewCase {
    float angle;
    float wx, wy;
    float roomX, roomY;
};

TEST_F(MouseMappingTest, WithoutCamerasTheViewRectangleAndAngleMap)
{
    // The view turns about its centre (50, 50). At 90 degrees the window corner (0, 0), which is
    // (-50, -50) from the centre, lands at (50, -50) from it, so at room (100, 0). The centre
    // itself stays put.
    const ViewCase cases[] = {
        {0, 0, 0, 0, 0},
        {0, 25, 75, 25, 75},
        {90, 0, 0, 100, 0},
        {90, 50, 50, 50, 50},
        {180, 0, 0, 100, 100},
    };
    View(0, 0, 0, 100, 100, 0, 0, 100, 100);
    for (const ViewCase& c : cases) {
        ViewPorts.records[0].angle = c.angle;
        // No case expects -7, so an output the call failed to write would show up.
        float x = -7, y = -7;
        Mouse_WindowToView(0, c.wx, c.wy, &x, &y);
        EXPECT_EQ(x, c.roomX) << c.angle << " " << c.wx;
        EXPECT_EQ(y, c.roomY) << c.angle << " " << c.wy;
    }
}

TEST_F(MouseMappingTest, RoundingIsToEvenAndUnusableRecordsLeaveTheOutputs)
{
    // Half a room pixel per window pixel: 1 -> 0.5 -> 0, 3 -> 1.5 -> 2.
    View(0, 0, 0, 100, 100, 0, 0, 50, 50);
    float x = 0, y = 0;
    Mouse_WindowToView(0, 1, 3, &x, &y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 2.0f);

    x = y = -7;
    Mouse_WindowToView(1, 1, 1, &x, &y);   // record not in use
    Mouse_WindowToView(40, 1, 1, &x, &y);  // beyond the table
    View(2, 0, 0, 0, 100, 0, 0, 50, 50);   // zero port width
    Mouse_WindowToView(2, 1, 1, &x, &y);
    EXPECT_EQ(x, -7.0f);
    EXPECT_EQ(y, -7.0f);
}

TEST_F(MouseMappingTest, RoomToWindowInvertsTheViewMapping)
{
    // The view is twice the size of its port, so room distances halve and the port's corner is
    // added: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45.
    View(0, 10, 20, 100, 100, 0, 0, 200, 200);
    float x = 0, y = 0;
    Mouse_RoomToWindow(0, 100, 50, &x, &y);
    EXPECT_EQ(x, 60.0f);
    EXPECT_EQ(y, 45.0f);
    // Both inputs are ties, so rounding half up would give 3 and 4 instead of 2 and 4.
    Mouse_RoomToWindow(5, 2.5f, 3.5f, &x, &y);  // no record: rounded to even
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(y, 4.0f);
}

TEST_F(MouseMappingTest, WithCamerasTheInverseViewProjectionMaps)
{
    GameVersion2Flag = true;
    CCamera* camera = CameraManager_CreateCamera();
    camera->viewX = 200;
    camera->viewY = 100;
    camera->viewWidth = 100;
    camera->viewHeight = 100;
    camera->angle = 90;
    // Rebuild comes after the last field is set, so that it works from the final position, size
    // and angle.
    camera->Rebuild();
    View(0, 0, 0, 100, 100, 200, 100, 100, 100, 90, -1, camera->id);
    float x = 0, y = 0;
    // The port's centre is the view's centre at any angle: 200 + 50 and 100 + 50.
    Mouse_WindowToView(0, 50, 50, &x, &y);
    EXPECT_EQ(x, 250.0f);
    EXPECT_EQ(y, 150.0f);
    // A quarter turn: the window's x axis runs along the room's y axis.
    float x2 = 0, y2 = 0;
    Mouse_WindowToView(0, 90, 50, &x2, &y2);
    // The point is 40 pixels right of the window's centre, and that offset must turn up on the
    // room's y axis. The absolute value accepts either direction of turn.
    EXPECT_NEAR(std::fabs(y2 - 150.0f), 40.0f, 1.0f);
    EXPECT_NEAR(x2, 250.0f, 1.0f);
    // And back to the window.
    Mouse_RoomToWindow(0, 250, 150, &x, &y);
    EXPECT_EQ(x, 50.0f);
    EXPECT_EQ(y, 50.0f);
    // An unknown camera leaves the outputs.
    ViewPorts.records[0].camera = 99;
    x = y = -7;
    Mouse_WindowToView(0, 50, 50, &x, &y);
    EXPECT_EQ(x, -7.0f);
}

TEST_F(MouseMappingTest, WindowToRoomScalesWhenEveryViewDrawsToASurface)
{
    room_.width = 200;
    room_.height = 400;
    room_.views[0].visible = true;
    g_RunState.currentRoom = &room_;
    // Surface 3 takes the only visible view off the window. The window is then stretched over the
    // whole room: 50 * 200 / 100 = 100 across and 25 * 400 / 100 = 100 down, and no view is found
    // under the point.
    View(0, 0, 0, 100, 100, 0, 0, 100, 100, 0, 3);
    float x = 0, y = 0;
    Mouse_WindowToRoom(50, 25, &x, &y);
    EXPECT_EQ(x, 100.0f);
    EXPECT_EQ(y, 100.0f);
    EXPECT_EQ(Mouse_GetViewUnder(50, 25), -1);
}

TEST_F(MouseMappingTest, WindowToRoomWalksDownAndKeepsTheLastCandidate)
{
    // The window is larger than both ports, so (150, 150) can be inside the window and outside the
    // views.
    Window(200, 200, 200, 200);
    room_.views[0].visible = room_.views[1].visible = true;
    g_RunState.currentRoom = &room_;
    View(0, 0, 0, 100, 100, 0, 0, 100, 100);
    View(1, 0, 0, 100, 100, 500, 500, 100, 100);
    float x = 0, y = 0;
    Mouse_WindowToRoom(50, 50, &x, &y);
    EXPECT_EQ(x, 550.0f);  // view 1 is tried first and holds the point
    EXPECT_EQ(Mouse_GetViewUnder(50, 50), 1);
    // View 1 is mapped first and would give 650; view 0 is mapped after it and overwrites that
    // with 150. A miss therefore still fills the outputs, and only Mouse_GetViewUnder tells it
    // from a hit.
    Mouse_WindowToRoom(150, 150, &x, &y);
    EXPECT_EQ(x, 150.0f);  // neither holds it: view 0's mapping stays
    EXPECT_EQ(y, 150.0f);
    EXPECT_EQ(Mouse_GetViewUnder(150, 150), -1);
}

TEST_F(MouseMappingTest, ViewPortCountFollowsSetAndClear)
{
    View(3, 0, 0, 1, 1, 0, 0, 1, 1);
    // Setting a record that is already in use must not count it twice, just as the second clear
    // below must not subtract twice.
    View(3, 0, 0, 1, 1, 0, 0, 1, 1);
    View(4, 0, 0, 1, 1, 0, 0, 1, 1);
    EXPECT_EQ(ViewPorts.count, 2);
    ViewPorts_Clear(3);
    ViewPorts_Clear(3);
    EXPECT_EQ(ViewPorts.count, 1);
    ViewPorts_Set(-1, 0, 0, 1, 1, 0, 0, 1, 1, 0, -1, -1);  // ignored
    ViewPorts_Reset();
    EXPECT_EQ(ViewPorts.count, 0);
    EXPECT_FALSE(ViewPorts.records[4].inUse);
}

TEST_F(MouseMappingTest, UnmappedCursorConstantIsStoredOnly)
{
    // The value 3 is a marker: it shows that a constant without a mapped cursor is remembered for
    // the getter but leaves the main window's cursor alone.
    g_MainWindow.cursor = 3;
    Window_SetCursor(-20);
    EXPECT_EQ(Window_GetCursor(), -20);
    EXPECT_EQ(g_MainWindow.cursor, 3);
    // Pairs of constant and expected cursor index. Several constants may share an index, as -12
    // and -21 do, and -1 means there is no mapping.
    const int32_t mapped[][2] = {{0, 0}, {-2, 0}, {-1, 1}, {-5, 1}, {-12, 10}, {-21, 10}, {-18, 11}, {-22, 14}, {5, -1}};
    for (const auto& m : mapped) EXPECT_EQ(Window_CursorFor(m[0]), m[1]) << m[0];
}

TEST_F(MouseMappingTest, SetSizeSchedulesTheCountdown)
{
    host_.rectWidth = 320;
    host_.rectHeight = 240;
    WindowSizeCountdown = 0;
    // A size with a zero side is refused as a whole: the request keeps its reset value of -1
    // although the height is usable.
    Window_SetSize(0, 100);
    EXPECT_EQ(GameWindow.requestedWidth, -1);
    EXPECT_EQ(WindowSizeCountdown, 0);
    // This equals the size the host already reports, so the request is stored but no resize is
    // scheduled.
    Window_SetSize(320, 240);
    EXPECT_EQ(GameWindow.requestedWidth, 320);
    EXPECT_EQ(WindowSizeCountdown, 0);
    Window_SetSize(400, 300);
    EXPECT_EQ(WindowSizeCountdown, 10);
    // A countdown that is already running is not restarted, so repeated size requests cannot keep
    // putting off the update.
    WindowSizeCountdown = 1;
    Window_SetSize(500, 300);
    EXPECT_EQ(WindowSizeCountdown, 1);
}

TEST_F(MouseMappingTest, FullscreenSwitchSchedulesAnUpdateOnlyOnChange)
{
    // The switch to full screen saves this width as windowedWidth, which is checked at the end.
    g_Display.clientWidth = 320;
    Window_SetFullscreen(false);
    EXPECT_EQ(WindowSizeCountdown, 0);
    Window_SetFullscreen(true);
    EXPECT_TRUE(Window_GetFullscreen());
    EXPECT_EQ(WindowSizeCountdown, 10);
    EXPECT_EQ(g_Display.windowedWidth, 320);
}

TEST_F(MouseMappingTest, CaptionAndColourAreKept)
{
    EXPECT_EQ(Window_GetCaption(), nullptr);
    Window_SetCaption("Ünïcode", false);
    EXPECT_STREQ(Window_GetCaption(), "Ünïcode");
    // A null caption is stored as an empty string, so the getter answers null only while no
    // caption has been set.
    Window_SetCaption(nullptr, true);
    EXPECT_STREQ(Window_GetCaption(), "");
    Window_SetColour(0x123456);
    // The colour is stored with its top byte forced to FF, and the getter takes that byte off
    // again.
    EXPECT_EQ(GameWindow.colour, 0xFF123456u);
    EXPECT_EQ(Window_GetColour(), 0x123456u);
}

TEST_F(MouseMappingTest, PlaceAndClientSizeGoThroughTheWindowLayer)
{
    host_.rectX = 100, host_.rectY = 50, host_.rectWidth = 320, host_.rectHeight = 240;
    EXPECT_EQ(Window_GetX(), 100);
    EXPECT_EQ(Window_GetY(), 50);
    EXPECT_EQ(Window_GetClientWidth(), 320);
    EXPECT_EQ(Window_GetClientHeight(), 240);
    // Remembers where the log stands, so the comparison below covers only the calls made from here
    // on.
    const size_t from = host_.calls.size();
    Window_SetPosition(10, 20);
    g_Display.displayWidth = 1920;
    g_Display.displayHeight = 1080;
    // Centres the client area on the display: (1920 - 320) / 2 = 800 and (1080 - 240) / 2 = 420.
    Window_Center();
    host_.focus = false;
    Window_SetMousePos(5, 5);  // not while the window is inactive
    host_.focus = true;
    // The position is relative to the client area that was just centred, so the warp goes to 800 +
    // 5 and 420 + 6.
    Window_SetMousePos(5, 6);
    EXPECT_EQ(host_.CallsFrom(from), "SetClientRect 10 20 320 240; SetClientRect 800 420 320 240; WarpMouse 805 426");
    g_Display.fullScreen = true;
    Window_SetPosition(0, 0);  // nothing in full screen
    EXPECT_EQ(host_.rectX, 800);
}

// Bounds are given as edges, not sizes. The displays meet at x = 1920, and the second is 1280
// wide.
std::vector<DisplayBounds> TwoDisplays() { return {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}}; }

TEST_F(MouseMappingTest, VisibleRectsClipToEachDisplay)
{
    Window_SetDisplayBoundsQuery(TwoDisplays);
    // The rectangle crosses the seam, so 120 columns fall on the first display and 80 on the
    // second. Each entry holds the clipped rectangle followed by the full bounds of its display.
    std::vector<VisibleRect> rects = Window_GetVisibleRects(1800, 100, 2000, 200);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], (VisibleRect{1800, 100, 1920, 200, 0, 0, 1920, 1080}));
    EXPECT_EQ(rects[1], (VisibleRect{1920, 100, 2000, 200, 1920, 0, 3200, 1024}));
    rects = Window_GetVisibleRects(-500, -500, -100, -100);
    // A display the rectangle misses may only be reported with an all-zero clip, never with
    // inverted edges.
    for (const VisibleRect& r : rects) {
        EXPECT_EQ(r[0], 0.0);
        EXPECT_EQ(r[1], 0.0);
        EXPECT_EQ(r[2], 0.0);
        EXPECT_EQ(r[3], 0.0);
    }
}

}  // namespace
