// The pointer-device and GUI size built-ins: button tests per device, raw
// positions, the window-to-GUI mapping, and the GUI settings they write.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/matrix.h"
#include "gfx/surface.h"
#include "input/io_state.h"
#include "input/device_point.h"
#include "net/os_services.h"
#include "net/platform_services.h"
#include "room/room_draw.h"
#include "support/builtin_call_support.h"
#include "support/value_builders.h"

namespace {

using testvals::Real;

// Sets the global mouse and GUI state directly, calls the built-ins by name and checks what they
// return or write back. The fixture saves the GUI settings, the inverse GUI matrix, the surface
// words and the mouse arrays, and restores them after each test, so tests may overwrite them
// freely. The GUI tests follow the settings from the setters to the size queries, and the pointer
// tests go from the mouse arrays through the matrix or the button lookup.
class PlatformDeviceTest : public HeldBuiltinCallTest {
protected:
    void SetUp() override
    {
        ClearBuiltinFunctions();
        RegisterPellixFunctions();
        savedGui_ = g_RoomDraw.gui;
        savedInverse_ = g_RoomDraw.inverseGUI;
        savedSurface_ = g_AppSurface;
        std::memcpy(savedX_, g_MouseX, sizeof savedX_);
        std::memcpy(savedY_, g_MouseY, sizeof savedY_);
        std::memcpy(savedHeld_, g_MouseHeld, sizeof savedHeld_);
        // Starts each test with no button held, so the "none" and "any" answers depend only on
        // what the test sets.
        std::memset(g_MouseHeld, 0, sizeof g_MouseHeld);
    }
    void TearDown() override
    {
        g_RoomDraw.gui = savedGui_;
        g_RoomDraw.inverseGUI = savedInverse_;
        g_AppSurface = savedSurface_;
        std::memcpy(g_MouseX, savedX_, sizeof savedX_);
        std::memcpy(g_MouseY, savedY_, sizeof savedY_);
        std::memcpy(g_MouseHeld, savedHeld_, sizeof savedHeld_);
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        ClearBuiltinFunctions();
    }
    GUISettings savedGui_;
    Matrix savedInverse_;
    AppSurfaceWords savedSurface_;
    // Sized by the same device and button counts as the globals, because the memcpy calls take
    // their length from these copies.
    int32_t savedX_[kMouseDeviceCount], savedY_[kMouseDeviceCount];
    uint8_t savedHeld_[kMouseDeviceCount][kMouseButtonCount];
};

TEST_F(PlatformDeviceTest, MaximiseWithoutArgumentsResetsScalesAndOffsets)
{
    // Values that differ from the defaults, so the reset has something visible to undo.
    g_RoomDraw.gui.scaleX = 3.0f;
    g_RoomDraw.gui.offsetY = 5.0f;
    g_RoomDraw.gui.width = 100;
    g_AppSurface.width = 640;
    g_AppSurface.height = 480;
    EXPECT_EQ(Call("display_set_gui_maximise", {}).Kind(), VALUE_UNDEFINED);
    // A reference to the live settings, so the checks after the second call see its changes too.
    const GUISettings& g = g_RoomDraw.gui;
    EXPECT_TRUE(g.maximise);
    EXPECT_EQ(g.scaleX, 1.0f);
    EXPECT_EQ(g.scaleY, 1.0f);
    // 2147483648 is the value an offset holds when none was given.
    EXPECT_EQ(g.offsetX, 2147483648.0f);
    EXPECT_EQ(g.offsetY, 2147483648.0f);
    // With the width at -1 the size queries fall back to the application surface, hence 640 and
    // 480 below.
    EXPECT_EQ(g.width, -1);
    EXPECT_EQ(Call("display_get_gui_width", {}).real, 640.0);
    EXPECT_EQ(Call("display_get_gui_height", {}).real, 480.0);

    // The arguments are the two scales and the x offset. The missing fourth leaves the y offset at
    // its "not given" value.
    Call("display_set_gui_maximize", {Real(2), Real(3), Real(10)});
    EXPECT_EQ(g.scaleX, 2.0f);
    EXPECT_EQ(g.scaleY, 3.0f);
    EXPECT_EQ(g.offsetX, 10.0f);
    EXPECT_EQ(g.offsetY, 2147483648.0f);
}

TEST_F(PlatformDeviceTest, SetGuiSizeTurnsMaximiseOff)
{
    // Turns maximise on with scales of 2 first, so the next call has to undo both.
    Call("display_set_gui_maximise", {Real(2), Real(2)});
    const RValue r = Call("display_set_gui_size", {Real(320), Real(200)});
    EXPECT_EQ(r.real, 0.0);
    const GUISettings& g = g_RoomDraw.gui;
    EXPECT_FALSE(g.maximise);
    EXPECT_EQ(g.scaleX, 1.0f);
    EXPECT_EQ(g.offsetX, 2147483648.0f);
    // An explicit size takes precedence over the application surface size.
    EXPECT_EQ(Call("display_get_gui_width", {}).real, 320.0);
    EXPECT_EQ(Call("display_get_gui_height", {}).real, 200.0);
}

TEST_F(PlatformDeviceTest, RawPositionsAndTheGuiMapping)
{
    g_MouseX[3] = 50;
    g_MouseY[3] = 21;
    Matrix m{};
    // Starting from identity leaves the other terms neutral; only the scale and translation of x
    // and y are then changed.
    Matrix_Identity(m);
    m.m[0] = 0.5f;   // x' = x / 2 + 1.25
    m.m[5] = 0.25f;  // y' = y / 4 - 3
    m.m[12] = 1.25f;
    m.m[13] = -3.0f;
    g_RoomDraw.inverseGUI = m;
    EXPECT_EQ(Call("device_mouse_raw_x", {Real(3)}).real, 50.0);
    EXPECT_EQ(Call("Pellix_MouseYRaw", {Real(3)}).real, 21.0);
    // 50 / 2 + 1.25 = 26.25, and for y 21 / 4 - 3 = 2.25; both are rounded down.
    EXPECT_EQ(Call("device_mouse_x_to_gui", {Real(3)}).real, 26.0);   // floor(26.25)
    EXPECT_EQ(Call("device_mouse_y_to_gui", {Real(3)}).real, 2.0);    // floor(2.25)
    // Both devices are out of range. The raw query answers 0, while the GUI mapping leaves its
    // result undefined.
    for (double device : {10.0, -1.0}) {
        EXPECT_EQ(Call("device_mouse_raw_x", {Real(device)}).real, 0.0);
        EXPECT_EQ(Call("device_mouse_x_to_gui", {Real(device)}).Kind(), VALUE_UNDEFINED);
        EXPECT_EQ(Call("device_mouse_y_to_gui", {Real(device)}).Kind(), VALUE_UNDEFINED);
    }
    EXPECT_EQ(DeviceMouseRawY(12), 0);
}

TEST_F(PlatformDeviceTest, ButtonTestsAnyNoneAndEach)
{
    struct Case {
        int32_t device, button;
        double held;
    };
    // The button index is one less than the button number the built-in takes, so this is button 2.
    g_MouseHeld[1][1] = 1;  // device 1, right button
    // Button -1 asks for any button and 0 for none. Device 0 has nothing held, so none is true
    // there; device -1 gives 0 even for none, because a bad device fails before the button is
    // considered.
    const Case cases[] = {
        {1, 2, 1}, {1, 1, 0}, {1, -1, 1}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {1, 6, 0}, {10, -1, 0}, {-1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Call("device_mouse_check_button", {Real(c.device), Real(c.button)}).real, c.held)
            << c.device << " " << c.button;
    }
    // A held button alone does not count as pressed or released; those tests don't answer from
    // g_MouseHeld.
    EXPECT_EQ(Call("device_mouse_check_button_pressed", {Real(1), Real(2)}).real, 0.0);
    EXPECT_EQ(Call("device_mouse_check_button_released", {Real(1), Real(-1)}).real, 0.0);
}

}  // namespace
