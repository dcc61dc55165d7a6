// Game controllers over SDL2's joystick and game-controller subsystems.
//
// The layer sorts attached joysticks into two kinds. XInput-class pads (the
// Xbox 360 / Xbox One family, by vendor and product or by SDL's controller
// type) sit on four numbered ports and are read through SDL's controller
// mapping in the XInput layout: a 16-bit button word, triggers 0..255 and
// sticks as signed 16-bit values with y positive up. Every other joystick is
// raw and is left to the raw-pad layer.
//
// When the subsystems cannot start the layer is a null back end: no device is
// ever seen and every port poll fails. Ports are filled only by
// PlatformPads_Refresh (at start-up and on device-change events); a pad that
// goes away makes its port's poll fail until the next refresh frees it.
// Main thread only.
#pragma once

#include <cstdint>

inline constexpr int32_t kPlatformPadPorts = 4;

// XInput button word bits.
inline constexpr uint16_t kPadDpadUp = 0x0001;
inline constexpr uint16_t kPadDpadDown = 0x0002;
inline constexpr uint16_t kPadDpadLeft = 0x0004;
inline constexpr uint16_t kPadDpadRight = 0x0008;
inline constexpr uint16_t kPadStart = 0x0010;
inline constexpr uint16_t kPadBack = 0x0020;
inline constexpr uint16_t kPadLeftStick = 0x0040;
inline constexpr uint16_t kPadRightStick = 0x0080;
inline constexpr uint16_t kPadLeftShoulder = 0x0100;
inline constexpr uint16_t kPadRightShoulder = 0x0200;
inline constexpr uint16_t kPadA = 0x1000;
inline constexpr uint16_t kPadB = 0x2000;
inline constexpr uint16_t kPadX = 0x4000;
inline constexpr uint16_t kPadY = 0x8000;

// Capability subtypes of a port.
inline constexpr int32_t kPadSubtypeUnknown = 0;
inline constexpr int32_t kPadSubtypeGamepad = 1;
inline constexpr int32_t kPadSubtypeWheel = 2;
inline constexpr int32_t kPadSubtypeArcadeStick = 3;
inline constexpr int32_t kPadSubtypeFlightStick = 4;
inline constexpr int32_t kPadSubtypeDancePad = 5;
inline constexpr int32_t kPadSubtypeGuitar = 6;
inline constexpr int32_t kPadSubtypeDrumKit = 8;
inline constexpr int32_t kPadSubtypeArcadePad = 19;

struct PlatformPadState {
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0;
    uint8_t rightTrigger = 0;
    int16_t leftX = 0, leftY = 0;
    int16_t rightX = 0, rightY = 0;
};

// One attached joystick as the layer sees it.
struct PlatformJoystickInfo {
    int32_t instanceId = -1;  // stable while the device stays attached
    uint16_t vendor = 0;
    uint16_t product = 0;
    bool xinputClass = false;
    int32_t port = -1;        // XInput-class pads: their port, -1 when none is free
    char name[128] = {};
};

// Starts the subsystems; false leaves the null back end. Repeated calls keep
// the first outcome.
bool PlatformPads_Start();
void PlatformPads_Stop();
bool PlatformPads_Running();
// Test tooling: while set, starting gives the null back end (a machine
// without a controller subsystem).
void PlatformPads_SetNullBackEndForTests(bool on);

// Vendor and product of the XInput-class family, or SDL's own verdict.
bool PlatformPads_IsXInputClass(uint16_t vendor, uint16_t product, bool sdlSaysXbox);

// Brings the device list up to date: closes pads that went away (their ports
// become free) and opens newly attached XInput-class pads on the lowest free
// port.
void PlatformPads_Refresh();
// Reads every open pad and joystick once: the state getters below (pads,
// raw pads, legacy joysticks) answer from the last update, so a frame pays
// for one device read however many ports and built-ins look.
void PlatformPads_Update();
// The window's pump, before it takes SDL's events: reads the devices (and so
// finds pads that came or went) unless an update did since the last pump.
// The frame's input update reads them every frame, each read queues the
// device events it finds, and the pump that follows the frame delivers them.
void PlatformPads_PumpRead();
// Up to max attached joysticks, in SDL's order; returns how many were written.
int32_t PlatformPads_List(PlatformJoystickInfo* out, int32_t max);

// False when no attached pad answers on the port.
bool PlatformPads_GetState(int32_t port, PlatformPadState* out);
// False when no pad answers on the port.
bool PlatformPads_GetSubtype(int32_t port, int32_t* subtype);
// Motor speeds 0..65535 (left the low-frequency one); held until changed.
void PlatformPads_SetRumble(int32_t port, uint16_t left, uint16_t right);
