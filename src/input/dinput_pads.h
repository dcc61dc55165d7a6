// Raw pads: every attached controller that is not XInput-class, in the eight
// raw slots of g_Gamepads (4..11). The slots exist from the window's
// creation; a controller takes the slot on top of the free stack when it is
// found (start-up or a device-change refresh) and puts it back when it is
// gone, so a replugged controller gets its slot back. A controller whose
// product GUID has a mapping is presented in the standard layout (17 buttons
// and 4 axes, then what the mapping leaves unused); any other presents its
// raw buttons, axes and hats. Not used at all with "-nodirectinput".
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/raw_pads.h"

class GamepadDevice;
struct GamepadMapping;
struct GamepadElement;

inline constexpr int32_t kDInputMaxObjects = 256;
inline constexpr int32_t kDInputSlotCount = 8;
inline constexpr int32_t kDInputSlotButtons = 128;
inline constexpr int32_t kDInputSlotAxes = 40;
inline constexpr int32_t kDInputStandardButtons = 17;
inline constexpr int32_t kDInputStandardAxes = 4;

inline constexpr int32_t kDInputKindButton = 0;
inline constexpr int32_t kDInputKindAxis = 1;
inline constexpr int32_t kDInputKindPov = 2;

struct DInputObject {
    int32_t offset = 0;  // in the state block
    int32_t kind = kDInputKindButton;
    uint8_t index = 0;   // among the objects of its kind, in offset order
};

struct DInputDevice {
    DInputDevice* next = nullptr;
    uint8_t instanceGuid[16] = {};
    uint8_t productGuid[16] = {};
    PlatformRawPad* device = nullptr;
    uint8_t state[kRawPadStateSize] = {};
    std::string instanceName, productName;
    GamepadDevice* pad = nullptr;  // none when every slot was taken
    int32_t buttonCount = 0, povCount = 0, axisCount = 0;
    DInputObject objects[kDInputMaxObjects];
    int32_t objectCount = 0;
    int32_t sliderCount = 0;
};

extern DInputDevice* g_DInputDevices;
// The eight slot pads in creation order.
extern GamepadDevice* g_DInputSlots[kDInputSlotCount];
// Free slots; the top is the last entry.
struct DInputSlotStack {
    GamepadDevice* slots[kDInputSlotCount] = {};
    int32_t count = 0;
};
extern DInputSlotStack g_DInputSlotStack;

// Hat masks by eighth of the circle from north: up, up-right, right, ...
extern const int32_t DInputPovTable[8];
// The hat mask of a point-of-view reading; 0 when centred.
int32_t DInput_PovToHat(uint32_t pov);

// Test tooling: when a test installs entries, the window's device calls
// report to them before doing their work.
struct RawPadObserver {
    void (*createPadSlots)() = nullptr;
    void (*initDevices)() = nullptr;
    void (*refreshDevices)() = nullptr;
    void (*pollJoysticks)() = nullptr;
};
extern RawPadObserver g_RawPadObserver;

// Makes the eight slots (none with "-nodirectinput"); all free.
void DInput_CreatePadSlots();
// Finds the attached raw controllers and makes the gamepad slots; the
// number of usable controllers, or -1 when raw pads are not used.
int32_t DInput_Init();
void DInput_Poll();
// After a device change: keeps the controllers still attached, sets up the
// new ones and gives back the slots of those gone.
void DInput_RefreshDevices();
void DInput_Shutdown();

// Internals, open to the tests.
bool DInput_IsXInputDevice(const PlatformRawPadInfo& info);
// Puts a new record at the head of *list; skipped XInput-class controllers
// and those that cannot open add nothing.
void DInput_EnumDevicesCallback(const PlatformRawPadInfo& info, DInputDevice** list);
bool DInput_SetupDevice(DInputDevice* device);
// False once the object table is full.
bool DInput_EnumObjectsCallback(DInputDevice* device, const PlatformRawObject& object);
bool DInput_CompareObjects(const DInputObject& a, const DInputObject& b);
// Hands slots to the first n listed controllers, then places the eight slots
// into slots[0..n).
void DInput_AssignPads(GamepadDevice** slots, int32_t n);
void DInput_ApplyMapping(DInputDevice* device, const float* axes, const float* buttons, const int32_t* hats);

// The raw values of one reading and the used flags of the mapping pass.
struct DInputRawValues {
    const float* axes = nullptr;
    const float* buttons = nullptr;
    const int32_t* hats = nullptr;
    int32_t axisCount = 0, buttonCount = 0, hatCount = 0;
    bool* axisUsed = nullptr;
    bool* buttonUsed = nullptr;
};
float DInput_MappedButton(const GamepadElement& element, DInputRawValues* raw);
float DInput_MappedAxis(const GamepadElement& element, DInputRawValues* raw);
// Each stores only for an index below count.
void DInput_SetAxisValue(float* axes, int32_t count, int32_t index, int32_t value);
void DInput_SetButtonValue(float* buttons, int32_t count, int32_t index, float value);
void DInput_SetPovValue(int32_t* hats, int32_t count, int32_t index, uint32_t pov);

// ---- the legacy joystick events ------------------------------------------------
inline constexpr uint32_t kJoystickOnePresent = 0x1;
inline constexpr uint32_t kJoystickTwoPresent = 0x2;
inline constexpr uint32_t kJoystickCheckPending = 0x10000;
extern uint32_t g_JoystickFlags;
// Whether any object handles a joystick event; decided at the first step.
extern bool g_JoystickEventsUsed;
// The frame's joystick step: while a joystick is pushed to a side or a
// button is held, its event runs on every instance that handles it.
void HandleJoystickEvents();
// Device change: checks which of the two joysticks are present.
void Joystick_Poll();
// Back to the start-of-run state (a new run, or tests).
void Joystick_Reset();
