/*
 * Holds the slot array and the controller state of each slot. A poll hands raw button, axis and
 * hat values to SetValues or SetAllValues, which shift the current arrays into the previous ones;
 * the query methods then judge those arrays against the button threshold and the axis dead zone.
 * Codes that are script constants go through the translate functions once before they reach the
 * queries. Connection changes go out as system events, and a pad's mapping is either borrowed from
 * the shared database or owned by the pad.
 */
#include "input/gamepad_device.h"

#include <cmath>
#include <cstring>
#include <strings.h>

#include "core/console.h"
#include "data/ds_pools.h"
#include "game/async_queue.h"
#include "game/command_line.h"
#include "input/gamepad_mapping.h"
#include "input/input_seams.h"

GamepadDevice** g_Gamepads = nullptr;
int32_t g_GamepadCount = 0;

namespace {

// Clears bits 12 to 14 and leaves the axis index: 0x3002 is axis 2 in its negative direction. Bit
// 15 stays, so a code carrying it falls outside the axes and reads 0.
constexpr int32_t kCodeAxisBits = ~(kGamepadCodeCross | kGamepadAxisNegativeDirection | 0x4000);

void PostPadEvent(const char* what, int32_t index)
{
    const int32_t map = DsMapCreate();
    DsMapAddString(map, "event_type", what);
    DsMapAddInt(map, "pad_index", index);
    Async_PostEvent(map, ASYNC_SYSTEM_EVENT);
}

// Searches by address, so a pad that is not in g_Gamepads gives -1, and its event then carries
// pad_index -1.
int32_t IndexOf(const GamepadDevice* pad)
{
    for (int32_t i = 0; i < g_GamepadCount; ++i)
        if (g_Gamepads[i] == pad) return i;
    return -1;
}

template <class T>
void ResizeKeeping(std::vector<T>* values, int32_t count)
{
    // Values below the new count survive and added ones start at zero, so growing a pad creates no
    // false press.
    values->resize(static_cast<size_t>(count < 0 ? 0 : count), T{});
}

bool InRange(int32_t index, int32_t count) { return index >= 0 && index < count; }

}  // namespace

GamepadDevice::GamepadDevice(int32_t buttonCount, int32_t axisCount)
{
    Resize(buttonCount, axisCount);
    Clear();
}

GamepadDevice::~GamepadDevice() { DropOwnMapping(); }

// Database entries are shared between pads, so only a mapping outside the database is deleted. The
// flag is read through the pointer: a borrowed entry must still exist when this runs.
void GamepadDevice::DropOwnMapping()
{
    if (mapping_ && !mapping_->inDatabase) delete mapping_;
    mapping_ = nullptr;
}

// Zeroes both samples together, so a button held at that moment yields neither a press nor a
// release. Threshold, dead zone, vibration and mapping are kept; option values become undefined
// but their names stay.
void GamepadDevice::Clear()
{
    for (auto* v : {&previousButtons_, &currentButtons_, &currentAxes_, &previousAxes_}) std::fill(v->begin(), v->end(), 0.0f);
    std::fill(currentHats_.begin(), currentHats_.end(), 0);
    std::fill(previousHats_.begin(), previousHats_.end(), 0);
    for (GamepadOption& o : options_) {
        o.value = RValue{};
        o.value.kind = VALUE_UNDEFINED;
        o.set = 0;
    }
}

void GamepadDevice::SetValues(const float* buttons, const float* axes)
{
    // The shift has to come before the copy, and it happens for null arguments too: current then
    // equals previous, which ends any press or release edge.
    previousButtons_ = currentButtons_;
    previousAxes_ = currentAxes_;
    if (buttons) std::copy(buttons, buttons + buttonCount_, currentButtons_.begin());
    if (axes) std::copy(axes, axes + axisCount_, currentAxes_.begin());
}

