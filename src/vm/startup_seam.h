// Minimal: what start-up asks of the script engine beyond what is built
// (the global variables' flag bytes). The script table, the
// error reporter and the unhandled-exception path it also calls are real and
// come with this header.
#pragma once

#include "vm/breakpoints.h"
#include "vm/error_report.h"
#include "vm/script_table.h"
#include "vm/unhandled_exception.h"

// Clears the per-global-variable flag bytes.
void Variables_ClearGlobalFlags();
