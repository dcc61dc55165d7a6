// Alarms of the running instance and the game speed.
#pragma once

#include <cstdint>

#include "core/value.h"

class CInstance;

inline constexpr int32_t kAlarmCount = 12;

void F_AlarmSet(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_AlarmGet(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
// Takes the value, then its type: 0 for frames per second, 1 for microseconds per frame; any other
// type with a positive value leaves the speed alone.
void F_GameSetSpeed(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_GameGetSpeed(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