void GamepadDevice::SetAllValues(const float* buttons, const float* axes, const int32_t* hats)
{
    SetValues(buttons, axes);
    previousHats_ = currentHats_;
    if (hats) std::copy(hats, hats + hatCount_, currentHats_.begin());
}

void GamepadDevice::Resize(int32_t buttonCount, int32_t axisCount) { Resize(buttonCount, axisCount, hatCount_); }

void GamepadDevice::Resize(int32_t buttonCount, int32_t axisCount, int32_t hatCount)
{
    // The clamped counts are what the copies and range checks use, so they must match the vector
    // sizes; change them only here.
    buttonCount_ = buttonCount < 0 ? 0 : buttonCount;
    axisCount_ = axisCount < 0 ? 0 : axisCount;
    hatCount_ = hatCount < 0 ? 0 : hatCount;
    ResizeKeeping(&previousButtons_, buttonCount_);
    ResizeKeeping(&currentButtons_, buttonCount_);
    ResizeKeeping(&currentAxes_, axisCount_);
    ResizeKeeping(&previousAxes_, axisCount_);
    ResizeKeeping(&currentHats_, hatCount_);
    ResizeKeeping(&previousHats_, hatCount_);
}

void GamepadDevice::SetConnected(bool on)
{
    // Compared before the flag is overwritten, so repeating the same state posts nothing.
    // Switching off still clears the values each time, which keeps a detached pad from reading as
    // held.
    const bool changed = on != connected_;
    connected_ = on;
    if (changed) PostPadEvent(on ? "gamepad discovered" : "gamepad lost", IndexOf(this));
    if (!on) Clear();
}

void GamepadDevice::SetDescription(const char* text)
{
    // The equality test also covers a caller passing this pad's own Description(), where the copy
    // would overlap itself. Longer text is cut to 511 characters.
    if (!text || std::strcmp(text, description_) == 0) return;
    std::strncpy(description_, text, kGamepadDescriptionSize - 1);
    description_[kGamepadDescriptionSize - 1] = '\0';
}

void GamepadDevice::SetGuid(const uint8_t guid[16])
{
    // The old mapping goes first, because the lookup below overwrites the pointer and an owned
    // mapping would leak.
    DropOwnMapping();
    static const char kHex[] = "0123456789abcdef";
    guidText_.clear();
    for (int i = 0; i < 16; ++i) {
        // High half first: byte 0x5e becomes "5e", the same spelling GamepadMapping_Find builds
        // for its comparison.
        guidText_ += kHex[guid[i] >> 4];
        guidText_ += kHex[guid[i] & 15];
    }
    mapping_ = GamepadMapping_Find(guid);
}

void GamepadDevice::TestMapping(const char* text)
{
    DropOwnMapping();
    // A fresh parse is not marked as in the database, so the pad now owns it and DropOwnMapping
    // will delete it. Text that does not parse leaves the pad without a mapping.
    mapping_ = GamepadMapping_Parse(text).release();
}

void GamepadDevice::RemoveMapping() { DropOwnMapping(); }

std::string GamepadDevice::GetMappingText() const { return mapping_ ? GamepadMapping_ToText(*mapping_) : std::string(); }

void GamepadDevice::SetVibration(float left, float right)
{
    // The 0 to 1 range matters later: the ports scale these levels to 16-bit motor speeds.
    const auto clamp = [](float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); };
    vibrationLeft_ = clamp(left);
    vibrationRight_ = clamp(right);
}

float GamepadDevice::AxisAsButton(int32_t code, const std::vector<float>& axes) const
{
    const int32_t axis = code & kCodeAxisBits;
    // The axis index comes from a script: past the axes it reads nothing.
    if (!InRange(axis, static_cast<int32_t>(axes.size()))) return 0.0f;
    const float v = axes[static_cast<size_t>(axis)];
    // Strict comparison, and the result is the plain magnitude, not rescaled as in AxisValue. With
    // a dead zone of 0.2, an axis at -0.6 gives 0.6 for the negative direction and 0 for the
    // positive one.
    if (code & kGamepadAxisNegativeDirection) return v < -deadZone_ ? std::fabs(v) : 0.0f;
    return v > deadZone_ ? v : 0.0f;
}

