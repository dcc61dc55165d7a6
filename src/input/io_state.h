// The keyboard and mouse state that games read, in two halves.
//
// The window side (g_Win*) is written by the window handlers whenever the
// main window's messages are pumped; the frame side is what scripts, the
// event passes and the gestures read, and changes only in IO_Update, which
// takes the window side over once per frame. Every frame thus sees one
// consistent snapshot however many messages arrive while it runs.
//
// Key codes are virtual-key codes 0..255, mouse buttons 1..5 (left, right,
// middle, first and second extra), pointer devices 0..9 (0 is the system
// mouse; live input writes device 0 only). Every writer ignores out-of-range
// codes, buttons and devices and every reader gives 0 or false for them.
// Main thread only; nothing here allocates.
#pragma once

#include <cstdint>

inline constexpr int32_t kKeyCount = 256;
inline constexpr int32_t kMouseDeviceCount = 10;
inline constexpr int32_t kMouseButtonCount = 5;
// Code points of the typed text, its terminator included.
inline constexpr int32_t kKeyboardStringSlots = 1025;
// Typing restarts the text from its last code point once it is this long.
inline constexpr int32_t kKeyboardStringRestart = 1023;
// A script assignment keeps at most this many code points.
inline constexpr int32_t kKeyboardStringMax = 1024;
inline constexpr int32_t kPointerRecordCount = 128;
inline constexpr uint32_t kPointerDown = 0x80000000u;
// Record 0's state while the left button is down: the down bit plus 3.
inline constexpr uint32_t kPointerMouseDown = 0x80000003u;

// ---- frame side ----------------------------------------------------------
extern uint8_t g_KeyHeld[kKeyCount];
extern uint8_t g_KeyPressed[kKeyCount];
extern uint8_t g_KeyReleased[kKeyCount];
// Set only by script-level playback; live input leaves them 0.
extern uint8_t g_AnyKeyPressed, g_AnyKeyReleased, g_AnyKeyHeld;
extern int32_t g_KeyboardKey;
extern int32_t g_KeyboardLastKey;
extern int32_t g_KeyboardLastChar;
extern uint32_t g_KeyboardString[kKeyboardStringSlots];
extern int32_t g_MouseButton[kMouseDeviceCount];
extern int32_t g_MouseLastButton[kMouseDeviceCount];
// Device-major, button 1 first.
extern uint8_t g_MouseHeld[kMouseDeviceCount][kMouseButtonCount];
extern uint8_t g_MousePressed[kMouseDeviceCount][kMouseButtonCount];
extern uint8_t g_MouseReleased[kMouseDeviceCount][kMouseButtonCount];
extern uint8_t g_MouseWheelUp[kMouseDeviceCount];
extern uint8_t g_MouseWheelDown[kMouseDeviceCount];
// Window client pixels.
extern int32_t g_MouseX[kMouseDeviceCount];
extern int32_t g_MouseY[kMouseDeviceCount];
extern int32_t g_FrameMouseX, g_FrameMouseY;
extern int32_t g_CursorScreenPos[2];

// ---- window side ---------------------------------------------------------
extern uint8_t g_WinKeyHeld[kKeyCount];
extern uint8_t g_WinKeyPressed[kKeyCount];
extern uint8_t g_WinKeyReleased[kKeyCount];
extern int32_t g_WinKeyboardKey;
extern int32_t g_WinKeyboardLastKey;
// The key that was current before the latest key down.
extern int32_t g_WinPreviousKey;
extern int32_t g_WinLastChar;
extern uint32_t g_WinKeyboardString[kKeyboardStringSlots];
// Code points in g_WinKeyboardString: at most 1023 after typing, 1024 after
// a script assignment.
extern int32_t g_KeyboardStringLength;
extern int32_t g_WinMouseButton, g_WinMouseLastButton;
extern uint8_t g_WinMouseHeld[kMouseButtonCount];
extern uint8_t g_WinMousePressed[kMouseButtonCount];
extern uint8_t g_WinMouseReleased[kMouseButtonCount];
extern uint8_t g_WinWheelUp, g_WinWheelDown;
// The live mouse position, stored by the window procedure on every move.
extern int32_t g_WinMouseX, g_WinMouseY;

