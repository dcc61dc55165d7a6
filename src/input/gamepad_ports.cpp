// The four XInput-class ports: slots 0..3 of g_Gamepads, read through the
// platform's pad layer.

#include "core/console.h"
#include "game/command_line.h"
#include "game/data_file.h"
#include "game/main_window.h"
#include "input/gamepad_device.h"
#include "input/dinput_pads.h"
#include "platform/gamepads.h"

namespace {

bool s_xinputAvailable = false;
bool s_xinputWarned = false;

constexpr int32_t kPortButtonCount = 16;
constexpr int32_t kPortAxes = 4;
// These two slots are overwritten with analogue values in PollPort and must agree with entries 6
// and 7 of kPortButtons.
constexpr int32_t kLeftTriggerButton = 10;
constexpr int32_t kRightTriggerButton = 11;

// Null while the slots have not been created. Only the upper bound is checked, so port must not be
// negative.
GamepadDevice* Port(int32_t port) { return port < g_GamepadCount ? g_Gamepads[port] : nullptr; }

void LosePort(GamepadDevice* pad)
{
    pad->SetDescription("");
    pad->SetConnected(false);
}

// Needs a level from 0 to 1, which SetVibration ensures; 0.5 gives 32767 after truncation.
uint16_t MotorSpeed(float level) { return static_cast<uint16_t>(level * 65535.0f); }

void PollPort(int32_t port, GamepadDevice* pad)
{
    PlatformPadState state;
    // A failed read disconnects the port at once. Gamepad_Update then skips it until XInput_Scan
    // finds it answering again.
    if (!PlatformPads_GetState(port, &state)) {
        LosePort(pad);
        return;
    }
    float buttons[kPortButtonCount];
    // Bit j of the state becomes button j, as 1 or 0, so the shared threshold test works for
    // digital and analogue buttons alike.
    for (int32_t j = 0; j < kPortButtonCount; ++j) buttons[j] = (state.buttons >> j) & 1 ? 1.0f : 0.0f;
    // Replaces the bit value set by the loop. A trigger at 128 gives 0.5, which just meets the
    // default threshold.
    buttons[kLeftTriggerButton] = state.leftTrigger / 256.0f;
    buttons[kRightTriggerButton] = state.rightTrigger / 256.0f;
    // Dividing by 32768 maps -32768 to exactly -1 and keeps the positive end just below 1.
    const float axes[kPortAxes] = {state.leftX / 32768.0f, state.leftY / 32768.0f, state.rightX / 32768.0f,
                                   state.rightY / 32768.0f};
    pad->SetValues(buttons, axes);
    PlatformPads_SetRumble(port, MotorSpeed(pad->VibrationLeft()), MotorSpeed(pad->VibrationRight()));
}

}  // namespace

void XInput_Load()
{
    s_xinputAvailable = PlatformPads_Start();
    s_xinputWarned = false;
}

bool XInput_IsAvailable() { return s_xinputAvailable; }

// The option word is read on every call, so the answer can change once the game data is loaded.
bool XInput_IsEnabled() { return s_xinputAvailable && (g_GameData.optionFlags & 4) != 0; }

void XInput_WarnMissing()
{
    if (s_xinputAvailable || s_xinputWarned) return;
    s_xinputWarned = true;
    DebugConsole->Output("!!!!! %s not found. Gamepad support disabled", "xinput1_3.dll");
}

const char* XInput_SubtypeDescription(int32_t subtype)
{
    switch (subtype) {
    case 1: return "XInput STANDARD GAMEPAD";
    case 2: return "XInput WHEEL";
    case 3: return "XInput ARCADE STICK";
    case 4: return "XInput FLIGHT STICK";
    case 5: return "XInput DANCE PAD";
    case 6:
    case 7:
    case 11: return "XInput GUITAR";
    case 8: return "XInput DRUM KIT";
    case 19: return "XInput ARCADE PAD";
    default: return "XInput device";
    }
}

void XInput_Scan()
{
    if (!XInput_IsEnabled()) return;
    // Refreshed before the reads below, so the scan works from the current set of devices.
    PlatformPads_Refresh();
    for (int32_t port = 0; port < kGamepadXInputPorts; ++port) {
        GamepadDevice* pad = Port(port);
        if (!pad) continue;
        PlatformPadState state;
        if (!PlatformPads_GetState(port, &state)) {
            if (pad->IsConnected()) pad->SetDescription("");
            // Called for ports already off as well: that posts no event but clears their values.
            pad->SetConnected(false);
            continue;
        }
        // A port that was already connected keeps its state and description and gets no second
        // "gamepad discovered" event.
        if (pad->IsConnected()) continue;
        pad->SetConnected(true);
        int32_t subtype = 0;
        if (PlatformPads_GetSubtype(port, &subtype)) pad->SetDescription(XInput_SubtypeDescription(subtype));
    }
}

void Gamepad_CreatePads(int32_t directSlots)
{
    if (directSlots < 0) directSlots = 0;
    Gamepad_SetCount(directSlots + kGamepadXInputPorts);
    for (int32_t port = 0; port < kGamepadXInputPorts; ++port) {
        // Gamepad_SetCount carries existing pads over, so old ports are deleted and rebuilt. The
        // new ones start disconnected, and the scan below can announce them afresh.
        delete g_Gamepads[port];
        g_Gamepads[port] = new GamepadDevice(kPortButtonCount, kPortAxes);
    }
    if (!g_CommandLine.noDirectInput) DInput_AssignPads(g_Gamepads + kGamepadXInputPorts, directSlots);
    if (XInput_IsEnabled()) XInput_Scan();
}

void Gamepad_Update()
{
    PlatformPads_Update();  // one device read for every pad polled below
    if (!g_CommandLine.noDirectInput) DInput_Poll();
    // Raw pads are polled above this test, so window focus affects only the ports.
    if (!XInput_IsEnabled() || !MainWindow_HasFocus()) return;
    for (int32_t port = 0; port < kGamepadXInputPorts; ++port) {
        GamepadDevice* pad = Port(port);
        if (pad && pad->IsConnected()) PollPort(port, pad);
    }
}
