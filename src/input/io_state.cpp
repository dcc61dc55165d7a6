// The keyboard and mouse tables, the clearing operations and the accessors
// behind the built-in variables and functions.
#include "input/io_state.h"

#include <cstring>

#include "core/utf8.h"

// The accessors below read this set of tables, not the g_Win set further down.
uint8_t g_KeyHeld[kKeyCount];
uint8_t g_KeyPressed[kKeyCount];
uint8_t g_KeyReleased[kKeyCount];
uint8_t g_AnyKeyPressed, g_AnyKeyReleased, g_AnyKeyHeld;
int32_t g_KeyboardKey;
int32_t g_KeyboardLastKey;
int32_t g_KeyboardLastChar;
// One code point per slot; a 0 slot ends the text.
uint32_t g_KeyboardString[kKeyboardStringSlots];
int32_t g_MouseButton[kMouseDeviceCount];
int32_t g_MouseLastButton[kMouseDeviceCount];
// The second index is the button number less 1, so button 1 is at index 0.
uint8_t g_MouseHeld[kMouseDeviceCount][kMouseButtonCount];
uint8_t g_MousePressed[kMouseDeviceCount][kMouseButtonCount];
uint8_t g_MouseReleased[kMouseDeviceCount][kMouseButtonCount];
uint8_t g_MouseWheelUp[kMouseDeviceCount];
uint8_t g_MouseWheelDown[kMouseDeviceCount];
int32_t g_MouseX[kMouseDeviceCount];
int32_t g_MouseY[kMouseDeviceCount];
int32_t g_FrameMouseX, g_FrameMouseY;
int32_t g_CursorScreenPos[2];

// The g_Win set has no device index. It is paired with device 0 alone, which is why clearing
// device 0 takes more work than clearing another device.
uint8_t g_WinKeyHeld[kKeyCount];
uint8_t g_WinKeyPressed[kKeyCount];
uint8_t g_WinKeyReleased[kKeyCount];
int32_t g_WinKeyboardKey;
int32_t g_WinKeyboardLastKey;
int32_t g_WinPreviousKey;
int32_t g_WinLastChar;
uint32_t g_WinKeyboardString[kKeyboardStringSlots];
int32_t g_KeyboardStringLength;
int32_t g_WinMouseButton, g_WinMouseLastButton;
uint8_t g_WinMouseHeld[kMouseButtonCount];
uint8_t g_WinMousePressed[kMouseButtonCount];
uint8_t g_WinMouseReleased[kMouseButtonCount];
uint8_t g_WinWheelUp, g_WinWheelDown;
int32_t g_WinMouseX, g_WinMouseY;

// Each key starts out mapped to itself, even before IO_ResetKeyMap runs. KV_ROWS(32) expands to
// four rows of eight, the values 32 to 63, and eight such groups fill entries 0 to 255.
int32_t g_KeyMap[kKeyCount] = {
#define KV_ROW(n) n, n + 1, n + 2, n + 3, n + 4, n + 5, n + 6, n + 7
#define KV_ROWS(n) KV_ROW(n), KV_ROW(n + 8), KV_ROW(n + 16), KV_ROW(n + 24)
    KV_ROWS(0), KV_ROWS(32), KV_ROWS(64), KV_ROWS(96), KV_ROWS(128), KV_ROWS(160), KV_ROWS(192), KV_ROWS(224),
#undef KV_ROWS
#undef KV_ROW
};

PointerRecord g_PointerRecords[kPointerRecordCount];
PointerRecord g_FramePointerRecords[kPointerRecordCount];

namespace {

bool ValidKey(int32_t key) { return key >= 0 && key < kKeyCount; }
bool ValidDevice(int32_t device) { return device >= 0 && device < kMouseDeviceCount; }
// Buttons count from 1, so 0 is not valid, unlike keys and devices, which count from 0.
bool ValidButton(int32_t button) { return button >= 1 && button <= kMouseButtonCount; }

// Up to 4 bytes per code point and the terminator.
char s_keyboardStringUtf8[kKeyboardStringMax * 4 + 1];

// Clears both the frame and the window copy of device 0's buttons and wheel. The mouse position is
// left as it is.
void ClearDeviceZeroButtons()
{
    g_MouseButton[0] = g_MouseLastButton[0] = 0;
    g_WinMouseButton = g_WinMouseLastButton = 0;
    std::memset(g_MouseHeld[0], 0, kMouseButtonCount);
    std::memset(g_MousePressed[0], 0, kMouseButtonCount);
    std::memset(g_MouseReleased[0], 0, kMouseButtonCount);
    std::memset(g_WinMouseHeld, 0, sizeof g_WinMouseHeld);
    std::memset(g_WinMousePressed, 0, sizeof g_WinMousePressed);
    std::memset(g_WinMouseReleased, 0, sizeof g_WinMouseReleased);
    g_MouseWheelUp[0] = g_MouseWheelDown[0] = 0;
    g_WinWheelUp = g_WinWheelDown = 0;
}

}  // namespace

