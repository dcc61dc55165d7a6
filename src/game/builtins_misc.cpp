#include "game/builtins_misc.h"

#include "vm/unhandled_exception.h"

// Minimal until the group is built: only debug_get_callstack.
void InitMiscFunctions() { InitCallstackFunctions(); }