bool GamepadDevice::ButtonDown(int32_t code) const
{
    // Negative codes are refused before the bit tests, since their high bits are set and could
    // pass for flags.
    if (code < 0) return false;
    if (code & kGamepadCodeCross) return AxisAsButton(code, currentAxes_) >= threshold_;
    return code < buttonCount_ && currentButtons_[static_cast<size_t>(code)] >= threshold_;
}

// True when the value crossed the threshold upwards between the last two samples. Both are judged
// by the threshold in force now, 0.5 by default, and a value equal to it counts as down.
bool GamepadDevice::ButtonPressed(int32_t code) const
{
    if (code < 0) return false;
    if (code & kGamepadCodeCross)
        return AxisAsButton(code, currentAxes_) >= threshold_ && AxisAsButton(code, previousAxes_) < threshold_;
    if (code >= buttonCount_) return false;
    const size_t b = static_cast<size_t>(code);
    return currentButtons_[b] >= threshold_ && previousButtons_[b] < threshold_;
}

// The mirror of ButtonPressed: previous sample at or above the threshold, current one below it.
bool GamepadDevice::ButtonReleased(int32_t code) const
{
    if (code < 0) return false;
    if (code & kGamepadCodeCross)
        return AxisAsButton(code, currentAxes_) < threshold_ && AxisAsButton(code, previousAxes_) >= threshold_;
    if (code >= buttonCount_) return false;
    const size_t b = static_cast<size_t>(code);
    return currentButtons_[b] < threshold_ && previousButtons_[b] >= threshold_;
}

float GamepadDevice::ButtonValue(int32_t code) const
{
    if (code < 0) return 0.0f;
    if (code & kGamepadCodeCross) return AxisAsButton(code, currentAxes_);
    return code < buttonCount_ ? currentButtons_[static_cast<size_t>(code)] : 0.0f;
}

float GamepadDevice::AxisValue(int32_t code) const
{
    if (code < 0) return 0.0f;
    // The button form ignores the dead zone: 0x1003 returns the current value of button 3.
    if (code & kGamepadCodeCross) {
        const int32_t button = code & ~kGamepadCodeCross;
        return InRange(button, buttonCount_) ? currentButtons_[static_cast<size_t>(button)] : 0.0f;
    }
    float sign = 1.0f;
    // The flag has to be stripped before the range check, or 0x8001 would not be found as axis 1.
    if (code & kGamepadAxisNegate) {
        sign = -1.0f;
        code &= ~kGamepadAxisNegate;
    }
    if (!InRange(code, axisCount_)) return 0.0f;
    const float v = currentAxes_[static_cast<size_t>(code)];
    const float d = deadZone_;
    if (d <= 0.0f) return v * sign;
    if (std::fabs(v) < d) return 0.0f;
    const float s = v >= 0.0f ? 1.0f : -1.0f;
    // Returning the bare sign here keeps the division below from having a zero or negative
    // divisor.
    if (d >= 1.0f) return s * sign;
    // Stretches what lies beyond the dead zone back to the full range, so output starts at 0
    // instead of jumping. With d = 0.2 and v = -0.6 it is 0.4 / 0.8 = 0.5, so -0.5, or 0.5 when
    // negated.
    return (std::fabs(v) - d) / (1.0f - d) * s * sign;
}

int32_t GamepadDevice::HatValue(int32_t index) const
{
    return InRange(index, hatCount_) ? currentHats_[static_cast<size_t>(index)] : 0;
}