// Every key code the window delivers goes through this map first; identity at
// start. Entries may hold any value: one outside 0..255 drops the key.
extern int32_t g_KeyMap[kKeyCount];

// A touch-style pointer; record 0 follows the left mouse button.
struct PointerRecord {
    uint32_t state;  // kPointerDown while down
    int32_t x, y;    // window client pixels
    int32_t reserved;
    int32_t changed;  // 0 whenever the record is updated
};
extern PointerRecord g_PointerRecords[kPointerRecordCount];
// The copy the main loop takes before every frame (the virtual keys read it).
extern PointerRecord g_FramePointerRecords[kPointerRecordCount];

// ---- window handlers -----------------------------------------------------
// modifiers (Shift 1, Alt 2, Control 4) are not used.
void IO_OnKeyDown(int32_t key, uint32_t modifiers, bool repeated);
void IO_OnKeyUp(int32_t key, uint32_t modifiers);
void IO_OnChar(uint32_t codePoint);
void IO_OnMouseDown(int32_t button, int32_t x, int32_t y);
void IO_OnMouseUp(int32_t button, int32_t x, int32_t y);
// Both answer that the message was handled.
bool IO_OnMouseWheelUp();
bool IO_OnMouseWheelDown();

// ---- per frame and life cycle ----------------------------------------------
// Opens the "-record" / "-playback" file and clears everything.
void IO_Init();
void IO_Update();
void IO_TakeWindowInput();
// The next IO_TakeWindowInput first seeds the window side from the frame
// side again, as on its very first run (IO_Init).
void IO_ResetWindowInputTaken();
// Keyboard, typed text and device 0, both halves.
void IO_Clear();
// The key tables, current and last key, last character and the any-key
// flags, both halves; the typed text stays.
void IO_ClearKeyboard();
void IO_ClearKey(int32_t key);
void IO_ClearMouseButton(int32_t button, int32_t device);
void IO_ResetMouseDevice(int32_t device);
void IO_Shutdown();
// Zeroes g_PointerRecords (program start).
void IO_ClearInputBlock();
// g_PointerRecords into g_FramePointerRecords (before every frame).
void IO_CopyInputBlock();

// ---- readers and writers behind the built-ins ------------------------------
bool IO_IsKeyHeld(int32_t key);
bool IO_IsKeyPressed(int32_t key);
bool IO_IsKeyReleased(int32_t key);
bool IO_IsMouseButtonDown(int32_t button, int32_t device);
bool IO_IsMouseButtonPressed(int32_t button, int32_t device);
bool IO_IsMouseButtonReleased(int32_t button, int32_t device);
bool IO_GetMouseWheelUp(int32_t device);
bool IO_GetMouseWheelDown(int32_t device);
int32_t IO_GetKey();
// 0..255 only, frame side only: the next live update replaces it.
void IO_SetKey(int32_t key);
int32_t IO_GetLastKey();
void IO_SetLastKey(int32_t key);
int32_t IO_GetLastChar();
// Keeps the low 8 bits, sign-extended.
void IO_SetLastChar(int32_t value);
// The typed text as UTF-8; never null. Valid until the next call.
const char* IO_GetKeyboardString();
// At most 1024 code points; null gives the empty text.
void IO_SetKeyboardString(const char* utf8Text);
int32_t IO_GetMouseButton(int32_t device);
int32_t IO_GetLastMouseButton(int32_t device);
// Values 1..5 only, frame side only.
void IO_SetMouseButton(int32_t button, int32_t device);
void IO_SetLastMouseButton(int32_t button, int32_t device);
// The map's entry; the key itself outside 0..255.
int32_t IO_GetKeyMap(int32_t key);
void IO_SetKeyMap(int32_t key, int32_t value);
void IO_ResetKeyMap();
