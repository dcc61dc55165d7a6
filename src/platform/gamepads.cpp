/*
 * Keeps up to kPlatformPadPorts SDL game controllers open on numbered ports and translates their
 * state into the XInput layout. Start brings the SDL subsystems up, Refresh matches ports to the
 * attached devices, and the getters poll a port through Attached, which fails for an empty or
 * detached one. SDL's automatic joystick updates are switched off, so device state moves when
 * Update, PumpRead or Refresh asks for it. All of them share the one PadLayer and the flag that
 * saves the pump a second read.
 */
#include "platform/gamepads.h"

#include <SDL.h>

#include <cstring>

#include "platform/raw_pads.h"

namespace {

// A port is free when controller is null; instanceId means something only beside an open
// controller. The port owns the controller until ClosePort.
struct PadPort {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instanceId = -1;
};

// The tried flag separates "not started yet" from "started and failed", which up alone cannot. The
// forceNull flag is left alone by PlatformPads_Stop, so it holds across restarts.
struct PadLayer {
    bool tried = false;
    bool up = false;
    bool forceNull = false;
    PadPort ports[kPlatformPadPorts];
};

PadLayer& Layer()
{
    static PadLayer layer;
    return layer;
}

// One mask serves both the start and the quit, which keeps SDL's per-subsystem reference counts
// balanced.
constexpr uint32_t kSubsystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

bool IsXboxType(SDL_GameControllerType type)
{
    return type == SDL_CONTROLLER_TYPE_XBOX360 || type == SDL_CONTROLLER_TYPE_XBOXONE;
}

bool DeviceIsXInputClass(int index)
{
    return PlatformPads_IsXInputClass(SDL_JoystickGetDeviceVendor(index), SDL_JoystickGetDeviceProduct(index),
                                      IsXboxType(SDL_GameControllerTypeForIndex(index)));
}

// Matches by instance id because device indices shift when joysticks come and go. The controller
// check keeps a free port's id of -1 from matching.
int32_t PortOf(SDL_JoystickID id)
{
    const PadLayer& layer = Layer();
    for (int32_t p = 0; p < kPlatformPadPorts; ++p)
        if (layer.ports[p].controller && layer.ports[p].instanceId == id) return p;
    return -1;
}

void ClosePort(PadPort* port)
{
    if (port->controller) SDL_GameControllerClose(port->controller);
    *port = PadPort{};
}

// The port's pad when it is still attached.
SDL_GameController* Attached(int32_t port)
{
    // Callers may pass any port number: the range is checked before the array is indexed. A pad
    // that was unplugged but not yet closed by a refresh still has its pointer here, hence the
    // attachment test.
    PadLayer& layer = Layer();
    if (!layer.up || port < 0 || port >= kPlatformPadPorts) return nullptr;
    SDL_GameController* pad = layer.ports[port].controller;
    return pad && SDL_GameControllerGetAttached(pad) ? pad : nullptr;
}

// SDL triggers run 0..32767, and dropping seven bits maps them to 0..255: 32767 gives 255, 16384
// gives 128, and anything below 128 gives 0.
uint8_t TriggerByte(Sint16 value) { return value <= 0 ? 0 : static_cast<uint8_t>(value >> 7); }

// SDL's y grows downwards; the port's grows upwards.
int16_t UpwardY(Sint16 value) { return value == -32768 ? int16_t{32767} : static_cast<int16_t>(-value); }

// Whether the frame's update read the devices since the window's last pump.
bool s_readSincePump = false;

}  // namespace

bool PlatformPads_Start()
{
    PadLayer& layer = Layer();
    if (layer.tried) return layer.up;
    // Set before either outcome is known, so a failed or forced-null start is remembered too and
    // is not retried until PlatformPads_Stop.
    layer.tried = true;
    if (layer.forceNull) return false;
    // The game decides what a background pad means; SDL keeps reporting.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    layer.up = SDL_InitSubSystem(kSubsystems) == 0;
    // SDL's own pump would read every device at each of its polls; the
    // window's pump reads them itself when no update did (PlatformPads_PumpRead).
    if (layer.up) SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    return layer.up;
}

