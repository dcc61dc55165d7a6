#include "game/builtins_event.h"

// Minimal until event dispatch is built: every event built-in does nothing.
void F_EventInherited(RValue&, CInstance*, CInstance*, int32_t, RValue*) {}
void F_EventPerform(RValue&, CInstance*, CInstance*, int32_t, RValue*) {}
void F_EventPerformAsync(RValue&, CInstance*, CInstance*, int32_t, RValue*) {}
void F_EventUser(RValue&, CInstance*, CInstance*, int32_t, RValue*) {}
void F_EventPerformObject(RValue&, CInstance*, CInstance*, int32_t, RValue*) {}