// Case is ignored, and free entries are skipped so that an empty name finds nothing. The result
// points into options_ and holds only until that vector changes.
GamepadOption* GamepadDevice::FindOption(const char* name)
{
    if (!name) return nullptr;
    for (GamepadOption& o : options_)
        if (!o.name.empty() && strcasecmp(o.name.c_str(), name) == 0) return &o;
    return nullptr;
}

bool GamepadDevice::SetOption(const char* name, const RValue& value)
{
    GamepadOption* option = FindOption(name);
    if (!option) return false;
    option->value = value;
    option->set = 1;
    return true;
}

void Gamepad_SetCount(int32_t count)
{
    OutputConsole->Output("Attempting to set gamepadcount to %d\n", count);
    if (count < 0) count = 0;
    if (count == g_GamepadCount) return;
    // The trailing parentheses make the new entries null. Surviving pads are moved by pointer, so
    // GamepadDevice pointers to them stay good, while pointers into the old array do not. Going
    // from 12 to 4 keeps 0..3 and deletes 4..11.
    auto** pads = count > 0 ? new GamepadDevice*[static_cast<size_t>(count)]() : nullptr;
    for (int32_t i = 0; i < g_GamepadCount; ++i) {
        if (i < count)
            pads[i] = g_Gamepads[i];
        else
            delete g_Gamepads[i];
    }
    delete[] g_Gamepads;
    g_Gamepads = pads;
    g_GamepadCount = count;
}

GamepadDevice* Gamepad_Get(int32_t device) { return InRange(device, g_GamepadCount) ? g_Gamepads[device] : nullptr; }

void Gamepad_DestroyAll()
{
    // No slots were ever made (the pads start with the window): nothing to
    // report either.
    if (!g_Gamepads) return;
    for (int32_t i = 0; i < g_GamepadCount; ++i) {
        delete g_Gamepads[i];
        // Nulled so that Gamepad_SetCount below, which deletes dropped entries, does not delete
        // the pad a second time.
        g_Gamepads[i] = nullptr;
    }
    Gamepad_SetCount(0);
    if (!g_CommandLine.noDirectInput) DInput_Shutdown();
}

void Gamepad_PostDiscovered()
{
    for (int32_t i = 0; i < g_GamepadCount; ++i)
        if (g_Gamepads[i] && g_Gamepads[i]->IsConnected()) PostPadEvent("gamepad discovered", i);
}

namespace {

// By gp_ constant from gp_face1: the XInput-class port's button index and
// the raw slot's.
constexpr int32_t kPortButtons[16] = {12, 13, 14, 15, 8, 9, 10, 11, 5, 4, 6, 7, 0, 1, 2, 3};
constexpr int32_t kFirstButtonConstant = 32769;
constexpr int32_t kFirstAxisConstant = 32785;

bool IsPort(int32_t device) { return device >= 0 && device < kGamepadXInputPorts; }

}  // namespace

int32_t Gamepad_TranslateButton(int32_t device, int32_t code)
{
    if (code < kGamepadCodeFirstConstant) return code;
    const int32_t k = code - kFirstButtonConstant;
    const bool known = k >= 0 && k < 16;
    // A constant outside the sixteen becomes 0 on a port but stays unchanged on a raw slot.
    if (IsPort(device)) return known ? kPortButtons[k] : 0;
    return known ? k : code;
}

// Translate once only: on a port 32786 becomes k = 1 and then 0x8001, which is itself at or above
// 32768 and would be taken for an unknown constant on a second pass.
int32_t Gamepad_TranslateAxis(int32_t device, int32_t code)
{
    if (code < kGamepadCodeFirstConstant) return code;
    const int32_t k = code - kFirstAxisConstant;
    const bool known = k >= 0 && k < 4;
    if (IsPort(device)) {
        if (!known) return 0;
        // Vertical sticks are negated: both kinds of pad report down as positive.
        return (k == 1 || k == 3) ? (k | kGamepadAxisNegate) : k;
    }
    return known ? k : code;
}