// The typed text, the key map and g_WinPreviousKey survive this; IO_Clear is the call that also
// drops the text.
void IO_ClearKeyboard()
{
    std::memset(g_KeyHeld, 0, sizeof g_KeyHeld);
    std::memset(g_KeyPressed, 0, sizeof g_KeyPressed);
    std::memset(g_KeyReleased, 0, sizeof g_KeyReleased);
    std::memset(g_WinKeyHeld, 0, sizeof g_WinKeyHeld);
    std::memset(g_WinKeyPressed, 0, sizeof g_WinKeyPressed);
    std::memset(g_WinKeyReleased, 0, sizeof g_WinKeyReleased);
    g_KeyboardKey = g_KeyboardLastKey = g_KeyboardLastChar = 0;
    g_WinKeyboardKey = g_WinKeyboardLastKey = g_WinLastChar = 0;
    g_AnyKeyPressed = g_AnyKeyReleased = g_AnyKeyHeld = 0;
}

// Of the mouse devices only device 0 is cleared here; the others are cleared one at a time through
// IO_ResetMouseDevice. Positions and the key map stay.
void IO_Clear()
{
    IO_ClearKeyboard();
    std::memset(g_KeyboardString, 0, sizeof g_KeyboardString);
    std::memset(g_WinKeyboardString, 0, sizeof g_WinKeyboardString);
    g_KeyboardStringLength = 0;
    ClearDeviceZeroButtons();
}

// Touches only this key's table entries: g_KeyboardKey, g_KeyboardLastKey and the any-key flags
// keep their values.
void IO_ClearKey(int32_t key)
{
    if (!ValidKey(key)) return;
    g_KeyHeld[key] = g_KeyPressed[key] = g_KeyReleased[key] = 0;
    g_WinKeyHeld[key] = g_WinKeyPressed[key] = g_WinKeyReleased[key] = 0;
}

void IO_ClearMouseButton(int32_t button, int32_t device)
{
    if (!ValidButton(button) || !ValidDevice(device)) return;
    const int32_t b = button - 1;
    g_MouseHeld[device][b] = g_MousePressed[device][b] = g_MouseReleased[device][b] = 0;
    // Only device 0 has a window copy to clear along with the frame tables.
    if (device == 0) g_WinMouseHeld[b] = g_WinMousePressed[b] = g_WinMouseReleased[b] = 0;
}

void IO_ResetMouseDevice(int32_t device)
{
    if (!ValidDevice(device)) return;
    // Device 0 goes through the shared helper because its window copy must be cleared too; the
    // other devices have only the frame tables below.
    if (device == 0) {
        ClearDeviceZeroButtons();
        return;
    }
    g_MouseButton[device] = g_MouseLastButton[device] = 0;
    std::memset(g_MouseHeld[device], 0, kMouseButtonCount);
    std::memset(g_MousePressed[device], 0, kMouseButtonCount);
    std::memset(g_MouseReleased[device], 0, kMouseButtonCount);
    g_MouseWheelUp[device] = g_MouseWheelDown[device] = 0;
}

// Only the live records are zeroed. g_FramePointerRecords keeps its contents until the next
// IO_CopyInputBlock.
void IO_ClearInputBlock() { std::memset(g_PointerRecords, 0, sizeof g_PointerRecords); }

void IO_CopyInputBlock() { std::memcpy(g_FramePointerRecords, g_PointerRecords, sizeof g_PointerRecords); }

// The range test comes first and stops the evaluation, so a key outside the table reads as false
// without being used as an index.
bool IO_IsKeyHeld(int32_t key) { return ValidKey(key) && g_KeyHeld[key] != 0; }
bool IO_IsKeyPressed(int32_t key) { return ValidKey(key) && g_KeyPressed[key] != 0; }
bool IO_IsKeyReleased(int32_t key) { return ValidKey(key) && g_KeyReleased[key] != 0; }

