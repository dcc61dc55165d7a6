// Thin handlers over the gamepad slots: read the device and codes, translate
// the codes for the slot, answer. An invalid device leaves the result at its
// default; queries that need XInput first report its absence once.
#include "input/builtins_gamepad.h"

#include <string>

#include "core/console.h"
#include "game/builtins_misc.h"
#include "input/gamepad_device.h"
#include "input/gamepad_mapping.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

namespace {

using misc_builtins::SetKindOnly;

void SetGamepadText(RValue& result, const char* text)
{
    // Handlers store a default text first and may replace it later, so the string already held is
    // released before the new one is created.
    ReleaseValue(&result);
    CreateStringValue(&result, text);
}

// The slot named by the first argument, or null (the result keeps its default).
GamepadDevice* Device(int32_t argc, RValue* args, int32_t needed, int32_t* index = nullptr)
{
    // The count is tested before args is touched, so a short call never reads past the arguments.
    if (!NeedArgs(argc, needed)) return nullptr;
    const int32_t device = GetArgInt32(args, 0);
    // Some callers need the slot number besides the pointer, because the code translation works by
    // number. It is written even when no such slot exists.
    if (index) *index = device;
    return Gamepad_Get(device);
}

void F_IsSupported(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, XInput_IsAvailable() ? 1 : 0); }
void F_DeviceCount(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, g_GamepadCount); }

void F_IsConnected(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // The default is set first, so a missing argument or an invalid device answers 0 without a
    // separate branch.
    SetReal(result, 0);
    if (GamepadDevice* pad = Device(argc, args, 1)) SetReal(result, pad->IsConnected() ? 1 : 0);
}

void F_GetDescription(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // The empty text is what an invalid device returns.
    SetGamepadText(result, "");
    if (GamepadDevice* pad = Device(argc, args, 1)) SetGamepadText(result, pad->Description());
}

// The getter is a template argument, so each instance is a plain function that fits the handler
// table; the button threshold and the axis dead zone share this body.
template <float (GamepadDevice::*Get)() const>
void F_GetLevel(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0);
    if (GamepadDevice* pad = Device(argc, args, 1)) SetReal(result, (pad->*Get)());
}

// A threshold or dead zone: 0..1, else the runtime error.
void SetLevel(RValue& result, int32_t argc, RValue* args, void (GamepadDevice::*set)(float), const char* outOfRange)
{
    SetReal(result, 0);
    // The device is checked before the level, so an invalid device with a level of 2 returns
    // quietly instead of raising the range error.
    GamepadDevice* pad = Device(argc, args, 2);
    if (!pad) return;
    const float level = GetArgFloat(args, 1);
    // Both ends are accepted: 0 and 1 pass, while 1.5 raises the error and leaves the slot's level
    // as it was.
    if (level < 0.0f || level > 1.0f) {
        RaiseRuntimeError("%s", outOfRange);
        return;
    }
    (pad->*set)(level);
}

void F_SetThreshold(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // The result is 0 whether or not the threshold was set.
    SetLevel(result, argc, args, &GamepadDevice::SetButtonThreshold, "Button threshold is outside the accepted range");
}

void F_SetDeadZone(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetLevel(result, argc, args, &GamepadDevice::SetAxisDeadZone, "Axis dead zone is outside the accepted range");
}

// The same pattern for the integer counts of buttons, axes and hats.
template <int32_t (GamepadDevice::*Count)() const>
void F_Count(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0);
    if (GamepadDevice* pad = Device(argc, args, 1)) SetReal(result, (pad->*Count)());
}

// A button query with a translated button code; warns first.
template <bool (GamepadDevice::*Query)(int32_t) const>
void F_Button(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // The warning precedes the argument checks, so it is given even when the device turns out to
    // be invalid.
    XInput_WarnMissing();
    SetReal(result, 0);
    int32_t device = 0;
    GamepadDevice* pad = Device(argc, args, 2, &device);
    // The script's button code is translated for this particular slot before the query, so the
    // same code can reach different buttons on different pads. `device` is valid here because
    // Device filled it along with the pad.
    if (pad) SetReal(result, (pad->*Query)(Gamepad_TranslateButton(device, GetArgInt32(args, 1))) ? 1 : 0);
}