void PlatformPads_Stop()
{
    PadLayer& layer = Layer();
    // Controllers are closed while their subsystem is still running; quitting first would leave
    // the ports with dead pointers.
    for (PadPort& port : layer.ports) ClosePort(&port);
    PlatformJoystick_CloseAll();
    if (layer.up) {
        SDL_QuitSubSystem(kSubsystems);
        SDL_ResetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS);
    }
    // Clearing both flags lets a later PlatformPads_Start try afresh.
    layer.up = false;
    layer.tried = false;
    s_readSincePump = false;
}

bool PlatformPads_Running() { return Layer().up; }

void PlatformPads_Update()
{
    if (!Layer().up) return;
    SDL_JoystickUpdate();  // game controllers are read through their joysticks
    s_readSincePump = true;
}

void PlatformPads_PumpRead()
{
    // The flag is taken and cleared together, so one update excuses one pump. After an update the
    // first pump skips its read; a second pump with no update between them reads the devices.
    const bool read = s_readSincePump;
    s_readSincePump = false;
    if (Layer().up && !read) SDL_JoystickUpdate();
}

void PlatformPads_SetNullBackEndForTests(bool on)
{
    // Stopping first clears the remembered outcome; otherwise the next start would return the old
    // one and never look at forceNull.
    PlatformPads_Stop();
    Layer().forceNull = on;
}

bool PlatformPads_IsXInputClass(uint16_t vendor, uint16_t product, bool sdlSaysXbox)
{
    if (sdlSaysXbox) return true;
    // Vendor and product have to match as a pair; a listed vendor with another product does not
    // qualify here.
    return (vendor == 0x28DE && product == 0x11FF) || (vendor == 0x045E && product == 0x02A1) ||
           (vendor == 0x045E && product == 0x028E);
}

void PlatformPads_Refresh()
{
    PadLayer& layer = Layer();
    if (!layer.up) return;
    // Attachment state and the device list are brought up to date before they are examined, as SDL
    // no longer does so by itself.
    SDL_JoystickUpdate();
    // Departed pads are closed before new ones are opened, so a freed port can be reused in the
    // same call. If port 0's pad has gone and port 1's remains, a new pad lands on 0 and port 1
    // keeps its number.
    for (PadPort& port : layer.ports)
        if (port.controller && !SDL_GameControllerGetAttached(port.controller)) ClosePort(&port);
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        // A negative id means the index no longer names a device. The PortOf test stops a pad that
        // already holds a port from being opened on a second one.
        if (id < 0 || PortOf(id) >= 0 || !DeviceIsXInputClass(i) || !SDL_IsGameController(i)) continue;
        int32_t free = -1;
        for (int32_t p = 0; p < kPlatformPadPorts && free < 0; ++p)
            if (!layer.ports[p].controller) free = p;
        // With every port taken, no later device could be placed either.
        if (free < 0) return;
        SDL_GameController* pad = SDL_GameControllerOpen(i);
        // A failed open leaves the port empty for the next device in the list.
        if (!pad) continue;
        layer.ports[free].controller = pad;
        layer.ports[free].instanceId = id;
    }
}

int32_t PlatformPads_List(PlatformJoystickInfo* out, int32_t max)
{
    if (!Layer().up || !out) return 0;
    const int count = SDL_NumJoysticks();
    int32_t written = 0;
    for (int i = 0; i < count && written < max; ++i) {
        PlatformJoystickInfo& info = out[written];
        // Resets whatever the caller's entry held, including the name bytes, which the copy below
        // relies on.
        info = PlatformJoystickInfo{};
        info.instanceId = SDL_JoystickGetDeviceInstanceID(i);
        // Skipping without advancing written reuses the same entry, so the results have no gaps.
        if (info.instanceId < 0) continue;
        info.vendor = SDL_JoystickGetDeviceVendor(i);
        info.product = SDL_JoystickGetDeviceProduct(i);
        info.xinputClass = DeviceIsXInputClass(i);
        info.port = info.xinputClass ? PortOf(info.instanceId) : -1;
        const char* name = SDL_JoystickNameForIndex(i);
        // Copies at most 127 bytes; the last byte stays zero from the reset, so a longer name is
        // cut but still terminated.
        if (name) std::strncpy(info.name, name, sizeof info.name - 1);
        ++written;
    }
    return written;
}

