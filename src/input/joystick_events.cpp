// The legacy joystick events: mouse events (type 6) with the joystick
// subtypes, raised every frame while one of the two joysticks is pushed to a
// side or holds a button.
#include "game/command_line.h"
#include "game/object_definitions.h"
#include "input/dinput_pads.h"
#include "input/input_event_passes.h"
#include "platform/gamepads.h"
#include "platform/raw_pads.h"

uint32_t g_JoystickFlags = kJoystickCheckPending;
bool g_JoystickEventsUsed = false;

namespace {

bool s_usedDecided = false;

constexpr int32_t kFirstSubtype[2] = {16, 31};  // left, right, up, down, -, buttons 1..8
// Axis readings from 20000 to 44000, both ends included, count as centred and raise nothing.
constexpr uint32_t kLow = 20000;
constexpr uint32_t kHigh = 44000;

bool AnyObjectHandlesJoystick()
{
    int32_t total = 0;
    for (int32_t j = 0; j < 2; ++j) {
        for (int32_t k = 0; k < 12; ++k) {
            if (k == 4) continue;  // 20 and 35 are not joystick events
            int32_t count = 0;
            EventObjectList_Items(kEventMouse, kFirstSubtype[j] + k, &count);
            total += count > 0 ? count : 0;
        }
    }
    return total > 0;
}

void CheckPresence()
{
    for (int32_t j = 0; j < 2; ++j) {
        // The bit is cleared as well as set, so a joystick that has gone stops raising events.
        const uint32_t bit = j == 0 ? kJoystickOnePresent : kJoystickTwoPresent;
        if (PlatformJoystick_Present(j))
            g_JoystickFlags |= bit;
        else
            g_JoystickFlags &= ~bit;
    }
}

void RaiseFor(int32_t j)
{
    PlatformJoystickPosition pos;
    if (!PlatformJoystick_Read(j, &pos)) return;
    const int32_t first = kFirstSubtype[j];
    // The axes are tested separately, so a diagonal raises two events: on the first joystick, x
    // 15000 and y 50000 raise 16 and 19.
    if (pos.x < kLow) JoystickEventPass(first);
    if (pos.x > kHigh) JoystickEventPass(first + 1);
    if (pos.y < kLow) JoystickEventPass(first + 2);
    if (pos.y > kHigh) JoystickEventPass(first + 3);
    // Button k sits in bit k - 1 and raises first + 4 + k: 21 to 28 on the first joystick, 36 to
    // 43 on the second.
    for (int32_t k = 1; k <= 8; ++k)
        if (pos.buttons & (1u << (k - 1))) JoystickEventPass(first + 4 + k);
}

}  // namespace

void HandleJoystickEvents()
{
    if (g_CommandLine.noDirectInput) return;
    if (!s_usedDecided) {
        s_usedDecided = true;
        // The object lists are scanned once and the answer stands until Joystick_Reset; with no
        // handler the function ends before it updates the pads.
        g_JoystickEventsUsed = AnyObjectHandlesJoystick();
    }
    if (!g_JoystickEventsUsed) return;
    PlatformPads_Update();
    // Presence is looked up here once per reset; later changes come in through Joystick_Poll.
    if (g_JoystickFlags & kJoystickCheckPending) {
        g_JoystickFlags &= ~kJoystickCheckPending;
        CheckPresence();
    }
    if (g_JoystickFlags == 0) return;
    if (g_JoystickFlags & kJoystickOnePresent) RaiseFor(0);
    if (g_JoystickFlags & kJoystickTwoPresent) RaiseFor(1);
}

void Joystick_Poll()
{
    // Runs whether or not the game uses joystick events.
    if (g_RawPadObserver.pollJoysticks) g_RawPadObserver.pollJoysticks();
    if (s_usedDecided && g_JoystickEventsUsed) {
        PlatformPads_Update();
        CheckPresence();
    }
}

// The next HandleJoystickEvents scans the object lists and looks for joysticks afresh.
void Joystick_Reset()
{
    PlatformJoystick_CloseAll();
    g_JoystickFlags = kJoystickCheckPending;
    g_JoystickEventsUsed = false;
    s_usedDecided = false;
}
