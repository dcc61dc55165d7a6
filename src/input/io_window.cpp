// The window side: the handlers the window procedure calls between frames,
// and the per-frame take-over of what they gathered.
#include <cstring>

#include "input/io_state.h"
#include "platform/window.h"

namespace {

constexpr int32_t kLeftShift = 160;
constexpr int32_t kRightShift = 161;
constexpr uint32_t kBackspace = 8;

// Set once the window side has been seeded from the frame side.
bool s_windowInputTaken = false;

// The mapped key, or -1 when the key event is to be dropped: codes above 255
// and map entries outside 0..255 (keyboard_set_map stores any value) index
// no table.
int32_t MappedKey(int32_t code)
{
    // A code outside the map goes round it unchanged and is refused by the range test below, as is
    // a map entry such as 300.
    const int32_t k = code >= 0 && code < kKeyCount ? g_KeyMap[code] : code;
    return k >= 0 && k < kKeyCount ? k : -1;
}

// State set on the frame side before the first frame survives into it.
void SeedWindowSide()
{
    // Without this, the first copies in IO_TakeWindowInput would overwrite values that were set on
    // the frame side alone.
    g_WinLastChar = g_KeyboardLastChar;
    std::memcpy(g_WinKeyboardString, g_KeyboardString, sizeof g_KeyboardString);
    g_WinKeyboardLastKey = g_KeyboardLastKey;
    g_WinKeyboardKey = g_KeyboardKey;
    g_WinMouseLastButton = g_MouseLastButton[0];
    g_WinMouseButton = g_MouseButton[0];
    std::memcpy(g_WinMouseHeld, g_MouseHeld[0], sizeof g_WinMouseHeld);
    std::memcpy(g_WinMouseReleased, g_MouseReleased[0], sizeof g_WinMouseReleased);
    std::memcpy(g_WinMousePressed, g_MousePressed[0], sizeof g_WinMousePressed);
    g_WinWheelUp = g_MouseWheelUp[0];
    g_WinWheelDown = g_MouseWheelDown[0];
    std::memcpy(g_WinKeyHeld, g_KeyHeld, sizeof g_WinKeyHeld);
    std::memcpy(g_WinKeyPressed, g_KeyPressed, sizeof g_WinKeyPressed);
    std::memcpy(g_WinKeyReleased, g_KeyReleased, sizeof g_WinKeyReleased);
}

// The window reports one Shift code for both keys; the sides come from the
// keyboard state, compared with last frame's table.
void PollShiftSide(int32_t key, bool right)
{
    if (PlatformKeyboard_ShiftDown(right)) {
        // g_KeyHeld is still last frame's table here, which turns a level into an edge: when Shift
        // goes down, the first frame gives pressed 1 and held 1, the next pressed 0 and held 1.
        g_WinKeyPressed[key] = g_KeyHeld[key] ? 0 : 1;
        g_WinKeyHeld[key] = 1;
        g_WinKeyReleased[key] = 0;
    } else {
        g_WinKeyReleased[key] = g_KeyHeld[key] ? 1 : 0;
        g_WinKeyHeld[key] = 0;
        g_WinKeyPressed[key] = 0;
    }
}

}  // namespace

void IO_OnKeyDown(int32_t code, uint32_t, bool repeated)
{
    const int32_t k = MappedKey(code);
    if (k < 0) return;
    // Saved before the current key is overwritten, so that IO_OnKeyUp can fall back to it.
    g_WinPreviousKey = g_WinKeyboardKey;
    g_WinKeyboardLastKey = k;
    g_WinKeyboardKey = k;
    // Has to test the held flag before the next line sets it. An auto-repeat, or a second down
    // with no up between, is no new press.
    if (g_WinKeyHeld[k] != 1 && !repeated) g_WinKeyPressed[k] = 1;
    g_WinKeyHeld[k] = 1;
}

void IO_OnKeyUp(int32_t code, uint32_t)
{
    const int32_t k = MappedKey(code);
    if (k < 0) return;
    if (k == g_WinKeyboardKey) {
        const int32_t previous = g_WinPreviousKey;
        const bool previousHeld = previous >= 0 && previous < kKeyCount && g_WinKeyHeld[previous];
        // After an auto-repeat the previous key is k itself, and its held flag is cleared only
        // further down, hence the test against k. With 65 held, 66 going down and up makes 65
        // current again, or 0 if 65 was let go first.
        g_WinKeyboardKey = previousHeld && previous != k ? previous : 0;
    }
    // The pressed flag is left alone: a tap that goes down and up between two updates still
    // reaches the frame as pressed and released, with held 0.
    g_WinKeyHeld[k] = 0;
    g_WinKeyReleased[k] = 1;
}