// On false the caller's state is left untouched; on true it is replaced whole.
bool PlatformPads_GetState(int32_t port, PlatformPadState* out)
{
    SDL_GameController* pad = Attached(port);
    if (!pad || !out) return false;
    struct Bit {
        SDL_GameControllerButton button;
        uint16_t bit;
    };
    static constexpr Bit kBits[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, kPadDpadUp},           {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kPadDpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kPadDpadLeft},       {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadDpadRight},
        {SDL_CONTROLLER_BUTTON_START, kPadStart},              {SDL_CONTROLLER_BUTTON_BACK, kPadBack},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, kPadLeftStick},      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, kPadRightStick},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kPadLeftShoulder}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kPadRightShoulder},
        {SDL_CONTROLLER_BUTTON_A, kPadA},                      {SDL_CONTROLLER_BUTTON_B, kPadB},
        {SDL_CONTROLLER_BUTTON_X, kPadX},                      {SDL_CONTROLLER_BUTTON_Y, kPadY},
    };
    PlatformPadState state;
    // Buttons are gathered one at a time, so holding A and Start gives 0x1000 | 0x0010 = 0x1010.
    for (const Bit& b : kBits)
        if (SDL_GameControllerGetButton(pad, b.button)) state.buttons |= b.bit;
    state.leftTrigger = TriggerByte(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    state.rightTrigger = TriggerByte(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    state.leftX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    state.leftY = UpwardY(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    state.rightX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX);
    state.rightY = UpwardY(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
    *out = state;
    return true;
}

bool PlatformPads_GetSubtype(int32_t port, int32_t* subtype)
{
    SDL_GameController* pad = Attached(port);
    if (!pad || !subtype) return false;
    // The type comes from the joystick beneath the controller. One without a case still succeeds,
    // as kPadSubtypeUnknown; false is kept for a missing pad or a null pointer.
    switch (SDL_JoystickGetType(SDL_GameControllerGetJoystick(pad))) {
    case SDL_JOYSTICK_TYPE_GAMECONTROLLER: *subtype = kPadSubtypeGamepad; break;
    case SDL_JOYSTICK_TYPE_WHEEL: *subtype = kPadSubtypeWheel; break;
    case SDL_JOYSTICK_TYPE_ARCADE_STICK: *subtype = kPadSubtypeArcadeStick; break;
    case SDL_JOYSTICK_TYPE_FLIGHT_STICK: *subtype = kPadSubtypeFlightStick; break;
    case SDL_JOYSTICK_TYPE_DANCE_PAD: *subtype = kPadSubtypeDancePad; break;
    case SDL_JOYSTICK_TYPE_GUITAR: *subtype = kPadSubtypeGuitar; break;
    case SDL_JOYSTICK_TYPE_DRUM_KIT: *subtype = kPadSubtypeDrumKit; break;
    case SDL_JOYSTICK_TYPE_ARCADE_PAD: *subtype = kPadSubtypeArcadePad; break;
    default: *subtype = kPadSubtypeUnknown; break;
    }
    return true;
}

// Does nothing when the port has no attached pad, and SDL's result is dropped, so a pad without
// motors goes unreported.
void PlatformPads_SetRumble(int32_t port, uint16_t left, uint16_t right)
{
    SDL_GameController* pad = Attached(port);
    // Duration 0: the levels hold until the next call, as the ports expect.
    if (pad) SDL_GameControllerRumble(pad, left, right, 0);
}
