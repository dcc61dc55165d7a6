/*
 * Reads joysticks through SDL in two independent ways. Raw pads are listed, opened by instance
 * GUID, then polled into a fixed state block by a handle the caller must close. The legacy pair
 * lives in s_legacy, where the presence check opens the joystick that the read call then uses.
 * Both depend on the joystick subsystem that PlatformPads_Running reports on, and SDL handles are
 * dropped without being closed when it is down.
 */
#include "platform/raw_pads.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gamepads.h"

struct PlatformRawPad {
    SDL_Joystick* joystick = nullptr;
};

namespace {

constexpr uint8_t kInstanceMark[4] = {'K', 'V', 'R', 'J'};

void PutWord32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Layout: instance id in bytes 0..3, vendor in 4..5, product in 6..7, zeros in 8..11, the fixed
// mark in 12..15. SDL gives a reattached joystick a new instance id, so its GUID changes as well.
void InstanceGuid(SDL_JoystickID id, uint16_t vendor, uint16_t product, uint8_t out[16])
{
    std::memset(out, 0, 16);
    PutWord32(out, static_cast<uint32_t>(id));
    out[4] = static_cast<uint8_t>(vendor);
    out[5] = static_cast<uint8_t>(vendor >> 8);
    out[6] = static_cast<uint8_t>(product);
    out[7] = static_cast<uint8_t>(product >> 8);
    std::memcpy(out + 12, kInstanceMark, 4);
}

// SDL's device index of the attached joystick with that instance GUID.
int DeviceIndexOf(const uint8_t guid[16])
{
    // Device indexes shift as joysticks come and go, so the GUID is rebuilt for each attached
    // device and compared, instead of an index being remembered.
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        uint8_t own[16];
        InstanceGuid(SDL_JoystickGetDeviceInstanceID(i), SDL_JoystickGetDeviceVendor(i),
                     SDL_JoystickGetDeviceProduct(i), own);
        if (std::memcmp(own, guid, 16) == 0) return i;
    }
    return -1;
}

bool IsXboxPadType(SDL_GameControllerType type)
{
    return type == SDL_CONTROLLER_TYPE_XBOX360 || type == SDL_CONTROLLER_TYPE_XBOXONE;
}

void CopyName(char* out, const char* name)
{
    if (!name) return;
    // strncpy leaves a name that is too long unterminated, hence the explicit zero after it. A
    // null name leaves the buffer as it was.
    std::strncpy(out, name, kRawPadNameSize - 1);
    out[kRawPadNameSize - 1] = '\0';
}

// -32768..32767 to -1000..1000.
int32_t ScaledAxis(Sint16 value)
{
    // 16384 becomes 500, and -32768 comes to -1000.03, which rounds to -1000.
    const long scaled = std::lround(value * 1000.0 / 32767.0);
    return static_cast<int32_t>(std::clamp(scaled, -1000L, 1000L));
}

uint32_t PovOf(Uint8 hat)
{
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    // Reached by the centred hat and by any combination that is not one of the eight directions.
    default: return kRawPadPovCentred;
    }
}

// Indexed by SDL axis number 0..5; PlatformRawPads_Objects calls later axes sliders.
constexpr RawPadObjectType kAxisTypes[] = {RawPadObjectType::AxisX,  RawPadObjectType::AxisY,
                                           RawPadObjectType::AxisZ,  RawPadObjectType::AxisRx,
                                           RawPadObjectType::AxisRy, RawPadObjectType::AxisRz};

// An open legacy joystick and the instance id it was opened under; null and -1 when the slot is
// closed.
struct LegacyJoystick {
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID id = -1;
};
LegacyJoystick s_legacy[2];

void CloseLegacy(LegacyJoystick* j)
{
    if (j->joystick) SDL_JoystickClose(j->joystick);
    *j = LegacyJoystick{};
}

}  // namespace

void PlatformRawPads_ProductGuid(uint16_t vendor, uint16_t product, uint8_t out[16])
{
    static constexpr uint8_t kTail[6] = {0x50, 0x49, 0x44, 0x56, 0x49, 0x44};
    std::memset(out, 0, 16);
    out[0] = static_cast<uint8_t>(vendor);
    out[1] = static_cast<uint8_t>(vendor >> 8);
    out[2] = static_cast<uint8_t>(product);
    out[3] = static_cast<uint8_t>(product >> 8);
    std::memcpy(out + 10, kTail, sizeof kTail);
}

int32_t PlatformRawPads_Enumerate(PlatformRawPadInfo* out, int32_t max)
{
    if (!PlatformPads_Running()) return -1;
    // Lets SDL notice joysticks plugged in or removed since the last update before they are
    // counted.
    SDL_JoystickUpdate();
    const int count = SDL_NumJoysticks();
    int32_t written = 0;
    for (int i = 0; i < count && written < max && out; ++i) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        // A negative id means the device went away after the count; it uses up no output entry.
        if (id < 0) continue;
        PlatformRawPadInfo& info = out[written++];
        info = PlatformRawPadInfo{};
        const uint16_t vendor = SDL_JoystickGetDeviceVendor(i);
        const uint16_t product = SDL_JoystickGetDeviceProduct(i);
        InstanceGuid(id, vendor, product, info.instanceGuid);
        PlatformRawPads_ProductGuid(vendor, product, info.productGuid);
        // Xbox pads are flagged, not left out, so the caller has to do the filtering.
        info.xinputClass = IsXboxPadType(SDL_GameControllerTypeForIndex(i));
        CopyName(info.instanceName, SDL_JoystickNameForIndex(i));
        CopyName(info.productName, SDL_JoystickNameForIndex(i));
    }
    return written;
}

