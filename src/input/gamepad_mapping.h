// The gamepad mapping database: per controller model (its DirectInput product
// GUID as 32 hexadecimal digits), which raw button, axis or hat direction is
// each element of the standard layout. Text in the one-line-per-controller
// mapping format ("GUID,name,key:value,..."); filled at start-up from the
// built-in text, "gamecontrollerdb.txt" and "SDL_GAMECONTROLLERCONFIG".
//
// g_GamepadMappings is a list with the newest entry first, so a later entry
// shadows an earlier one with the same GUID and platform. The database owns
// its entries (inDatabase set); a parse the database has not taken is its
// caller's. Texts are untrusted: every parser checks its bounds, numbers
// saturate and bad values are reported and skipped. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

inline constexpr int32_t kGamepadElementCount = 21;
inline constexpr int32_t kGamepadElementNone = 0;
inline constexpr int32_t kGamepadElementAxis = 1;
inline constexpr int32_t kGamepadElementButton = 2;
inline constexpr int32_t kGamepadElementHat = 3;
// Element flags: the value's leading "+", its leading "-", a "~" after the axis.
inline constexpr int32_t kGamepadFlagPlus = 1;
inline constexpr int32_t kGamepadFlagMinus = 2;
inline constexpr int32_t kGamepadFlagInvert = 4;

inline constexpr int32_t kGamepadPlatformWindows = 0;
inline constexpr int32_t kGamepadPlatformMac = 1;
inline constexpr int32_t kGamepadPlatformAndroid = 4;
inline constexpr int32_t kGamepadPlatformLinux = 6;
// The platform the database answers for. It stays Windows: the built-in
// lines and the DirectInput GUIDs are the Windows ones.
inline constexpr int32_t kGamepadCurrentPlatform = kGamepadPlatformWindows;

// "a", "b", "x", "y", "leftshoulder", ... "righty", "back" by element index.
extern const char* const GamepadElementNames[kGamepadElementCount];

struct GamepadElement {
    int32_t kind = kGamepadElementNone;
    int32_t index = -1;
    int32_t hatMask = -1;
    int32_t flags = 0;
};

struct GamepadMapping {
    GamepadMapping* next = nullptr;
    std::string guidText;  // compared without regard to case
    std::string name;
    int32_t platform = kGamepadCurrentPlatform;
    uint8_t inDatabase = 0;
    GamepadElement elements[kGamepadElementCount];
};

extern GamepadMapping* g_GamepadMappings;

// One mapping; null when the text has fewer than two commas.
std::unique_ptr<GamepadMapping> GamepadMapping_Parse(const char* text);
// Database text, one mapping a line; the number of entries added.
int32_t GamepadMapping_ParseDatabase(const char* bytes, size_t length);
// The whole file from the save area, else from the game's folder; 0 when
// there is none.
int32_t GamepadMapping_LoadFile(const char* fileName);
// The newest database entry for the 16-byte product GUID on this platform.
GamepadMapping* GamepadMapping_Find(const uint8_t guid[16]);
std::string GamepadMapping_ToText(const GamepadMapping& mapping);
// One element value ("b3", "+a2", "a1~", "h0.4"); a bad value is reported and
// leaves the element as it was.
void GamepadMapping_ParseValue(GamepadElement* element, const char* value);
// Puts the entry at the head of the database, marked as its own.
void GamepadMapping_AddToDatabase(std::unique_ptr<GamepadMapping> mapping);
// The start-up filling: the built-in text, "gamecontrollerdb.txt", then
// "SDL_GAMECONTROLLERCONFIG".
void GamepadMapping_FillDatabase();
// Frees every entry (shutdown and tests).
void GamepadMapping_FreeDatabase();

// The built-in database text.
extern const char kGamepadBuiltinMappings[];
