// Stand-in until input is built: keeps the keyboard and mouse state scripts
// write, and sees no device.
#pragma once

#include <cstdint>

int32_t IO_GetKey();
// Keys outside 0..255 are ignored.
void IO_SetKey(int32_t key);
int32_t IO_GetLastKey();
void IO_SetLastKey(int32_t key);
int32_t IO_GetLastChar();
void IO_SetLastChar(uint8_t byte);
// The typed text (UTF-8); never null.
const char* IO_GetKeyboardString();
// Null clears the text; it is cut at 1024 code points.
void IO_SetKeyboardString(const char* utf8Text);
// Devices 0..9; other devices read 0 and ignore writes.
int32_t IO_GetMouseButton(int32_t device);
void IO_SetMouseButton(int32_t button, int32_t device);
int32_t IO_GetLastMouseButton(int32_t device);
void IO_SetLastMouseButton(int32_t button, int32_t device);
// Back to the start state (every test and every restart).
void IO_ResetInputState();
