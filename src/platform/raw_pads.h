// Raw joysticks over SDL2's joystick subsystem (started by
// PlatformPads_Start): every attached joystick that is not left to the
// XInput-class ports, read as an extended joystick state block, and the two
// legacy joysticks (the first two SDL joysticks of any class).
//
// A raw joystick has an instance GUID that stays the same while it is
// attached (a replugged pad gets a new one) and a product GUID made from its
// vendor and product ids: two little-endian 16-bit words, six zero bytes,
// then "PIDVID". SDL's own joystick GUID is not used.
//
// The state block (kRawPadStateSize bytes, 32-bit little-endian words):
// SDL axes 0..5 at offsets 0..20, axes 6 and 7 as sliders at 24 and 28,
// hats as points of view at 32 + 4 x index (hundredths of a degree clockwise
// from north, 0xFFFFFFFF centred), button bytes at 48 + index for the first
// 128 buttons. Axes are scaled to -1000..1000. Later axes are reported as
// further sliders with no place in the block. Main thread only.
#pragma once

#include <cstdint>

inline constexpr int32_t kRawPadStateSize = 272;
inline constexpr int32_t kRawPadNameSize = 260;
inline constexpr int32_t kRawPadAxisOffsetEnd = 32;    // x .. rz and two sliders
inline constexpr int32_t kRawPadPovOffset = 32;
inline constexpr int32_t kRawPadPovSlots = 4;
inline constexpr int32_t kRawPadButtonOffset = 48;
inline constexpr int32_t kRawPadButtonSlots = 128;
inline constexpr uint32_t kRawPadPovCentred = 0xFFFFFFFFu;

// Poll results.
inline constexpr uint32_t kRawPadOk = 0;
inline constexpr uint32_t kRawPadInputLost = 0x8007001Eu;
inline constexpr uint32_t kRawPadAccessDenied = 0x80070005u;

// Object types, in the order a pad reports them: axes, buttons, hats.
enum class RawPadObjectType : int32_t {
    Button,
    Pov,
    AxisX,
    AxisY,
    AxisZ,
    AxisRx,
    AxisRy,
    AxisRz,
    Slider,
    OtherAxis,  // an axis kind with no place in the state block
};

struct PlatformRawObject {
    RawPadObjectType type = RawPadObjectType::Button;
    int32_t id = 0;  // the object's SDL index within its kind
};

struct PlatformRawPadInfo {
    uint8_t instanceGuid[16] = {};
    uint8_t productGuid[16] = {};
    bool xinputClass = false;  // SDL calls it an Xbox controller
    char instanceName[kRawPadNameSize] = {};
    char productName[kRawPadNameSize] = {};
};

struct PlatformRawPad;

// The 16-byte product GUID of a vendor and product id.
void PlatformRawPads_ProductGuid(uint16_t vendor, uint16_t product, uint8_t out[16]);
// Up to max attached joysticks in SDL's order, XInput-class ones included;
// -1 when the joystick subsystem is not running.
int32_t PlatformRawPads_Enumerate(PlatformRawPadInfo* out, int32_t max);
// Null when no attached joystick has that instance GUID or it cannot open.
PlatformRawPad* PlatformRawPads_Open(const uint8_t instanceGuid[16]);
void PlatformRawPads_Close(PlatformRawPad* pad);
// The pad's objects (axes, then buttons, then hats); the number written, -1
// when the pad is gone.
int32_t PlatformRawPads_Objects(PlatformRawPad* pad, PlatformRawObject* out, int32_t max);
// Reads the pad into state. Access denied while the game window is not in
// the foreground (the pad is held only by the active window), input lost
// once it is unplugged.
uint32_t PlatformRawPads_Poll(PlatformRawPad* pad, bool foreground, uint8_t state[kRawPadStateSize]);

// ---- the two legacy joysticks -------------------------------------------------
struct PlatformJoystickPosition {
    uint32_t x = 32768, y = 32768;  // 0..65535, centre 32768
    uint32_t buttons = 0;           // bit k: SDL button k (k < 8)
};
// Whether legacy joystick 0 or 1 is attached (opens it for reading).
bool PlatformJoystick_Present(int32_t index);
bool PlatformJoystick_Read(int32_t index, PlatformJoystickPosition* out);
// Closes what the legacy joysticks opened.
void PlatformJoystick_CloseAll();
