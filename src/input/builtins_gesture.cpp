#include "input/builtins_gesture.h"

#include "core/header_flags.h"
#include "core/value.h"
#include "game/builtins_misc.h"
#include "input/gesture_settings.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"

namespace {

double MicrosToSeconds(int64_t micros) { return static_cast<double>(micros) / 1000000.0; }

template <int64_t GestureSettings::*kField>
void SetTime(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    g_GestureSettings.*kField = Gesture_SecondsToMicros(GetArgReal(args, 0));
}

template <int64_t GestureSettings::*kField>
void GetTime(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, MicrosToSeconds(g_GestureSettings.*kField));
}

template <float GestureSettings::*kField>
void SetFloat(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    g_GestureSettings.*kField = GetArgFloat(args, 0);
}

template <float GestureSettings::*kField>
void GetFloat(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, g_GestureSettings.*kField);
}

void SetTapCount(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    g_GestureSettings.tapCount = GetArgBool(args, 0);
}

void GetTapCount(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, g_GestureSettings.tapCount ? 1 : 0);
}

struct GestureBuiltin {
    const char* name;
    BuiltinFunctionHandler handler;
    int32_t argumentCount;
};

using S = GestureSettings;
const GestureBuiltin kGestureBuiltins[] = {
    {"gesture_drag_time", SetTime<&S::dragTime>, 1},
    {"gesture_get_drag_time", GetTime<&S::dragTime>, 0},
    {"gesture_drag_distance", SetFloat<&S::dragDistance>, 1},
    {"gesture_get_drag_distance", GetFloat<&S::dragDistance>, 0},
    {"gesture_flick_speed", SetFloat<&S::flickSpeed>, 1},
    {"gesture_get_flick_speed", GetFloat<&S::flickSpeed>, 0},
    {"gesture_double_tap_time", SetTime<&S::doubleTapTime>, 1},
    {"gesture_get_double_tap_time", GetTime<&S::doubleTapTime>, 0},
    {"gesture_double_tap_distance", SetFloat<&S::doubleTapDistance>, 1},
    {"gesture_get_double_tap_distance", GetFloat<&S::doubleTapDistance>, 0},
    {"gesture_pinch_distance", SetFloat<&S::pinchDistance>, 1},
    {"gesture_get_pinch_distance", GetFloat<&S::pinchDistance>, 0},
    {"gesture_pinch_angle_towards", SetFloat<&S::pinchAngleTowards>, 1},
    {"gesture_get_pinch_angle_towards", GetFloat<&S::pinchAngleTowards>, 0},
    {"gesture_pinch_angle_away", SetFloat<&S::pinchAngleAway>, 1},
    {"gesture_get_pinch_angle_away", GetFloat<&S::pinchAngleAway>, 0},
    {"gesture_rotate_time", SetTime<&S::rotateTime>, 1},
    {"gesture_get_rotate_time", GetTime<&S::rotateTime>, 0},
    {"gesture_rotate_angle", SetFloat<&S::rotateAngle>, 1},
    {"gesture_get_rotate_angle", GetFloat<&S::rotateAngle>, 0},
    {"gesture_tap_count", SetTapCount, 1},
    {"gesture_get_tap_count", GetTapCount, 0},
};

}  // namespace

void RegisterGestureBuiltins()
{
    // Older games have no gestures and may use these names themselves.
    if (!GameVersion2Flag) return;
    for (const GestureBuiltin& b : kGestureBuiltins) RegisterBuiltinFunction(b.name, b.handler, b.argumentCount, 0);
}
