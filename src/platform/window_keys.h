// The keyboard codes scripts compare against (the vk_ constants): SDL's keys
// turned into those virtual-key numbers.
#pragma once

#include <cstdint>

inline constexpr int32_t kVkShift = 16;
inline constexpr int32_t kVkControl = 17;
inline constexpr int32_t kVkMenu = 18;  // Alt
inline constexpr int32_t kVkBack = 8;
inline constexpr int32_t kVkTab = 9;
inline constexpr int32_t kVkReturn = 13;
inline constexpr int32_t kVkEscape = 27;
inline constexpr int32_t kVkF4 = 115;
inline constexpr int32_t kVkLeftShift = 160;
inline constexpr int32_t kVkRightShift = 161;
inline constexpr int32_t kVkLeftControl = 162;
inline constexpr int32_t kVkRightControl = 163;
inline constexpr int32_t kVkLeftMenu = 164;
inline constexpr int32_t kVkRightMenu = 165;

// The virtual key of an SDL key event (its keycode and scancode); 0 for a key
// with none. Letters and digits follow the keycode, so they follow the
// keyboard layout; every other key follows its position (the scancode). Both
// Shift keys give kVkShift, both Control keys kVkControl and both Alt keys
// kVkMenu, with *rightSide telling which one it was.
int32_t Window_VirtualKey(int32_t sdlKeycode, int32_t sdlScancode, bool* rightSide);

// What the keyboard built-ins ask of the system. Key state is SDL's, as of
// the last pumped events: true when any scancode whose virtual key is `key`
// is down (the sided keys 160..165 count as their shared code too).
bool Window_IsKeyDownNow(int32_t key);
// SDL's Num Lock modifier (SDL cannot change the system's Num Lock).
bool Window_NumLockOn();
// Pushes a synthetic key-down or key-up of the virtual key into SDL's event
// queue, so it arrives through the window's handlers like a real stroke.
// False when the key has no scancode or the queue refused it.
bool Window_InjectKey(int32_t key, bool down);
