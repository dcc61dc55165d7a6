// What the data-structure built-in handlers share: the argument-count check,
// result makers and the hand-over of a container's text.
#pragma once

#include <cstdint>

#include "core/builtin_handler.h"
#include "core/value.h"

class CInstance;

#define DS_BUILTIN(name)                                                                              \
    void name([[maybe_unused]] RValue& result, [[maybe_unused]] CInstance* self,                     \
              [[maybe_unused]] CInstance* other, [[maybe_unused]] int32_t argc, [[maybe_unused]] RValue* args)

// Raises "<built-in> :: takes N arguments" when fewer were given.
bool DsNeedArgs(int32_t argc, int32_t needed);

void DsSetBool(RValue& result, bool value);
// A copy of the value with the upper byte of its kind word (the nesting
// marks) cleared; undefined for null.
void DsSetCopy(RValue& result, const RValue* value);
// A copy keeping the kind word whole.
void DsSetCopyWithMarks(RValue& result, const RValue* value);
// Hands the text over as a new string value and frees it.
void DsSetText(RValue& result, char* text);
// The legacy flag of the read built-ins: exactly three arguments and the
// third (an int32) above 0.
bool DsLegacyArg(int32_t argc, RValue* args);

// The registration of each family, in the family order of InitDsFunctions.
void InitDsStackFunctions();
void InitDsQueueFunctions();
void InitDsListFunctions();
void InitDsMapFunctions();
void InitDsPriorityFunctions();
void InitDsGridFunctions();

// The checked and unchecked grid accessors.
DS_BUILTIN(F_DsGridSet);
DS_BUILTIN(F_DsGridGet);
DS_BUILTIN(F_DsGridSetUnchecked);
DS_BUILTIN(F_DsGridGetUnchecked);
