// Alarms and the game speed.
//
// Alarms are read and written through the instance's built-in variable
// "alarm" (element = alarm index), so these built-ins see exactly what
// `alarm[i]` in script code sees, whoever keeps the counters. Indices outside
// 0..11 never reach the variable: a read gives -1, a write is ignored.
//
// The game speed is the target of the frame timer that paces the frame loop;
// a target of 0 or less means the loop measures instead of pacing.
#include "game/builtins_alarm_speed.h"

#include "core/instance_cast.h"
#include "core/object_base.h"
#include "core/timing.h"
#include "game/builtins_misc.h"
#include "vm/arg_getters.h"
#include "vm/builtin_variables.h"
#include "vm/runtime_error.h"
#include "vm/value_conversions.h"
#include "vm/variable_access.h"

namespace {

constexpr double kMicrosecondsPerSecond = 1000000.0;

int32_t AlarmRow() { return BuiltinVar_Find("alarm"); }

bool ValidAlarm(int32_t index) { return index >= 0 && index < kAlarmCount; }

// Only game instances have alarms (self may also be a struct in a method).
bool HasAlarms(CInstance* self) { return self != nullptr && AsObject(self)->kindTag == OBJECT_KIND_INSTANCE; }

// The frame timer's target frames per second, 0 when it has none.
double FrameTimerTarget()
{
    const double target = GameFrameTimer.Target();
    return target > 0.0 ? target : 0.0;
}

}  // namespace

void F_AlarmGet(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    const int32_t index = GetArgInt32(args, 0);
    const int32_t row = AlarmRow();
    if (!ValidAlarm(index) || !HasAlarms(self) || row < 0) {
        SetReal(result, -1.0);
        return;
    }
    RValue value{};
    value.kind = VALUE_UNDEFINED;
    const bool ok = Variable_GetValue(AsObject(self), row, index, &value, false, false);
    const double alarm = ok ? ValueToReal(value) : -1.0;
    ReleaseValue(&value);
    SetReal(result, alarm);
}

void F_AlarmSet(RValue&, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    const int32_t index = GetArgInt32(args, 0);
    const int32_t value = GetArgInt32(args, 1);
    const int32_t row = AlarmRow();
    if (!ValidAlarm(index) || !HasAlarms(self) || row < 0) return;
    RValue stored{};
    stored.real = value;
    stored.kind = VALUE_REAL;
    Variable_SetValue(AsObject(self), row, index, &stored);
}

void F_GameGetSpeed(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    const int32_t type = GetArgInt32(args, 0);
    const double fps = FrameTimerTarget();
    if (!(fps > 0.0)) {
        SetReal(result, 0.0);
        return;
    }
    SetReal(result, type == 0 ? fps : kMicrosecondsPerSecond / fps);
}

void F_GameSetSpeed(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    const double value = GetArgReal(args, 0);
    const int32_t type = GetArgInt32(args, 1);
    if (value < 0.0) {
        RaiseRuntimeError("game_set_speed() - game time can't run backwards");
        return;
    }
    if (value == 0.0) {
        GameFrameTimer.SetFps(0.0);
    } else if (type == 0) {
        GameFrameTimer.SetFps(value);
    } else if (type == 1) {
        GameFrameTimer.SetFps(kMicrosecondsPerSecond / value);
    }
}