// A value query with a translated code; warns first.
template <float (GamepadDevice::*Query)(int32_t) const, int32_t (*Translate)(int32_t, int32_t)>
void F_Value(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // Button values and axis values differ only in the query and the translator, so both are
    // template arguments. They must be paired correctly in the table: a button query with the
    // button translator, an axis query with the axis one.
    XInput_WarnMissing();
    SetReal(result, 0);
    int32_t device = 0;
    GamepadDevice* pad = Device(argc, args, 2, &device);
    if (pad) SetReal(result, (pad->*Query)(Translate(device, GetArgInt32(args, 1))));
}

void F_HatValue(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    XInput_WarnMissing();
    SetReal(result, 0);
    // The hat index goes to the pad untranslated, which is why this does not use the shared value
    // handler.
    if (GamepadDevice* pad = Device(argc, args, 2)) SetReal(result, pad->HatValue(GetArgInt32(args, 1)));
}

void F_RemoveMapping(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (GamepadDevice* pad = Device(argc, args, 1)) pad->RemoveMapping();
}

void F_TestMapping(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // The mapping text is only read once the device is known to exist. The result is left
    // untouched.
    if (GamepadDevice* pad = Device(argc, args, 2)) pad->TestMapping(GetArgString(args, 1));
}

void F_GetMapping(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // There are three possible answers: this text for an invalid device or a missing argument, "no
    // mapping" for a pad without one, and otherwise the mapping itself.
    SetGamepadText(result, "device index out of range");
    GamepadDevice* pad = Device(argc, args, 1);
    if (!pad) return;
    const std::string text = pad->GetMappingText();
    SetGamepadText(result, text.empty() ? "no mapping" : text.c_str());
}

void F_GetGuid(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // This text stays for an invalid device, while a valid pad without a GUID text answers "none".
    SetGamepadText(result, "device index out of range");
    if (GamepadDevice* pad = Device(argc, args, 1))
        SetGamepadText(result, pad->GetGuidText() ? pad->GetGuidText() : "none");
}

void F_SetVibration(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    XInput_WarnMissing();
    SetReal(result, 0);
    // Arguments 1 and 2 are the two motor values, handed on in that order; the result stays 0.
    if (GamepadDevice* pad = Device(argc, args, 3)) pad->SetVibration(GetArgFloat(args, 1), GetArgFloat(args, 2));
}

void F_AddMappingFromString(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    const char* text = GetArgString(args, 0);
    // Parsing returns null for a text it cannot use; the database is then left unchanged and the
    // text is reported on the console.
    std::unique_ptr<GamepadMapping> mapping = GamepadMapping_Parse(text);
    if (!mapping) {
        OutputConsole->Output("Unable to parse mapping string - %s\n", text ? text : "");
        return;
    }
    // The move hands ownership to the database, so `mapping` must not be used after this call.
    GamepadMapping_AddToDatabase(std::move(mapping));
}

void F_AddMappingFromFile(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0);
    // The loader's own return value becomes the result; 0 also stands for a missing argument.
    if (NeedArgs(argc, 1)) SetReal(result, GamepadMapping_LoadFile(GetArgString(args, 0)));
}

void F_GetHardwareMappings(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    std::string all;
    // Walks the linked list and writes one mapping per line. Each line ends in a line break, the
    // last one too, and an empty list gives the empty string.
    for (const GamepadMapping* m = g_GamepadMappings; m; m = m->next) all += GamepadMapping_ToText(*m) + "\n";
    SetGamepadText(result, all.c_str());
}

void F_SetColour(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    XInput_WarnMissing();
    SetReal(result, 0);
    // The colour is passed as a plain integer, and the result stays 0 even when it was set.
    if (GamepadDevice* pad = Device(argc, args, 2)) pad->SetColour(GetArgInt32(args, 1));
}

// The option name: the second argument, when it is a string.
const char* OptionName(RValue* args) { return args[1].Kind() == VALUE_STRING && args[1].str ? args[1].str->text : ""; }

void F_SetOption(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    XInput_WarnMissing();
    // The kind is set by hand because SetReal would answer with a number instead of a bool. The
    // value lives in `real`: 0.0 is false and 1.0 true.
    SetKindOnly(result, VALUE_BOOL);
    result.real = 0.0;
    // This must come before OptionName, which reads args[1] without a check of its own. A short
    // call returns false without the console message below.
    if (!NeedArgs(argc, 3)) return;
    const int32_t device = GetArgInt32(args, 0);
    const char* name = OptionName(args);
    GamepadDevice* pad = Gamepad_Get(device);
    // An invalid device and an option the pad refuses both fall through to the same message and
    // leave the result false.
    if (pad && pad->SetOption(name, args[2])) {
        result.real = 1.0;
        return;
    }
    OutputConsole->Output("Failed to set option '%s' for gamepad %d.\n", name, device);
}

