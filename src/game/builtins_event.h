// The event built-ins: running another event of the running instance, and
// posting an asynchronous event. Thin: resolve arguments, hand the work to the
// event dispatcher.
#pragma once

#include <cstdint>

#include "core/value.h"

class CInstance;

void F_EventInherited(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_EventPerform(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_EventPerformAsync(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_EventUser(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_EventPerformObject(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// Queues an asynchronous event of the kind carrying the ds_map; the
// asynchronous-event queue installs it (without it nothing is queued).
extern void (*AsyncPostEventHook)(int32_t map, int32_t type);