PlatformRawPad* PlatformRawPads_Open(const uint8_t instanceGuid[16])
{
    if (!PlatformPads_Running() || !instanceGuid) return nullptr;
    const int index = DeviceIndexOf(instanceGuid);
    if (index < 0) return nullptr;
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (!joystick) return nullptr;
    return new PlatformRawPad{joystick};
}

void PlatformRawPads_Close(PlatformRawPad* pad)
{
    if (!pad) return;
    // SDL closes its open joysticks when the subsystem quits, so after that only the wrapper is
    // deleted.
    if (pad->joystick && PlatformPads_Running()) SDL_JoystickClose(pad->joystick);
    delete pad;
}

int32_t PlatformRawPads_Objects(PlatformRawPad* pad, PlatformRawObject* out, int32_t max)
{
    if (!pad || !pad->joystick || !SDL_JoystickGetAttached(pad->joystick)) return -1;
    int32_t written = 0;
    // Drops whatever exceeds max, so the result counts objects written, not objects present.
    const auto put = [&](RawPadObjectType type, int32_t id) {
        if (written < max && out) out[written++] = PlatformRawObject{type, id};
    };
    const int axes = SDL_JoystickNumAxes(pad->joystick);
    // The id stays the SDL axis number: axis 6 is reported as a slider with id 6, not 0.
    for (int a = 0; a < axes; ++a) put(a < 6 ? kAxisTypes[a] : RawPadObjectType::Slider, a);
    const int buttons = SDL_JoystickNumButtons(pad->joystick);
    for (int b = 0; b < buttons; ++b) put(RawPadObjectType::Button, b);
    const int hats = SDL_JoystickNumHats(pad->joystick);
    for (int h = 0; h < hats; ++h) put(RawPadObjectType::Pov, h);
    return written;
}

uint32_t PlatformRawPads_Poll(PlatformRawPad* pad, bool foreground, uint8_t state[kRawPadStateSize])
{
    // Tested first, so a pad unplugged while the window is in the background still reports access
    // denied. None of the failing returns touches state.
    if (!foreground) return kRawPadAccessDenied;
    if (!pad || !pad->joystick || !PlatformPads_Running()) return kRawPadInputLost;
    SDL_Joystick* j = pad->joystick;
    if (!SDL_JoystickGetAttached(j)) return kRawPadInputLost;
    std::memset(state, 0, kRawPadStateSize);
    // 32 / 4 leaves room for eight axes; the last, axis 7, lands at offset 28.
    const int axes = std::min(SDL_JoystickNumAxes(j), kRawPadAxisOffsetEnd / 4);
    for (int a = 0; a < axes; ++a) PutWord32(state + 4 * a, static_cast<uint32_t>(ScaledAxis(SDL_JoystickGetAxis(j, a))));
    const int hats = std::min(SDL_JoystickNumHats(j), kRawPadPovSlots);
    // Runs over all four slots, not just the hats present: the zero left by memset would read as a
    // hat held north.
    for (int h = 0; h < kRawPadPovSlots; ++h)
        PutWord32(state + kRawPadPovOffset + 4 * h, h < hats ? PovOf(SDL_JoystickGetHat(j, h)) : kRawPadPovCentred);
    const int buttons = std::min(SDL_JoystickNumButtons(j), kRawPadButtonSlots);
    for (int b = 0; b < buttons; ++b) state[kRawPadButtonOffset + b] = SDL_JoystickGetButton(j, b) ? 0x80 : 0;
    return kRawPadOk;
}

bool PlatformJoystick_Present(int32_t index)
{
    if (index < 0 || index > 1) return false;
    LegacyJoystick& j = s_legacy[index];
    if (!PlatformPads_Running()) {
        // The old handle is forgotten without closing, because the subsystem it belonged to is
        // down.
        j = LegacyJoystick{};
        return false;
    }
    const SDL_JoystickID id = index < SDL_NumJoysticks() ? SDL_JoystickGetDeviceInstanceID(index) : -1;
    if (id < 0) {
        CloseLegacy(&j);
        return false;
    }
    // Another joystick can move into this index when one is unplugged, so the handle is kept only
    // while the instance id still matches.
    if (j.joystick && j.id == id && SDL_JoystickGetAttached(j.joystick)) return true;
    CloseLegacy(&j);
    j.joystick = SDL_JoystickOpen(index);
    j.id = j.joystick ? id : -1;
    return j.joystick != nullptr;
}

bool PlatformJoystick_Read(int32_t index, PlatformJoystickPosition* out)
{
    if (index < 0 || index > 1 || !out || !PlatformPads_Running()) return false;
    // Nothing is opened here: until PlatformJoystick_Present has succeeded for this index the read
    // fails.
    SDL_Joystick* j = s_legacy[index].joystick;
    if (!j) return false;
    if (!SDL_JoystickGetAttached(j)) return false;
    PlatformJoystickPosition pos;
    // Shifts the signed range up: -32768 gives 0, 0 gives 32768, 32767 gives 65535. A missing axis
    // keeps the centre value.
    if (SDL_JoystickNumAxes(j) > 0) pos.x = static_cast<uint32_t>(SDL_JoystickGetAxis(j, 0) + 32768);
    if (SDL_JoystickNumAxes(j) > 1) pos.y = static_cast<uint32_t>(SDL_JoystickGetAxis(j, 1) + 32768);
    const int buttons = std::min(SDL_JoystickNumButtons(j), 8);
    for (int b = 0; b < buttons; ++b)
        if (SDL_JoystickGetButton(j, b)) pos.buttons |= 1u << b;
    *out = pos;
    return true;
}

void PlatformJoystick_CloseAll()
{
    for (LegacyJoystick& j : s_legacy) {
        if (PlatformPads_Running()) CloseLegacy(&j);
        j = LegacyJoystick{};
    }
}