void F_GetOption(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    XInput_WarnMissing();
    // Undefined marks a failed lookup, so it cannot be mistaken for an option whose value is 0 or
    // false.
    SetKindOnly(result, VALUE_UNDEFINED);
    if (!NeedArgs(argc, 2)) return;
    const int32_t device = GetArgInt32(args, 0);
    const char* name = OptionName(args);
    GamepadDevice* pad = Gamepad_Get(device);
    // A missing pad and an unknown option name both end up as null here and share the message
    // below.
    if (GamepadOption* option = pad ? pad->FindOption(name) : nullptr) {
        CopyValue(&result, &option->value);
        return;
    }
    OutputConsole->Output("Could not get option '%s' for gamepad %d.\n", name, device);
}

// One row per script name, with the handler and the argument count given to the registry.
struct GamepadBuiltin {
    const char* name;
    BuiltinFunctionHandler handler;
    int32_t argumentCount;
};

// The counts must agree with the number each handler asks of Device or NeedArgs, as with the 3 of
// gamepad_set_vibration. If a handler asked for more than its row declares, a call with the
// declared count would fail its check. Both spellings of the colour setter lead to one handler.
const GamepadBuiltin kGamepadBuiltins[] = {
    {"gamepad_is_supported", F_IsSupported, 0},
    {"gamepad_get_device_count", F_DeviceCount, 0},
    {"gamepad_is_connected", F_IsConnected, 1},
    {"gamepad_get_description", F_GetDescription, 1},
    {"gamepad_get_button_threshold", F_GetLevel<&GamepadDevice::ButtonThreshold>, 1},
    {"gamepad_set_button_threshold", F_SetThreshold, 2},
    {"gamepad_get_axis_deadzone", F_GetLevel<&GamepadDevice::AxisDeadZone>, 1},
    {"gamepad_set_axis_deadzone", F_SetDeadZone, 2},
    {"gamepad_button_count", F_Count<&GamepadDevice::ButtonCount>, 1},
    {"gamepad_button_check", F_Button<&GamepadDevice::ButtonDown>, 2},
    {"gamepad_button_check_pressed", F_Button<&GamepadDevice::ButtonPressed>, 2},
    {"gamepad_button_check_released", F_Button<&GamepadDevice::ButtonReleased>, 2},
    {"gamepad_button_value", F_Value<&GamepadDevice::ButtonValue, Gamepad_TranslateButton>, 2},
    {"gamepad_axis_count", F_Count<&GamepadDevice::AxisCount>, 1},
    {"gamepad_axis_value", F_Value<&GamepadDevice::AxisValue, Gamepad_TranslateAxis>, 2},
    {"gamepad_hat_count", F_Count<&GamepadDevice::HatCount>, 1},
    {"gamepad_hat_value", F_HatValue, 2},
    {"gamepad_remove_mapping", F_RemoveMapping, 1},
    {"gamepad_test_mapping", F_TestMapping, 2},
    {"gamepad_get_mapping", F_GetMapping, 1},
    {"gamepad_get_guid", F_GetGuid, 1},
    {"gamepad_set_vibration", F_SetVibration, 3},
    {"gamepad_add_hardware_mapping_from_string", F_AddMappingFromString, 1},
    {"gamepad_add_hardware_mapping_from_file", F_AddMappingFromFile, 1},
    {"gamepad_get_hardware_mappings", F_GetHardwareMappings, 0},
    {"gamepad_set_color", F_SetColour, 2},
    {"gamepad_set_colour", F_SetColour, 2},
    {"gamepad_set_option", F_SetOption, 3},
    {"gamepad_get_option", F_GetOption, 2},
};

}  // namespace

void RegisterGamepadBuiltins()
{
    // Besides registering the names, this function fills the mapping database and loads XInput, so
    // calling it does more than extend the function table.
    for (const GamepadBuiltin& b : kGamepadBuiltins) RegisterBuiltinFunction(b.name, b.handler, b.argumentCount, 0);
    GamepadMapping_FillDatabase();
    XInput_Load();
}
