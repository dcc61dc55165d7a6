// What start-up asks of the script engine: the global variables' flag bytes
// cleared before the game is prepared, and (through the headers below) the
// script table, the error reporter and the unhandled-exception path.
#pragma once

#include "vm/breakpoints.h"
#include "vm/error_report.h"
#include "vm/script_table.h"
#include "vm/unhandled_exception.h"

// Clears the per-global-variable flag bytes.
void Variables_ClearGlobalFlags();