void IO_OnChar(uint32_t ch)
{
    g_WinLastChar = static_cast<int32_t>(ch);
    int32_t& length = g_KeyboardStringLength;
    // A script may have left 1024 code points: restarting from 1023 on keeps
    // the append below inside the 1025 slots.
    if (length >= kKeyboardStringRestart) {
        // length is at least 1023 here, so length - 1 is a valid slot. Typing x at 1023 code
        // points leaves two: the old last one and x.
        const uint32_t last = g_WinKeyboardString[length - 1];
        std::memset(g_WinKeyboardString, 0, sizeof g_WinKeyboardString);
        g_WinKeyboardString[0] = last;
        length = 1;
    }
    if (ch == kBackspace) {
        if (length > 0) {
            --length;
            g_WinKeyboardString[length] = 0;
            return;
        }
    } else if (ch >= 32) {
        g_WinKeyboardString[length++] = ch;
    }
    // Also reached by control codes below 32 and by Backspace on an empty text, which add nothing.
    g_WinKeyboardString[length] = 0;
}

void IO_OnMouseDown(int32_t button, int32_t x, int32_t y)
{
    if (button < 1 || button > kMouseButtonCount) return;
    const int32_t b = button - 1;
    g_WinMouseLastButton = g_WinMouseButton = button;
    if (!g_WinMouseHeld[b]) g_WinMousePressed[b] = 1;
    g_WinMouseHeld[b] = 1;
    if (button == 1) {
        PointerRecord& r = g_PointerRecords[0];
        r.state = kPointerMouseDown;
        r.x = x;
        r.y = y;
        r.changed = 0;
    }
}

void IO_OnMouseUp(int32_t button, int32_t x, int32_t y)
{
    if (button < 1 || button > kMouseButtonCount) return;
    const int32_t b = button - 1;
    g_WinMouseButton = 0;
    g_WinMouseHeld[b] = 0;
    g_WinMousePressed[b] = 0;
    g_WinMouseReleased[b] = 1;
    if (button == 1) {
        PointerRecord& r = g_PointerRecords[0];
        r.state = 0;
        r.x = x;
        r.y = y;
        r.changed = 0;
    }
}

bool IO_OnMouseWheelUp()
{
    g_WinWheelUp = 1;
    return true;
}

bool IO_OnMouseWheelDown()
{
    g_WinWheelDown = 1;
    return true;
}

void IO_ResetWindowInputTaken() { s_windowInputTaken = false; }

void IO_TakeWindowInput()
{
    if (!s_windowInputTaken) {
        s_windowInputTaken = true;
        SeedWindowSide();
    }

    PlatformMouse_GlobalPosition(&g_CursorScreenPos[0], &g_CursorScreenPos[1]);
    // Pointer record 0 gets the position too, so it follows a drag between button messages; its
    // state stays as the button handlers set it.
    g_MouseX[0] = g_FrameMouseX = g_PointerRecords[0].x = g_WinMouseX;
    g_MouseY[0] = g_FrameMouseY = g_PointerRecords[0].y = g_WinMouseY;
    g_PointerRecords[0].changed = 0;

    // Both polls must come before g_KeyHeld is overwritten below, or no Shift edge would be seen.
    PollShiftSide(kLeftShift, false);
    PollShiftSide(kRightShift, true);

    g_KeyboardLastChar = g_WinLastChar;
    std::memcpy(g_KeyboardString, g_WinKeyboardString, sizeof g_KeyboardString);
    g_KeyboardLastKey = g_WinKeyboardLastKey;
    g_KeyboardKey = g_WinKeyboardKey;
    std::memcpy(g_KeyHeld, g_WinKeyHeld, sizeof g_KeyHeld);
    for (int32_t k = 0; k < kKeyCount; ++k) {
        // Edges are merged, not copied, so a flag already set on the frame side survives; held
        // states are levels and are replaced whole.
        g_KeyPressed[k] |= g_WinKeyPressed[k];
        g_KeyReleased[k] |= g_WinKeyReleased[k];
    }

    g_MouseLastButton[0] = g_WinMouseLastButton;
    g_MouseButton[0] = g_WinMouseButton;
    std::memcpy(g_MouseHeld[0], g_WinMouseHeld, sizeof g_WinMouseHeld);
    g_MouseWheelUp[0] = g_WinWheelUp;
    g_MouseWheelDown[0] = g_WinWheelDown;
    for (int32_t b = 0; b < kMouseButtonCount; ++b) {
        g_MousePressed[0][b] |= g_WinMousePressed[b];
        g_MouseReleased[0][b] |= g_WinMouseReleased[b];
    }

    // Clearing hands each gathered edge over once. Held states, the current key and button and the
    // text stay for the next frame.
    std::memset(g_WinKeyPressed, 0, sizeof g_WinKeyPressed);
    std::memset(g_WinKeyReleased, 0, sizeof g_WinKeyReleased);
    std::memset(g_WinMousePressed, 0, sizeof g_WinMousePressed);
    std::memset(g_WinMouseReleased, 0, sizeof g_WinMouseReleased);
    g_WinWheelUp = g_WinWheelDown = 0;
}