bool IO_IsMouseButtonDown(int32_t button, int32_t device)
{
    return ValidButton(button) && ValidDevice(device) && g_MouseHeld[device][button - 1] != 0;
}
bool IO_IsMouseButtonPressed(int32_t button, int32_t device)
{
    return ValidButton(button) && ValidDevice(device) && g_MousePressed[device][button - 1] != 0;
}
bool IO_IsMouseButtonReleased(int32_t button, int32_t device)
{
    return ValidButton(button) && ValidDevice(device) && g_MouseReleased[device][button - 1] != 0;
}
bool IO_GetMouseWheelUp(int32_t device) { return ValidDevice(device) && g_MouseWheelUp[device] != 0; }
bool IO_GetMouseWheelDown(int32_t device) { return ValidDevice(device) && g_MouseWheelDown[device] != 0; }

int32_t IO_GetKey() { return g_KeyboardKey; }

void IO_SetKey(int32_t key)
{
    if (ValidKey(key)) g_KeyboardKey = key;
}

int32_t IO_GetLastKey() { return g_KeyboardLastKey; }

void IO_SetLastKey(int32_t key)
{
    // Both copies of the last key are set, and the window's current key is dropped, while
    // g_KeyboardKey keeps its value.
    g_KeyboardLastKey = g_WinKeyboardLastKey = key;
    g_WinKeyboardKey = 0;
}

int32_t IO_GetLastChar() { return g_KeyboardLastChar; }

void IO_SetLastChar(int32_t value)
{
    // Only the low byte is kept, and it is read as signed: 65 stays 65, 200 becomes -56 and 256
    // becomes 0.
    g_KeyboardLastChar = g_WinLastChar = static_cast<int8_t>(value & 0xFF);
}

// The text is encoded afresh on every call into one static buffer, so the returned pointer shows
// the new text after the next call. A caller that needs the old text must copy it first.
const char* IO_GetKeyboardString()
{
    char* out = s_keyboardStringUtf8;
    // The frame text may hold more than a script could store (a playback
    // writes it whole); the buffer holds 1024 code points of 4 bytes.
    for (int32_t i = 0; i < kKeyboardStringMax && g_KeyboardString[i] != 0; ++i)
        Utf8_Encode(&out, static_cast<int32_t>(g_KeyboardString[i]));
    *out = '\0';
    return s_keyboardStringUtf8;
}

void IO_SetKeyboardString(const char* utf8Text)
{
    // Null and empty text both leave the length at 0, so the memset below then clears the whole
    // table.
    int32_t length = 0;
    if (utf8Text) {
        const char* cursor = utf8Text;
        while (length < kKeyboardStringMax && *cursor != '\0') {
            const int32_t cp = Utf8_Decode(&cursor);
            // A byte that is no UTF-8 stands for itself as the replacement
            // character, so the text keeps its length.
            g_KeyboardString[length++] = cp == kUtf8Invalid ? 0xFFFDu : static_cast<uint32_t>(cp);
        }
    }
    // Zeroes everything after the new text, so no tail of a longer earlier one remains: with "abc"
    // the slots from 3 on become 0.
    std::memset(g_KeyboardString + length, 0, sizeof(uint32_t) * static_cast<size_t>(kKeyboardStringSlots - length));
    g_KeyboardStringLength = length;
    // The window copy gets the same text, so the two tables agree after a set.
    std::memcpy(g_WinKeyboardString, g_KeyboardString, sizeof g_KeyboardString);
}

int32_t IO_GetMouseButton(int32_t device) { return ValidDevice(device) ? g_MouseButton[device] : 0; }
int32_t IO_GetLastMouseButton(int32_t device) { return ValidDevice(device) ? g_MouseLastButton[device] : 0; }

void IO_SetMouseButton(int32_t button, int32_t device)
{
    // Button 0 is ignored, so this cannot clear a device's current button; IO_ResetMouseDevice
    // does that.
    if (ValidButton(button) && ValidDevice(device)) g_MouseButton[device] = button;
}

void IO_SetLastMouseButton(int32_t button, int32_t device)
{
    if (ValidButton(button) && ValidDevice(device)) g_MouseLastButton[device] = button;
}

// A key outside the table maps to itself, so 300 gives 300.
int32_t IO_GetKeyMap(int32_t key) { return ValidKey(key) ? g_KeyMap[key] : key; }

void IO_SetKeyMap(int32_t key, int32_t value)
{
    // The mapping goes one way: after setting 65 to 66, key 65 gives 66 and key 66 still gives 66.
    if (ValidKey(key)) g_KeyMap[key] = value;
}

void IO_ResetKeyMap()
{
    // Restores the identity mapping the table is initialised with, undoing every IO_SetKeyMap.
    for (int32_t k = 0; k < kKeyCount; ++k) g_KeyMap[k] = k;
}
