// Registration of every family of built-in functions, in the fixed order that
// gives each built-in its function index. Run once per game start, on an empty
// table, after the header's format flags are known.
#pragma once

#include <cstdint>

// Room reserved for the table before the families register, a little above
// what they register with layer mode on (its largest set).
inline constexpr int32_t kBuiltinFunctionsReserved = 2560;

// Writes each family's label to the start-up console, then runs that family's
// registrars; ends with "Fini\n".
void InitFunctions();
